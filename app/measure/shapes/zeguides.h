#ifndef ZEGUIDES_H
#define ZEGUIDES_H

// Rule-of-thirds marks: an L at each crossing of the thirds and a cross at
// the centre. Fixed when made; never grabbed.
#include "zeshape.h"

class ZeGuides : public ZeShape
{
public:
    ZeGuides();

    int isResized(const QPointF& p) const override;
    bool isMoved(const QPointF& p) const override;
    void paintShapeContent(QPainter& painter) override;

    bool visible = false;
};

#endif
