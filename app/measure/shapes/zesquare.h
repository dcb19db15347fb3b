#ifndef ZESQUARE_H
#define ZESQUARE_H

// A square: four corners from the top-left, clockwise; resized about the
// opposite corner to the smaller of the two pointer distances.
#include "zeshape.h"

class ZeSquare : public ZeShape
{
public:
    ZeSquare();

    bool isMoved(const QPointF& p) const override;
    void resize(int handle, const QPointF& v) override;
    void paintShapeContent(QPainter& painter) override;
    QRectF boundingRect() const override;
    QPointF labelRoot() const override;
    QStringList labelStringList() const override;

protected:
    ZeSquare(const eShapeType& type, const QString& name);
};

#endif
