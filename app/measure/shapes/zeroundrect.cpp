/*
 * Paints the frame with rounded corners, finding the radius from the pen width that paintShape()
 * has set.
 */
#include "zeroundrect.h"
#include "zemeasurebuffer.h"

#include <QPainter>

ZeRoundRect::ZeRoundRect()
    : ZeRect(SHAPE_ROUNDRECT, "ROUNDRECT")
{
}

int ZeRoundRect::cornerRadius(int penWidth)
{
    // A pen 2 wide at a screen2img of 0.5 gives 24; a fraction is dropped.
    return int((penWidth + 10) / ZeMeasureBuffer::instance().screen2img);
}

void ZeRoundRect::paintShapeContent(QPainter& painter)
{
    if (pts.size() < 8)
        return;
    const int r = cornerRadius(painter.pen().width());
    painter.drawRoundedRect(boundingRect(), r, r, Qt::AbsoluteSize);
}
