#ifndef ZEBUTTON_H
#define ZEBUTTON_H

#include <QColor>
#include <QWidget>

class QHBoxLayout;
class QLabel;

// The painted pill button of the whole program: a face over a darker edge
// that the face sinks onto while the button is held.
class ZeButton : public QWidget
{
    Q_OBJECT
public:
    ZeButton(const QColor& normal, const QColor& pressed, QWidget* parent = nullptr);

    void setColor(const QColor& normal, const QColor& pressed);
    void setShadowMargin(const double& margin);
    void setImage(const QString& path, const bool& left);
    // Only the drawing and the press handling change; Qt keeps the widget enabled.
    void enableBtn(const bool& enable);

    bool isBtnEnabled() const { return m_enabled; }
    bool isPressed() const { return m_pressed; }
    double shadowMargin() const { return m_shadowMargin; }

    // Owned by whoever creates the button; the button never looks at it.
    int m_id = 0;
    QLabel* m_textLabel = nullptr;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeCaption();

    QLabel* m_leftImageLabel = nullptr;
    QLabel* m_rightImageLabel = nullptr;
    QHBoxLayout* m_layout = nullptr;
    QColor m_normalColor;
    QColor m_pressedColor;
    double m_shadowMargin = 0.0;
    bool m_enabled = true;
    bool m_pressed = false;
};

#endif
