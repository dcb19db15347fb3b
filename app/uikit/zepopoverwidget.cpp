/*
 * Draws a bubble with an arrow around one content widget, places it so that the arrow meets a
 * given point, and fades it in or out. The size, position and outline all depend on m_arrowPos, so
 * it has to be settled before setContentSize(), and the size before setPopoverPos(), which reads
 * the width and height. The arrow's place along its side is worked out separately for moving and
 * for painting, and the two must agree.
 */
#include "zepopoverwidget.h"
#include "zeglobal.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>

#include <algorithm>

ZePopoverWidget::ZePopoverWidget(bool popup, QWidget* parent)
    : QWidget(parent, popup ? (Qt::FramelessWindowHint | Qt::Popup) : Qt::FramelessWindowHint),
      m_arrowPos(2),
      m_arrowWidth(ZeScaled(15)),
      m_arrowHeight(ZeScaled(15)),
      m_arrowSpace(ZeScaled(15)),
      m_bgColor(Qt::white),
      m_popup(popup)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // close() destroys the object, so a popover must live on the heap and its pointer is dead
    // after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    m_layout = new QHBoxLayout(this);
}

// Positions 1 to 12 run in threes: left, top, right, bottom, each with start, middle and end.
// Position 8 gives (8 - 1) / 3 = 2, the right side, and remainder 1, the middle. Other values mean
// no arrow.
int ZePopoverWidget::arrowSide() const
{
    if (m_arrowPos < 1 || m_arrowPos > 12)
        return -1;
    return (m_arrowPos - 1) / 3;
}

// Takes ownership and deletes the widget it replaces; passing the current widget again must not
// delete it, hence the comparison.
void ZePopoverWidget::setWidget(QWidget* widget)
{
    if (!widget || widget == m_widget)
        return;
    if (m_widget) {
        m_layout->removeWidget(m_widget);
        delete m_widget;
    }
    widget->setParent(this);
    m_layout->addWidget(widget);
    m_widget = widget;
}

void ZePopoverWidget::setContentSize(const QSize& size)
{
    const int side = arrowSide();
    const int m = ZeScaled(9);
    // The arrow's side also has to clear the arrow: a space of 15 at a ratio of 1 gives int(15 + 9
    // + 0.5) = 24. The frame grows by the same 15, so 200 x 100 with a left arrow becomes 215 x
    // 100.
    const int ma = int(m_arrowSpace + double(9 * g_windowRatio) + 0.5);
    QSize full = size;
    if (side == 0 || side == 2)
        full.rwidth() += m_arrowSpace;
    else if (side == 1 || side == 3)
        full.rheight() += m_arrowSpace;
    setFixedSize(full);
    m_layout->setContentsMargins(side == 0 ? ma : m, side == 1 ? ma : m, side == 2 ? ma : m,
                                 side == 3 ? ma : m);
}

void ZePopoverWidget::setPopoverPos(QPoint point)
{
    // Without a parent the point is taken as global already.
    if (m_popup && parentWidget())
        point = parentWidget()->mapToGlobal(point);
    const int w = width();
    const int h = height();
    const int side = arrowSide();
    const int place = side < 0 ? 0 : (m_arrowPos - 1) % 3;
    // Returns the frame's start that puts the arrow's centre on p; a zero offset stands for a
    // quarter of the length. With p = 300 and a length of 200, o is 50 and the start is 250, 200
    // or 150 for the three places.
    auto along = [&](int p, int len) {
        const int o = m_arrowOffset ? m_arrowOffset : len / 4;
        if (place == 0)
            return p - o;
        if (place == 1)
            return p - len / 2;
        return p + o - len;
    };
    int x = point.x();
    int y = point.y();
    switch (side) {
    case 0: y = along(point.y(), h); break;
    case 1: x = along(point.x(), w); break;
    case 2: x = point.x() - w; y = along(point.y(), h); break;
    case 3: y = point.y() - h; x = along(point.x(), w); break;
    default: break;
    }
    move(x, y);
}

double ZePopoverWidget::opacity() const
{
    return m_opacityEffect ? m_opacityEffect->opacity() : 1.0;
}

void ZePopoverWidget::setOpacity(double opacity)
{
    if (m_opacityEffect)
        m_opacityEffect->setOpacity(opacity);
}

// Only the opacity changes here; the widget is neither shown nor closed. The fade starts from
// fully clear or fully opaque, whatever the opacity was before.
void ZePopoverWidget::popover(bool show)
{
    if (!m_opacityEffect) {
        m_opacityEffect = new QGraphicsOpacityEffect(this);
        m_opacityEffect->setOpacity(0);
        setGraphicsEffect(m_opacityEffect);
    }
    auto* anim = new QPropertyAnimation(this, "opacity", this);
    anim->setDuration(m_duration);
    anim->setEasingCurve(QEasingCurve::OutQuart);
    anim->setStartValue(show ? 0.0 : 1.0);
    anim->setEndValue(show ? 1.0 : 0.0);
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

// Mirrors the placing in setPopoverPos(): a length of 200 without an offset gives 50, 100 or 150.
double ZePopoverWidget::arrowCentre(double len) const
{
    const double o = m_arrowOffset ? m_arrowOffset : len / 4;
    switch ((m_arrowPos - 1) % 3) {
    case 0: return o;
    case 1: return len / 2;
    default: return len - o;
    }
}

void ZePopoverWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // This is half the pen width. A stroke spreads to both sides of its path, so the outline below
    // stays b inside the frame to avoid being cut off.
    const double b = double(1.5f * g_windowRatio) + 0.5;
    QPen pen(m_borderColor, 2 * b, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(m_bgColor);

    const int side = arrowSide();
    if (side < 0) {
        const double r = ZeScaledReal(10);
        p.drawRoundedRect(QRectF(rect()), r, r);
        return;
    }

    // Everything is drawn as for a left arrow in a frame whose x runs away
    // from the arrow's side and whose y runs along it; the other sides are
    // that figure mirrored or transposed.
    const double W = (side == 0 || side == 2) ? width() : height();
    const double L = (side == 0 || side == 2) ? height() : width();
    QTransform t;
    // In a 200 x 100 popover the point (10, 60) of the left-arrow figure lands on (60, 10) for a
    // top arrow, (190, 60) for a right one and (60, 90) for a bottom one.
    switch (side) {
    case 1: t = QTransform(0, 1, 1, 0, 0, 0); break;
    case 2: t = QTransform(-1, 0, 0, 1, width(), 0); break;
    case 3: t = QTransform(0, -1, 1, 0, 0, height()); break;
    default: break;
    }
    p.setTransform(t);

    const double S = m_arrowSpace;
    const double w = m_arrowWidth;
    const double h = m_arrowHeight;
    const double c = arrowCentre(L);
    double r = m_arrowWidth == 0 ? height() / 2.0 : ZeScaledReal(10);
    // The corners cannot be rounder than the body is wide.
    r = std::max(0.0, std::min({r, (W - b - S) / 2, (L - 2 * b) / 2}));

    // The path starts with the arrow and then goes round the body. Each arc begins where the line
    // before it ends, so the boxes and start angles must change together with r; closeSubpath()
    // draws the last stretch back to the arrow.
    QPainterPath path;
    path.moveTo(S, c - w);
    path.lineTo(S - h + b, c);
    path.lineTo(S, c + w);
    path.lineTo(S, L - b - r);
    path.arcTo(QRectF(S, L - b - 2 * r, 2 * r, 2 * r), 180, 90);
    path.lineTo(W - b - r, L - b);
    path.arcTo(QRectF(W - b - 2 * r, L - b - 2 * r, 2 * r, 2 * r), 270, 90);
    path.lineTo(W - b, b + r);
    path.arcTo(QRectF(W - b - 2 * r, b, 2 * r, 2 * r), 0, 90);
    path.lineTo(S + r, b);
    path.arcTo(QRectF(S, b, 2 * r, 2 * r), 90, 90);
    path.closeSubpath();
    p.drawPath(path);

    if (!hasLeader())
        return;
    // The transform still applies, so the leader follows the arrow's side. With d = 12, the disc
    // spans x from 0 to 12 and a bar 6 high runs from 3 to the body. The white dots and the dotted
    // line come last so that the bar does not cover them.
    const double d = ZeScaledReal(12);
    const double q = d / 4;
    p.setPen(Qt::NoPen);
    p.setBrush(m_borderColor);
    p.drawEllipse(QRectF(0, c - d / 2, d, d));
    p.drawRect(QRectF(q, c - d / 4, S - q, d / 2));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(d / 2, c), d / 4, d / 4);
    p.drawEllipse(QPointF(S + d / 2, c), d / 4, d / 4);
    const double pw = ZeScaledReal(2);
    p.setPen(QPen(Qt::white, pw, Qt::DotLine));
    p.drawLine(QPointF(d + pw / 2, c), QPointF(S, c));
}
