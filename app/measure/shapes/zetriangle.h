#ifndef ZETRIANGLE_H
#define ZETRIANGLE_H

// A triangle: apex, bottom-left, bottom-right; grabbed inside its area only.
#include "zeshape.h"

class ZeTriangle : public ZeShape
{
public:
    ZeTriangle();

    bool isMoved(const QPointF& p) const override;
    void paintShapeContent(QPainter& painter) override;
    QPointF labelRoot() const override;
    QStringList labelStringList() const override;
};

#endif
