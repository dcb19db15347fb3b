/*
 * Collects points through appendPt() and treats them as one drawing that is grabbed, marked and
 * scaled by the box around it. isResized(), resize() and paintShapeMark() share one corner
 * numbering, clockwise from the top-left, so the index found by the hit test picks the corner that
 * resize() drags while the opposite one stays fixed.
 */
#include "zepen.h"
#include "zemaploader.h"
#include "zemeasurebuffer.h"

#include <QPainter>

ZePen::ZePen()
    : ZeShape(SHAPE_PEN, ZeMapLoader::instance().value("id_mb_pen"))
{
}

void ZePen::appendPt(const QPointF& p)
{
    pts.append(p);
}

QPainterPath ZePen::strokePath() const
{
    QPainterPath stroke;
    if (pts.isEmpty())
        return stroke;
    stroke.moveTo(pts[0]);
    for (int i = 1; i < pts.size(); ++i) {
        stroke.lineTo(pts[i]);
        stroke.moveTo(pts[i]);
    }
    return stroke;
}

QRectF ZePen::boundingRect() const
{
    return strokePath().boundingRect();
}

int ZePen::isResized(const QPointF& p) const
{
    if (pts.isEmpty())
        return -1; // an empty path's box sits at the origin
    const ZeMeasureBuffer& mb = ZeMeasureBuffer::instance();
    const double r = mb.markRadius + mb.hitTolerance;
    const QRectF b = boundingRect();
    const struct {
        QPointF corner;
        int handle;
    } order[] = {{b.topLeft(), 0}, {b.topRight(), 1}, {b.bottomLeft(), 3}, {b.bottomRight(), 2}};
    // On a box so small that several corners are in reach, the first match in this order wins.
    for (const auto& c : order) {
        if (calcDistance(c.corner, p) < r)
            return c.handle;
    }
    return -1;
}

bool ZePen::isMoved(const QPointF& p) const
{
    if (pts.isEmpty())
        return false;
    const double tol = ZeMeasureBuffer::instance().hitTolerance;
    // Anywhere in the box counts, not only the stroke itself.
    return boundingRect().adjusted(-tol, -tol, tol, tol).contains(p);
}

void ZePen::resize(int handle, const QPointF& v)
{
    const QRectF b = boundingRect();
    const double x = b.x(), y = b.y(), w = b.width(), h = b.height();
    const double r = x + w, d = y + h;
    bool allowed = false;
    // The pointer has to stay on its own side of the fixed corner; past it the stroke would be
    // mirrored or squashed flat, so such a move is dropped whole.
    switch (handle) {
    case 0: allowed = v.x() < r && v.y() < d; break;
    case 1: allowed = v.x() > x && v.y() < d; break;
    case 2: allowed = v.x() > x && v.y() > y; break;
    case 3: allowed = v.x() < r && v.y() > y; break;
    default: break;
    }
    if (!allowed)
        return;
    const bool fromRight = handle == 0 || handle == 3; // the fixed corner is on the right
    const bool fromBottom = handle == 0 || handle == 1;
    // Every point keeps its relative distance to the fixed corner. Handle 2 dragged to x = 150 on
    // a box from 0 to 100 takes a point at 40 to 60.
    for (QPointF& p : pts) {
        // A flat box has nothing to scale on that axis; dividing would give NaN.
        if (w > 0)
            p.setX(fromRight ? r - (r - v.x()) / w * (r - p.x()) : x + (v.x() - x) / w * (p.x() - x));
        if (h > 0)
            p.setY(fromBottom ? d - (d - v.y()) / h * (d - p.y()) : y + (v.y() - y) / h * (p.y() - y));
    }
}

void ZePen::paintShapeContent(QPainter& painter)
{
    path = strokePath();
    if (pts.size() < 2)
        return;
    painter.drawPath(path);
}

void ZePen::paintShapeMark(QPainter& painter)
{
    if (pts.isEmpty())
        return;
    const QRectF b = boundingRect();
    paintMarks(painter, {b.topLeft(), b.topRight(), b.bottomRight(), b.bottomLeft()});
}
