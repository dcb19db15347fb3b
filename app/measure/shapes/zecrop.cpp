/*
 * Starts with a frame around the whole working rect, paints what lies outside the current frame
 * half white, and draws white marks at the corners and edge middles. isResized() turns a hit on a
 * mark into an index from 0 to 7, the numbering by which ZeRect::resize() moves a corner or an
 * edge. Painting and hit testing both work from the eight points and markLength, so a change to
 * the marks belongs in both.
 */
#include "zecrop.h"
#include "zeglobal.h"
#include "zemaploader.h"
#include "zemeasurebuffer.h"

#include <QPainter>
#include <QPainterPath>

ZeCrop::ZeCrop()
    : ZeRect(SHAPE_CROP, ZeMapLoader::instance().value("id_mb_crop"))
    , markLength(40.0 * g_windowRatio + 0.5)
{
    useColor = false;
    useLineStyle = false;
    useLineWidth = false;
    const QRect wr = ZeMeasureBuffer::instance().workingRect();
    const double x1 = wr.x(), y1 = wr.y(), x2 = x1 + wr.width(), y2 = y1 + wr.height();
    const double cx = center.x(), cy = center.y();
    // Replaces the default-sized points from the ZeRect constructor and keeps their order, which
    // resize() relies on.
    pts = {QPointF(x1, y1), QPointF(x2, y1), QPointF(x2, y2), QPointF(x1, y2),
           QPointF(x1, cy), QPointF(cx, y1), QPointF(x2, cy), QPointF(cx, y2)};
}

int ZeCrop::isResized(const QPointF& p) const
{
    if (pts.size() < 8)
        return -1;
    // Corners go first because the arms tested below start at them; otherwise a press there would
    // move one edge only.
    const int corner = handleAmong(p, {0, 1, 2, 3});
    if (corner >= 0)
        return corner;
    // Screen to image pixels: 40.5 at a screen2img of 0.5 becomes 81.
    const double l = markLength / ZeMeasureBuffer::instance().screen2img;
    const QPointF &p0 = pts[0], &p1 = pts[1], &p2 = pts[2], &p3 = pts[3];
    const QPointF &p4 = pts[4], &p5 = pts[5], &p6 = pts[6], &p7 = pts[7];
    auto on = [&p](const QPointF& a, const QPointF& b) { return pointOnLine(a, b, p); };
    // Each edge answers on three stretches: the arm at either corner and the bar reaching l to
    // both sides of its middle.
    if (on(p0, QPointF(p4.x(), p0.y() + l)) || on(QPointF(p4.x(), p4.y() - l), QPointF(p4.x(), p4.y() + l))
        || on(p3, QPointF(p4.x(), p3.y() - l)))
        return 4;
    if (on(p0, QPointF(p0.x() + l, p5.y())) || on(QPointF(p5.x() - l, p5.y()), QPointF(p5.x() + l, p5.y()))
        || on(p1, QPointF(p1.x() - l, p5.y())))
        return 5;
    if (on(p1, QPointF(p6.x(), p1.y() + l)) || on(QPointF(p6.x(), p6.y() - l), QPointF(p6.x(), p6.y() + l))
        || on(p2, QPointF(p6.x(), p2.y() - l)))
        return 6;
    if (on(p3, QPointF(p3.x() + l, p7.y())) || on(QPointF(p7.x() - l, p7.y()), QPointF(p7.x() + l, p7.y()))
        || on(p2, QPointF(p2.x() - l, p7.y())))
        return 7;
    return -1;
}

void ZeCrop::paintShapeContent(QPainter& painter)
{
    if (pts.size() < 8)
        return;
    const ZeMeasureBuffer& mb = ZeMeasureBuffer::instance();
    const QRect wr = mb.workingRect();
    QPainterPath outside;
    outside.addRect(QRectF(wr.x(), wr.y(), wr.width(), wr.height()));
    QPainterPath kept;
    kept.addRect(frame());
    painter.fillPath(outside.subtracted(kept), QBrush(QColor(255, 255, 255, 128), Qt::SolidPattern));

    const double l = markLength / mb.screen2img;
    // Half the pen width. Insetting the marks by t puts the outer side of the stroke on the frame
    // line instead of beyond it: at a window ratio and screen2img of 1, t is 4.5 and the pen 9
    // wide.
    const double t = (4.0 * g_windowRatio + 0.5) / mb.screen2img;
    QPen pen = painter.pen();
    pen.setWidthF(2 * t);
    pen.setColor(Qt::white);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    const QPointF &p0 = pts[0], &p1 = pts[1], &p2 = pts[2], &p3 = pts[3];
    const QPointF &p4 = pts[4], &p5 = pts[5], &p6 = pts[6], &p7 = pts[7];
    QPainterPath marks;
    marks.moveTo(p0.x() + t, p0.y() + l + t);
    marks.lineTo(p0.x() + t, p0.y() + t);
    marks.lineTo(p0.x() + l + t, p0.y() + t);
    marks.moveTo(p1.x() - t, p1.y() + l + t);
    marks.lineTo(p1.x() - t, p1.y() + t);
    marks.lineTo(p1.x() - l - t, p1.y() + t);
    marks.moveTo(p3.x() + t, p3.y() - l - t);
    marks.lineTo(p3.x() + t, p3.y() - t);
    marks.lineTo(p3.x() + l + t, p3.y() - t);
    marks.moveTo(p2.x() - t, p2.y() - l - t);
    marks.lineTo(p2.x() - t, p2.y() - t);
    marks.lineTo(p2.x() - l - t, p2.y() - t);
    marks.moveTo(p4.x() + t, p4.y() - l);
    marks.lineTo(p4.x() + t, p4.y() + l);
    marks.moveTo(p5.x() - l, p5.y() + t);
    marks.lineTo(p5.x() + l, p5.y() + t);
    marks.moveTo(p6.x() - t, p6.y() - l);
    marks.lineTo(p6.x() - t, p6.y() + l);
    marks.moveTo(p7.x() - l, p7.y() - t);
    marks.lineTo(p7.x() + l, p7.y() - t);
    painter.drawPath(marks);
}

// Left empty so that a selected crop frame gets no round handles over its own marks.
void ZeCrop::paintShapeMark(QPainter&)
{
}

QPointF ZeCrop::labelRoot() const
{
    return QPointF(0, 0);
}

QStringList ZeCrop::labelStringList() const
{
    // An empty list makes paintShapeLabel() return before it draws anything.
    return QStringList();
}
