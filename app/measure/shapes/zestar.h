#ifndef ZESTAR_H
#define ZESTAR_H

// A six-pointed star: outer tips at even indices (the handles), inner
// corners at odd ones; resized about its centre like the pentagon.
#include "zeshape.h"

#include <QPainterPath>

class ZeStar : public ZeShape
{
public:
    ZeStar();

    int isResized(const QPointF& p) const override;
    bool isMoved(const QPointF& p) const override;
    void resize(int handle, const QPointF& v) override;
    void paintShapeContent(QPainter& painter) override;
    void paintShapeMark(QPainter& painter) override;

    static QList<QPointF> corners(const QPointF& c, double r);

private:
    QPainterPath outline() const;
};

#endif
