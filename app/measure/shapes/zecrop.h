#ifndef ZECROP_H
#define ZECROP_H

// The crop frame over the whole working rect: L marks at the corners and bars
// at the edge middles, the part to be cut away whitened. Its edges are
// grabbed only on the painted marks.
#include "zerect.h"

class ZeCrop : public ZeRect
{
public:
    ZeCrop();

    int isResized(const QPointF& p) const override;
    void paintShapeContent(QPainter& painter) override;
    void paintShapeMark(QPainter& painter) override;
    QPointF labelRoot() const override;
    QStringList labelStringList() const override;

    // Arm length of the marks in screen pixels, not rounded.
    double markLength;
};

#endif
