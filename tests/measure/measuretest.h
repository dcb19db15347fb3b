#ifndef MEASURETEST_H
#define MEASURETEST_H

// Shared fixture of the shape tests: the measurement context is process-wide
// state, so every case starts from a known picture, scale and crop.
#include "zeglobal.h"
#include "zemeasurebuffer.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRect>

namespace MeasureTest {

inline void resetContext(int w = 1000, int h = 800, double scale = 1.0, const QRect& roi = QRect())
{
    g_windowRatio = 1.0f;
    ZeMeasureBuffer& mb = ZeMeasureBuffer::instance();
    mb.imgWidth = w;
    mb.imgHeight = h;
    mb.screen2img = 1.0;
    mb.markRadius = 6.0;
    mb.hitTolerance = 3.0;
    mb.setScreen2img(scale);
    mb.roi = roi;
}

inline QImage blank(int w, int h, const QColor& fill = Qt::black)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(fill);
    return img;
}

// A pixel counts as "coloured like c" when every channel is within tol.
inline bool near(QRgb px, const QColor& c, int tol = 40)
{
    return qAbs(qRed(px) - c.red()) <= tol && qAbs(qGreen(px) - c.green()) <= tol
        && qAbs(qBlue(px) - c.blue()) <= tol;
}

inline bool pointNear(const QPointF& a, const QPointF& b, double eps = 1e-6)
{
    return qAbs(a.x() - b.x()) <= eps && qAbs(a.y() - b.y()) <= eps;
}

} // namespace MeasureTest

#endif
