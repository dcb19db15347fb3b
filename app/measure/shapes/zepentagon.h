#ifndef ZEPENTAGON_H
#define ZEPENTAGON_H

// A regular pentagon, apex up, corners counter-clockwise on screen; resized
// about its centre by the projection of the pointer on a corner's ray.
#include "zeshape.h"

#include <QPainterPath>

class ZePentagon : public ZeShape
{
public:
    ZePentagon();

    bool isMoved(const QPointF& p) const override;
    void resize(int handle, const QPointF& v) override;
    void paintShapeContent(QPainter& painter) override;

    static QList<QPointF> corners(const QPointF& c, double r);

private:
    QPainterPath outline() const;
};

#endif
