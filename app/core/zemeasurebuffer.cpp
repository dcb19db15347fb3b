/*
 * Derives image-space mark sizes and the working rectangle from one shared scale, picture size and
 * crop.
 */
#include "zemeasurebuffer.h"

#include <cmath>

ZeMeasureBuffer& ZeMeasureBuffer::instance()
{
    static ZeMeasureBuffer buffer;
    return buffer;
}

void ZeMeasureBuffer::setScreen2img(const double& s)
{
    if (!(s > 0) || !std::isfinite(s))
        return;
    screen2img = s;
    // At s = 2 this gives 3 image pixels, again 6 on screen.
    markRadius = 6.0 / s;
    hitTolerance = 3.0 / s;
}

QRect ZeMeasureBuffer::workingRect() const
{
    if (roi.isValid())
        return roi;
    return QRect(0, 0, imgWidth, imgHeight);
}
