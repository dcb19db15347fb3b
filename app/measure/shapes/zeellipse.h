#ifndef ZEELLIPSE_H
#define ZEELLIPSE_H

// An ellipse inside the rectangle's eight-point frame.
#include "zerect.h"

class ZeEllipse : public ZeRect
{
public:
    ZeEllipse();
    void paintShapeContent(QPainter& painter) override;
};

#endif
