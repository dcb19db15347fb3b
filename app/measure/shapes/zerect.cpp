/*
 * Holds a rectangle as eight points, four corners and four edge middles, each of them a handle.
 * Corners 0 and 2 define the painted and grabbed area while the label reads the middles, so
 * resize() has to keep all eight in step. Nothing swaps the points when a handle is dragged past
 * the opposite side: the numbering stays and the frame turns inside out.
 */
#include "zerect.h"
#include "zemeasurebuffer.h"

#include <QPainter>

#include <cmath>

ZeRect::ZeRect()
    : ZeRect(SHAPE_RECT, "RECT")
{
}

ZeRect::ZeRect(const eShapeType& type_, const QString& name_)
    : ZeShape(type_, name_)
{
    // s is half the width and h half the height, so the start is 200 x 100 at a screen2img of 1.
    const double s = defaultSize, h = defaultSize / 2;
    const double cx = center.x(), cy = center.y();
    pts = {QPointF(cx - s, cy - h), QPointF(cx + s, cy - h), QPointF(cx + s, cy + h), QPointF(cx - s, cy + h),
           QPointF(cx - s, cy),     QPointF(cx, cy - h),     QPointF(cx + s, cy),     QPointF(cx, cy + h)};
}

QRectF ZeRect::frame() const
{
    return pts.size() >= 3 ? spanned(pts[0], pts[2]) : QRectF();
}

bool ZeRect::isMoved(const QPointF& p) const
{
    if (pts.size() < 8)
        return false;
    const double tol = ZeMeasureBuffer::instance().hitTolerance;
    return frame().adjusted(-tol, -tol, tol, tol).contains(p);
}

void ZeRect::resize(int handle, const QPointF& v)
{
    if (pts.size() < 8)
        return;
    QList<QPointF>& P = pts;
    const double x = v.x(), y = v.y();
    switch (handle) {
    // A corner takes its two neighbours along, one in x and one in y. The corners are set first
    // because the near middles are computed from them, and the far middles then copy from the near
    // ones.
    case 0:
        P[0] = v;
        P[1].setY(y);
        P[3].setX(x);
        P[4] = QPointF(x, (y + P[3].y()) / 2);
        P[5] = QPointF((x + P[1].x()) / 2, y);
        P[6].setY(P[4].y());
        P[7].setX(P[5].x());
        break;
    case 1:
        P[1] = v;
        P[2].setX(x);
        P[0].setY(y);
        P[5] = QPointF((x + P[0].x()) / 2, y);
        P[6] = QPointF(x, (y + P[2].y()) / 2);
        P[7].setX(P[5].x());
        P[4].setY(P[6].y());
        break;
    case 2:
        P[2] = v;
        P[3].setY(y);
        P[1].setX(x);
        P[6] = QPointF(x, (P[1].y() + y) / 2);
        P[7] = QPointF((x + P[3].x()) / 2, y);
        P[4].setY(P[6].y());
        P[5].setX(P[7].x());
        break;
    case 3:
        P[3] = v;
        P[0].setX(x);
        P[2].setY(y);
        P[7] = QPointF((x + P[2].x()) / 2, y);
        P[4] = QPointF(x, (y + P[0].y()) / 2);
        P[5].setX(P[7].x());
        P[6].setY(P[4].y());
        break;
    // An edge moves only across itself, and the other coordinate of v is ignored. With the right
    // edge at 100 and x = 20, the top and bottom middles go to 60.
    case 4:
        P[0].setX(x);
        P[3].setX(x);
        P[4].setX(x);
        P[5].setX((x + P[6].x()) / 2);
        P[7].setX(P[5].x());
        break;
    case 5:
        P[0].setY(y);
        P[1].setY(y);
        P[5].setY(y);
        P[4].setY((y + P[7].y()) / 2);
        P[6].setY(P[4].y());
        break;
    case 6:
        P[1].setX(x);
        P[2].setX(x);
        P[6].setX(x);
        P[5].setX((x + P[4].x()) / 2);
        P[7].setX(P[5].x());
        break;
    case 7:
        P[2].setY(y);
        P[3].setY(y);
        P[7].setY(y);
        P[4].setY((y + P[5].y()) / 2);
        P[6].setY(P[4].y());
        break;
    default:
        break;
    }
}

void ZeRect::paintShapeContent(QPainter& painter)
{
    if (pts.size() >= 8)
        painter.drawRect(frame());
}

QPointF ZeRect::labelRoot() const
{
    return pts.size() >= 8 ? pts[5] : QPointF();
}

QStringList ZeRect::labelStringList() const
{
    if (pts.size() < 8)
        return QStringList();
    // The left middle normally has the smaller x, and a frame dragged inside out reverses that;
    // the absolute value serves both.
    const double w = std::abs(pts[4].x() - pts[6].x());
    const double h = std::abs(pts[5].y() - pts[7].y());
    return {getLabelString(LABEL_WIDTH, w), getLabelString(LABEL_HEIGHT, h),
            getLabelString(LABEL_PERIMETER, 2 * (w + h)), getLabelString(LABEL_AREA, w * h)};
}
