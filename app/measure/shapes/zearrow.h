#ifndef ZEARROW_H
#define ZEARROW_H

// A line with a head at its second point; the head is sized on screen.
#include "zeline.h"

class ZeArrow : public ZeLine
{
public:
    ZeArrow();

    void paintShapeContent(QPainter& painter) override;
    // The ends of the two barbs for a head at tip on a line from tail.
    void calcExtraPts(const QPointF& tip, const QPointF& tail);

    QPointF extraPt1;
    QPointF extraPt2;
};

#endif
