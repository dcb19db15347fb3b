#ifndef ZEPOPOVERWIDGET_H
#define ZEPOPOVERWIDGET_H

#include <QColor>
#include <QWidget>

class QGraphicsOpacityEffect;
class QHBoxLayout;

// A speech bubble holding one widget, pointing at a spot with an arrow on one
// of its sides, or standing off from the spot and joined to it by a leader.
class ZePopoverWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double opacity READ opacity WRITE setOpacity)
public:
    explicit ZePopoverWidget(bool popup, QWidget* parent = nullptr);

    void setWidget(QWidget* widget);
    QWidget* widget() const { return m_widget; }
    void setContentSize(const QSize& size);
    void setPopoverPos(QPoint point);
    void popover(bool show);

    void setArrowOffset(int offset) { m_arrowOffset = offset; }
    int arrowOffset() const { return m_arrowOffset; }

    double opacity() const;
    void setOpacity(double opacity);

    // 0 left, 1 top, 2 right, 3 bottom; -1 without an arrow.
    int arrowSide() const;
    // The leader is drawn when the room on the arrow's side is not the arrow.
    bool hasLeader() const { return arrowSide() >= 0 && m_arrowSpace != m_arrowHeight; }

    int m_arrowPos;
    int m_arrowWidth;
    int m_arrowHeight;
    int m_arrowSpace;
    QColor m_borderColor;
    QColor m_bgColor;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Centre of the arrow along its side of length len.
    double arrowCentre(double len) const;

    bool m_popup;
    int m_arrowOffset = 0;
    int m_duration = 400;
    QGraphicsOpacityEffect* m_opacityEffect = nullptr;
    QHBoxLayout* m_layout = nullptr;
    QWidget* m_widget = nullptr;
};

#endif
