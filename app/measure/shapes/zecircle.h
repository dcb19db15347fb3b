#ifndef ZECIRCLE_H
#define ZECIRCLE_H

// A circle: centre and one rim point; only the rim point is a handle.
#include "zeshape.h"

class ZeCircle : public ZeShape
{
public:
    ZeCircle();

    int isResized(const QPointF& p) const override;
    bool isMoved(const QPointF& p) const override;
    void paintShapeContent(QPainter& painter) override;
    QRectF boundingRect() const override;
    QPointF labelRoot() const override;
    QStringList labelStringList() const override;

    double radius() const;
};

#endif
