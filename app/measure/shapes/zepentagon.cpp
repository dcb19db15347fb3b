/*
 * Builds the five corners from a centre and a radius but stores only the corners. resize() works
 * the centre back out of them, measures a new radius along the line to the dragged corner and
 * builds all five afresh, so the shape stays regular around the same centre.
 */
#include "zepentagon.h"
#include "zemeasurebuffer.h"

#include <QPainter>

namespace {
const double kSin72 = 0.9510565162951535;
const double kCos72 = 0.30901699437494745;
const double kSin36 = 0.5877852522924731;
const double kCos36 = 0.8090169943749475;
} // namespace

ZePentagon::ZePentagon()
    : ZeShape(SHAPE_PENTAGON, "PENTAGON")
{
    pts = corners(center, defaultSize / 2);
}

QList<QPointF> ZePentagon::corners(const QPointF& c, double r)
{
    return {QPointF(c.x(), c.y() - r), QPointF(c.x() - r * kSin72, c.y() - r * kCos72),
            QPointF(c.x() - r * kSin36, c.y() + r * kCos36), QPointF(c.x() + r * kSin36, c.y() + r * kCos36),
            QPointF(c.x() + r * kSin72, c.y() - r * kCos72)};
}

QPainterPath ZePentagon::outline() const
{
    QPainterPath path;
    if (pts.size() < 5)
        return path;
    path.setFillRule(Qt::OddEvenFill);
    // Begins at the last corner, so the loop ends where it started and draws all five sides.
    path.moveTo(pts[4]);
    for (int i = 0; i < 5; ++i)
        path.lineTo(pts[i]);
    return path;
}

bool ZePentagon::isMoved(const QPointF& p) const
{
    return outline().contains(p);
}

void ZePentagon::resize(int i, const QPointF& v)
{
    if (pts.size() < 5 || i < 0 || i > 4)
        return;
    // The apex is r above the centre and the base r * kCos36 below it, so they are r * (1 +
    // kCos36) apart: 90.45 / 1.809 gives back r = 50.
    const QPointF c(pts[0].x(), pts[0].y() + (pts[2].y() - pts[0].y()) / (1.0 + kCos36));
    const QPointF f = calcFootPt(v, c, pts[i]);
    bool side = false;
    // The foot can slide through the centre to the far side, where its distance would grow again;
    // such a move is refused.
    switch (i) {
    case 0: side = f.y() < c.y(); break;
    case 1: side = f.x() < c.x() && f.y() < c.y(); break;
    case 2: side = f.x() < c.x() && f.y() > c.y(); break;
    case 3: side = f.x() > c.x() && f.y() > c.y(); break;
    case 4: side = f.x() > c.x() && f.y() < c.y(); break;
    }
    if (!side)
        return;
    const QList<QPointF> next = corners(c, calcDistance(f, c));
    const ZeMeasureBuffer& mb = ZeMeasureBuffer::instance();
    // The limit is the whole picture, not the crop.
    if (next[0].y() < 0 || next[1].x() < 0 || next[2].y() > mb.imgHeight || next[4].x() > mb.imgWidth)
        return;
    pts = next;
}

void ZePentagon::paintShapeContent(QPainter& painter)
{
    if (pts.size() >= 5)
        painter.drawPath(outline());
}
