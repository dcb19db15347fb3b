/*
 * Works out four points in the constructor, a third of the working rect apart around its centre,
 * and draws corner marks there and a cross between them while visible is set. Both hit tests
 * refuse every point, so the marks do not get in the way of a press.
 */
#include "zeguides.h"
#include "zemaploader.h"
#include "zemeasurebuffer.h"

#include <QPainter>
#include <QPainterPath>

ZeGuides::ZeGuides()
    : ZeShape(SHAPE_GUIDES, ZeMapLoader::instance().value("id_mb_guides"))
{
    useColor = false;
    useLineStyle = false;
    useLineWidth = false;
    useFont = false;
    const QRect wr = ZeMeasureBuffer::instance().workingRect();
    // Half a third to each side, the thirds cut to whole pixels: a width of 800 gives 266, so a is
    // 133.
    const double a = (wr.width() / 3) / 2.0, b = (wr.height() / 3) / 2.0;
    const double cx = center.x(), cy = center.y();
    pts = {QPointF(cx - a, cy - b), QPointF(cx - a, cy + b), QPointF(cx + a, cy + b), QPointF(cx + a, cy - b)};
}

int ZeGuides::isResized(const QPointF&) const
{
    return -1;
}

bool ZeGuides::isMoved(const QPointF&) const
{
    return false;
}

void ZeGuides::paintShapeContent(QPainter& painter)
{
    if (!visible || pts.size() < 4)
        return;
    QPen pen = painter.pen();
    pen.setWidthF(2.0 / ZeMeasureBuffer::instance().screen2img);
    pen.setColor(QColor("#242424"));
    painter.setPen(pen);
    const QPointF &p0 = pts[0], &p1 = pts[1], &p2 = pts[2], &p3 = pts[3];
    // One arm length for both directions, a quarter of the distance between the upper and lower
    // points: 200 apart gives arms of 50 and a cross 50 across.
    const double d = (p1.y() - p0.y()) / 4;
    QPainterPath path;
    path.moveTo(p0.x(), p0.y() + d);
    path.lineTo(p0);
    path.lineTo(p0.x() + d, p0.y());
    path.moveTo(p1.x(), p1.y() - d);
    path.lineTo(p1);
    path.lineTo(p1.x() + d, p1.y());
    path.moveTo(p2.x() - d, p2.y());
    path.lineTo(p2);
    path.lineTo(p2.x(), p2.y() - d);
    path.moveTo(p3.x(), p3.y() + d);
    path.lineTo(p3);
    path.lineTo(p3.x() - d, p3.y());
    const double cx = center.x(), cy = center.y();
    path.moveTo(cx - d / 2, cy);
    path.lineTo(cx + d / 2, cy);
    path.moveTo(cx, cy - d / 2);
    path.lineTo(cx, cy + d / 2);
    painter.drawPath(path);
}
