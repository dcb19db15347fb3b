/*
 * Draws a line from the first point to the second with two barbs at the second, worked out afresh
 * on each paint so the head follows the current scale.
 */
#include "zearrow.h"
#include "zemaploader.h"
#include "zemeasurebuffer.h"

#include <QPainter>

#include <cmath>

ZeArrow::ZeArrow()
    : ZeLine(SHAPE_ARROW, ZeMapLoader::instance().value("id_mb_arrow"))
{
}

void ZeArrow::paintShapeContent(QPainter& painter)
{
    if (pts.size() < 2)
        return;
    painter.drawLine(pts[0], pts[1]);
    calcExtraPts(pts[1], pts[0]);
    painter.drawLine(pts[1], extraPt1);
    painter.drawLine(pts[1], extraPt2);
}

void ZeArrow::calcExtraPts(const QPointF& tip, const QPointF& tail)
{
    // Dividing by the scale keeps the head's size on screen: at a scale of 2 it is 6 long and 4 to
    // each side.
    const double a = 12.0 / ZeMeasureBuffer::instance().screen2img;
    const double e = a / 1.5;
    // A vertical line is handled apart, as its slope would divide by zero.
    if (tail.x() != tip.x()) {
        const double theta = std::atan((tip.y() - tail.y()) / (tip.x() - tail.x()));
        const double c = std::cos(theta), s = std::sin(theta);
        // atan cannot tell left from right, so the tail's side decides which way the head extends.
        if (tail.x() < tip.x()) {
            const QPointF base = tip - a * QPointF(c, s);
            extraPt1 = base + e * QPointF(s, -c);
            extraPt2 = base + e * QPointF(-s, c);
        } else {
            const QPointF base = tip + a * QPointF(c, s);
            extraPt1 = base + e * QPointF(-s, c);
            extraPt2 = base + e * QPointF(s, -c);
        }
    } else if (tail.y() > tip.y()) {
        extraPt1 = QPointF(tip.x() - e, tip.y() + a);
        extraPt2 = QPointF(tip.x() + e, tip.y() + a);
    } else {
        extraPt1 = QPointF(tip.x() + e, tip.y() - a);
        extraPt2 = QPointF(tip.x() - e, tip.y() - a);
    }
}
