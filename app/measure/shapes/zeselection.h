#ifndef ZESELECTION_H
#define ZESELECTION_H

// The area to copy: a white frame overlaid with black dashes.
#include "zerect.h"

class ZeSelection : public ZeRect
{
public:
    ZeSelection();

    void paintShapeContent(QPainter& painter) override;
    QPointF labelRoot() const override;
    QStringList labelStringList() const override;
};

#endif
