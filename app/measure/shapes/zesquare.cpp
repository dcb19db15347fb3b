/*
 * Keeps a square as four corner points and derives painting, hit testing, bounds and labels from
 * them. Painting, hit tests and bounds use only the diagonal from corner 0 to corner 2, so resize
 * must keep all four corners consistent. A corner keeps its index even when a drag carries it past
 * the opposite one, and the diagonal can then have negative extents.
 */
#include "zesquare.h"
#include "zemeasurebuffer.h"

#include <QPainter>

#include <cmath>

ZeSquare::ZeSquare()
    : ZeSquare(SHAPE_SQUARE, "SQUARE")
{
}

// Lets a derived kind such as the sticker reuse this geometry under its own type and name. With a
// defaultSize of 100 and the centre at (200, 150), the corners start at (150, 100), (250, 100),
// (250, 200) and (150, 200).
ZeSquare::ZeSquare(const eShapeType& type_, const QString& name_)
    : ZeShape(type_, name_)
{
    const double h = defaultSize / 2;
    const double cx = center.x(), cy = center.y();
    pts = {QPointF(cx - h, cy - h), QPointF(cx + h, cy - h), QPointF(cx + h, cy + h), QPointF(cx - h, cy + h)};
}

bool ZeSquare::isMoved(const QPointF& p) const
{
    if (pts.size() < 4)
        return false;
    const double tol = ZeMeasureBuffer::instance().hitTolerance;
    return spanned(pts[0], pts[2]).adjusted(-tol, -tol, tol, tol).contains(p);
}

void ZeSquare::resize(int i, const QPointF& v)
{
    if (pts.size() < 4 || i < 0 || i > 3)
        return;
    // The opposite corner stays fixed, and the shorter pointer distance becomes the side. With
    // corner 2 dragged to (50, 30) and the fixed corner at (10, 10), dx is 40 and dy is 20, so the
    // corner lands on (30, 30) and the side is 20.
    const QPointF o = pts[(i + 2) % 4];
    const double dx = std::abs(v.x() - o.x()), dy = std::abs(v.y() - o.y());
    QPointF& pi = pts[i];
    if (dy <= dx) {
        pi.setX(o.x() < v.x() ? o.x() + dy : o.x() - dy);
        pi.setY(v.y());
    } else {
        pi.setX(v.x());
        pi.setY(o.y() < v.y() ? o.y() + dx : o.y() - dx);
    }
    const QPointF moved = pi;
    // The two neighbours each share one coordinate with the moved corner, and which one depends on
    // whether the index is even or odd. For corner 2, corner 1 takes the new x and corner 3 the
    // new y.
    if (i == 0 || i == 2) {
        pts[(i + 3) % 4].setX(moved.x());
        pts[(i + 1) % 4].setY(moved.y());
    } else {
        pts[(i + 3) % 4].setY(moved.y());
        pts[(i + 1) % 4].setX(moved.x());
    }
}

void ZeSquare::paintShapeContent(QPainter& painter)
{
    if (pts.size() >= 4)
        painter.drawRect(spanned(pts[0], pts[2]));
}

QRectF ZeSquare::boundingRect() const
{
    if (pts.size() < 4)
        return ZeShape::boundingRect();
    // Normalized because a flipped square spans a negative width or height.
    return spanned(pts[0], pts[2]).normalized();
}

QPointF ZeSquare::labelRoot() const
{
    return pts.size() >= 2 ? (pts[0] + pts[1]) / 2 : QPointF();
}

QStringList ZeSquare::labelStringList() const
{
    if (pts.size() < 2)
        return QStringList();
    // The top edge alone gives every figure, as the sides are equal: a width of 100 gives a
    // perimeter of 400 and an area of 10000.
    const double w = std::abs(pts[0].x() - pts[1].x());
    return {getLabelString(LABEL_WIDTH, w), getLabelString(LABEL_PERIMETER, 4 * w), getLabelString(LABEL_AREA, w * w)};
}
