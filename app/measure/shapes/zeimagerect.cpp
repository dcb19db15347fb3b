/*
 * Shows a picture in a four-corner frame. setImage() takes the ratio of height to width from the
 * picture and centres the frame; resize() uses that ratio to place the dragged corner, then pulls
 * its two neighbours along while the opposite corner stays put.
 */
#include "zeimagerect.h"
#include "zemeasurebuffer.h"

#include <QPainter>

#include <cmath>

ZeImageRect::ZeImageRect(QImage& img)
    : ZeShape(SHAPE_IMAGERECT, QString())
{
    useColor = false;
    useLineStyle = false;
    useLineWidth = false;
    useFont = false;
    setImage(img);
}

void ZeImageRect::setImage(QImage& img)
{
    image = img;
    if (image.isNull())
        return;
    double w = image.width(), h = image.height();
    aspectRatio = h / w;
    const QRect wr = ZeMeasureBuffer::instance().workingRect();
    if (wr.width() > 0 && wr.height() > 0 && (w > wr.width() || h > wr.height())) {
        // The smaller factor makes both sides fit: 1600 x 1000 in 800 x 600 gives min(0.5, 0.6),
        // so 800 x 500.
        const double f = qMin(wr.width() / w, wr.height() / h);
        w *= f;
        h *= f;
    }
    const double cx = center.x(), cy = center.y();
    pts = {QPointF(cx - w / 2, cy - h / 2), QPointF(cx + w / 2, cy - h / 2), QPointF(cx + w / 2, cy + h / 2),
           QPointF(cx - w / 2, cy + h / 2)};
}

bool ZeImageRect::isMoved(const QPointF& p) const
{
    if (pts.size() != 4)
        return false;
    const double tol = ZeMeasureBuffer::instance().hitTolerance;
    return spanned(pts[0], pts[2]).adjusted(-tol, -tol, tol, tol).contains(p);
}

void ZeImageRect::resize(int i, const QPointF& v)
{
    if (pts.size() < 4 || i < 0 || i > 3)
        return;
    const QPointF o = pts[(i + 2) % 4];
    const double dx = std::abs(v.x() - o.x()), dy = std::abs(v.y() - o.y());
    QPointF& pi = pts[i];
    // The corner lands inside the box from the opposite corner to the pointer, so the tighter axis
    // decides. With a ratio of 0.5 and the pointer 100 across and 80 down, 0.5 < 0.8, so x follows
    // the pointer and y ends 50 down.
    if (aspectRatio < dy / dx) {
        pi.setX(v.x());
        pi.setY(v.y() > o.y() ? o.y() + aspectRatio * dx : o.y() - aspectRatio * dx);
    } else {
        pi.setX(o.x() < v.x() ? o.x() + dy / aspectRatio : o.x() - dy / aspectRatio);
        pi.setY(v.y());
    }
    const QPointF moved = pi;
    // Corners 0 and 2 share x with the corner before them and y with the one after; for 1 and 3 it
    // is the other way round.
    if (i == 0 || i == 2) {
        pts[(i + 3) % 4].setX(moved.x());
        pts[(i + 1) % 4].setY(moved.y());
    } else {
        pts[(i + 3) % 4].setY(moved.y());
        pts[(i + 1) % 4].setX(moved.x());
    }
}

void ZeImageRect::paintShapeContent(QPainter& painter)
{
    if (image.isNull() || pts.size() < 4)
        return;
    painter.drawImage(boundingRect(), image, QRectF(0, 0, image.width(), image.height()));
}
