/*
 * Draws the ellipse that fits the frame; grabbing and resizing stay ZeRect's.
 */
#include "zeellipse.h"

#include <QPainter>

ZeEllipse::ZeEllipse()
    : ZeRect(SHAPE_ELLIPSE, "ELLIPSE")
{
}

void ZeEllipse::paintShapeContent(QPainter& painter)
{
    if (pts.size() >= 8)
        painter.drawEllipse(frame());
}
