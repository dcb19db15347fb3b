#ifndef ZEBORDER_H
#define ZEBORDER_H

// The frame: a patterned band along the inside of the working rect, as wide
// as lineWidth screen pixels. It has no points and no handles.
#include "zeborderstyle.h"
#include "zeshape.h"

#include <QPainterPath>

class ZeBorder : public ZeShape
{
public:
    ZeBorder();

    // Any value is stored (the store and the display page read it back);
    // only 0-9 change the brush.
    void setBorderStyle(int style);

    int isResized(const QPointF& p) const override;
    bool isMoved(const QPointF& p) const override;
    void paintShapeContent(QPainter& painter) override;

    QPainterPath band() const;

    // Plain int: values outside the table are kept as they are.
    int borderStyle = BorderNone;
    Qt::BrushStyle brushStyle = Qt::NoBrush;
};

#endif
