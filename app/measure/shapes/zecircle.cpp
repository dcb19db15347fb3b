/*
 * Keeps a circle as two points, the centre and one on the rim, and derives the rest from them:
 * radius() feeds the hit test, the painted box and the label sizes. Moving shifts both points, so
 * only dragging the rim point changes the size.
 */
#include "zecircle.h"
#include "zemeasurebuffer.h"

#include <QPainter>

ZeCircle::ZeCircle()
    : ZeShape(SHAPE_CIRCLE, "CIRCLE")
{
    pts = {center, QPointF(center.x() + defaultSize / 2, center.y())};
}

double ZeCircle::radius() const
{
    return pts.size() >= 2 ? calcDistance(pts[0], pts[1]) : 0.0;
}

int ZeCircle::isResized(const QPointF& p) const
{
    // The inherited test would also offer the centre as a handle.
    return handleAmong(p, {1});
}

bool ZeCircle::isMoved(const QPointF& p) const
{
    if (pts.size() < 2)
        return false;
    return calcDistance(p, pts[0]) < radius() + ZeMeasureBuffer::instance().hitTolerance;
}

void ZeCircle::paintShapeContent(QPainter& painter)
{
    if (pts.size() >= 2)
        painter.drawEllipse(boundingRect());
}

QRectF ZeCircle::boundingRect() const
{
    if (pts.size() < 2)
        return ZeShape::boundingRect();
    const double r = radius();
    return QRectF(pts[0] - QPointF(r, r), QSizeF(2 * r, 2 * r));
}

QPointF ZeCircle::labelRoot() const
{
    return pts.isEmpty() ? QPointF() : QPointF(pts[0].x(), pts[0].y() - radius());
}

QStringList ZeCircle::labelStringList() const
{
    const double r = radius();
    // With r = 50 the labels read 100, 314 and 7854 px.
    return {getLabelString(LABEL_DIAMETER, 2 * r), getLabelString(LABEL_PERIMETER, 6.283185307179586 * r),
            getLabelString(LABEL_AREA, 3.141592653589793 * r * r)};
}
