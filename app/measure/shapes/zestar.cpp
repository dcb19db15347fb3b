/*
 * Builds a six-pointed star from just a centre and an outer radius, and rebuilds all twelve points
 * from those two on every resize. The handle test offers only the tips, so the indices that reach
 * resize are even. Painting and the inside test share one outline, so the star is grabbed exactly
 * where its shape is drawn.
 */
#include "zestar.h"
#include "zemeasurebuffer.h"

#include <QPainter>

namespace {
const double kCos60 = 0.5000000000000001;
const double kSin60 = 0.8660254037844386;
const QList<int> kTips{0, 2, 4, 6, 8, 10};
} // namespace

ZeStar::ZeStar()
    : ZeShape(SHAPE_STAR, "STAR")
{
    pts = corners(center, defaultSize / 2);
}

QList<QPointF> ZeStar::corners(const QPointF& c, double R)
{
    // Inner corners lie at half the outer radius. The points run from the top tip over the left
    // side to the bottom and back up the right. For a centre of (100, 100) and R = 40, tip 0 is
    // (100, 60), corner 1 about (90, 82.7) and tip 2 about (65.4, 80).
    const double r = R / 2, x = c.x(), y = c.y();
    // Tips are 60 degrees apart and inner corners sit 30 degrees off them; as sin 30 equals cos
    // 60, the same two constants serve both.
    const double c_ = kCos60, s = kSin60;
    return {QPointF(x, y - R),          QPointF(x - c_ * r, y - s * r), QPointF(x - s * R, y - c_ * R),
            QPointF(x - r, y),          QPointF(x - s * R, y + c_ * R), QPointF(x - c_ * r, y + s * r),
            QPointF(x, y + R),          QPointF(x + c_ * r, y + s * r), QPointF(x + s * R, y + c_ * R),
            QPointF(x + r, y),          QPointF(x + s * R, y - c_ * R), QPointF(x + c_ * r, y - s * r)};
}

QPainterPath ZeStar::outline() const
{
    QPainterPath path;
    if (pts.size() < 12)
        return path;
    path.setFillRule(Qt::OddEvenFill);
    // Starting at the last corner makes the loop's final line close the outline.
    path.moveTo(pts[11]);
    for (int i = 0; i < 12; ++i)
        path.lineTo(pts[i]);
    return path;
}

int ZeStar::isResized(const QPointF& p) const
{
    return handleAmong(p, kTips);
}

bool ZeStar::isMoved(const QPointF& p) const
{
    return outline().contains(p);
}

void ZeStar::resize(int i, const QPointF& v)
{
    if (pts.size() < 12 || i < 0 || i > 10 || i % 2)
        return;
    // Tips 0 and 6 lie straight above and below the centre, so it can be recovered from them
    // without being stored.
    const QPointF c(pts[0].x(), (pts[0].y() + pts[6].y()) / 2);
    const QPointF f = calcFootPt(v, c, pts[i]);
    // The foot point must lie on the dragged tip's side of the centre. The radius is a plain
    // distance, so without this test a drag past the centre would make the star grow again.
    bool side = false;
    switch (i) {
    case 0: side = f.y() < c.y(); break;
    case 2: side = f.x() < c.x() && f.y() < c.y(); break;
    case 4: side = f.x() < c.x() && f.y() > c.y(); break;
    case 6: side = f.y() > c.y(); break;
    case 8: side = f.x() > c.x() && f.y() > c.y(); break;
    case 10: side = f.x() > c.x() && f.y() < c.y(); break;
    }
    if (!side)
        return;
    const double r = calcDistance(f, c);
    const QList<QPointF> next = corners(c, r);
    const ZeMeasureBuffer& mb = ZeMeasureBuffer::instance();
    // A star that would cross an image edge is refused whole, and the last accepted size stays.
    // With c.y() at 100 and an image height of 200, a radius of 100 passes and 101 does not.
    if (next[0].y() < 0 || next[2].x() < 0 || c.y() + r > mb.imgHeight || next[8].x() > mb.imgWidth)
        return;
    pts = next;
}

void ZeStar::paintShapeContent(QPainter& painter)
{
    if (pts.size() >= 12)
        painter.drawPath(outline());
}

void ZeStar::paintShapeMark(QPainter& painter)
{
    QList<QPointF> tips;
    for (int i : kTips)
        if (i < pts.size())
            tips.append(pts[i]);
    paintMarks(painter, tips);
}
