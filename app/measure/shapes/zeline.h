#ifndef ZELINE_H
#define ZELINE_H

// The measuring line: two ends, both handles, grabbed along its length.
#include "zeshape.h"

class ZeLine : public ZeShape
{
public:
    ZeLine();

    bool isMoved(const QPointF& p) const override;
    void paintShapeContent(QPainter& painter) override;
    QPointF labelRoot() const override;
    QStringList labelStringList() const override;

protected:
    ZeLine(const eShapeType& type, const QString& name);
};

#endif
