#ifndef ZEROUNDRECT_H
#define ZEROUNDRECT_H

// A rectangle with rounded corners whose radius is fixed on screen and grows
// with the line width.
#include "zerect.h"

class ZeRoundRect : public ZeRect
{
public:
    ZeRoundRect();
    void paintShapeContent(QPainter& painter) override;
    // Corner radius in image pixels for a pen of the given width.
    static int cornerRadius(int penWidth);
};

#endif
