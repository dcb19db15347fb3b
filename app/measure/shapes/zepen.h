#ifndef ZEPEN_H
#define ZEPEN_H

// A freehand stroke: its points in drawing order, resized by its box corners.
#include "zeshape.h"

#include <QPainterPath>

class ZePen : public ZeShape
{
public:
    ZePen();

    void appendPt(const QPointF& p);

    int isResized(const QPointF& p) const override;
    bool isMoved(const QPointF& p) const override;
    void resize(int handle, const QPointF& v) override;
    void paintShapeContent(QPainter& painter) override;
    void paintShapeMark(QPainter& painter) override;
    QRectF boundingRect() const override;

    QPainterPath path;

private:
    // Each segment its own sub-path: no joins are drawn between segments.
    QPainterPath strokePath() const;
};

#endif
