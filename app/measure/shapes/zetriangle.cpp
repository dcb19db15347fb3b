/*
 * Keeps a triangle as three points and computes its hit test, perimeter and area from them, so any
 * three positions work, not only the upright start. Handles, dragging and bounds come from the
 * base class.
 */
#include "zetriangle.h"

#include <QPainter>
#include <QPolygonF>

#include <cmath>

ZeTriangle::ZeTriangle()
    : ZeShape(SHAPE_TRIANGLE, "TRIANGLE")
{
    const double h = defaultSize / 2;
    const double cx = center.x(), cy = center.y();
    pts = {QPointF(cx, cy - h), QPointF(cx - h, cy + h), QPointF(cx + h, cy + h)};
}

bool ZeTriangle::isMoved(const QPointF& p) const
{
    if (pts.size() < 3)
        return false;
    // Solves w = u * a + t * b, with a and b the two sides leaving the apex; p is inside when u
    // and t are not negative and add up to at most 1. For (50, 0), (0, 100), (100, 100) and p =
    // (50, 50), both come out as 0.25.
    const QPointF a = pts[2] - pts[0], b = pts[1] - pts[0], w = p - pts[0];
    const double aa = QPointF::dotProduct(a, a), ab = QPointF::dotProduct(a, b);
    const double aw = QPointF::dotProduct(a, w), bb = QPointF::dotProduct(b, b);
    const double bw = QPointF::dotProduct(b, w);
    const double q = 1.0 / (aa * bb - ab * ab);
    // No area: q is infinite and u, t would be NaN or infinite.
    if (!std::isfinite(q))
        return false;
    const double u = (bb * aw - ab * bw) * q;
    const double t = (aa * bw - ab * aw) * q;
    return u >= 0 && u <= 1 && t >= 0 && t <= 1 && u + t <= 1;
}

void ZeTriangle::paintShapeContent(QPainter& painter)
{
    if (pts.size() >= 3)
        painter.drawPolygon(QPolygonF(QVector<QPointF>{pts[0], pts[1], pts[2]}), Qt::OddEvenFill);
}

QPointF ZeTriangle::labelRoot() const
{
    return pts.isEmpty() ? QPointF() : pts[0];
}

QStringList ZeTriangle::labelStringList() const
{
    if (pts.size() < 3)
        return QStringList();
    const QPointF &p0 = pts[0], &p1 = pts[1], &p2 = pts[2];
    const double perimeter = calcDistance(p0, p1) + calcDistance(p0, p2) + calcDistance(p1, p2);
    // Half the cross product of two sides; its sign depends on the order of the corners, hence the
    // absolute value. The same points give 5000.
    const double area = std::abs((p1.x() - p0.x()) * (p2.y() - p0.y()) - (p1.y() - p0.y()) * (p2.x() - p0.x())) / 2;
    return {getLabelString(LABEL_PERIMETER, perimeter), getLabelString(LABEL_AREA, area)};
}
