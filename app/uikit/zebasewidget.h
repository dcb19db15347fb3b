#ifndef ZEBASEWIDGET_H
#define ZEBASEWIDGET_H

#include <QColor>
#include <QWidget>

class QLabel;

// The card: a white panel with a soft shadow and an optional bottom bar.
// A clickable card rests slightly shrunk, grows while hovered and reports
// presses with its id.
class ZeBaseWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double scale READ scale WRITE setScale)
public:
    ZeBaseWidget(bool clickable, int id, QColor barColor, QColor barHoverColor,
                 QWidget* parent = nullptr);

    double scale() const { return m_scale; }
    void setScale(double scale);

    bool isHovered() const { return m_hovered; }
    bool isClickable() const { return m_clickable; }
    int id() const { return m_id; }
    // Owners put their content here.
    QWidget* mainWidget() const { return m_mainWidget; }
    QLabel* barLabel() const { return m_barLabel; }

signals:
    void clicked(const int& id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

    void doHighlightAnimation();
    void setBarColor(const QColor& color);

    double m_minScale = 0.96;
    QWidget* m_mainWidget = nullptr;
    QLabel* m_barLabel = nullptr;
    double m_scale = 1.0;
    bool m_clickable = false;
    int m_id = 0;
    QColor m_barColor;
    QColor m_barHoverColor;
    bool m_hovered = false;
};

#endif
