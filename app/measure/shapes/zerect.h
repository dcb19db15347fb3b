#ifndef ZERECT_H
#define ZERECT_H

// The eight-point frame: corners P0-P3 from the top-left, clockwise, then
// the middles of the left, top, right and bottom edges. Also the frame of the
// ellipse, rounded rectangle, text, crop and selection.
#include "zeshape.h"

class ZeRect : public ZeShape
{
public:
    ZeRect();

    bool isMoved(const QPointF& p) const override;
    void resize(int handle, const QPointF& v) override;
    void paintShapeContent(QPainter& painter) override;
    QPointF labelRoot() const override;
    QStringList labelStringList() const override;

protected:
    ZeRect(const eShapeType& type, const QString& name);
    // The rectangle spanned by P0 and P2, as dragged (maybe inside out).
    QRectF frame() const;
};

#endif
