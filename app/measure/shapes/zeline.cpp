/*
 * Two points carry the line: the inherited handle test and resize() move either end, pointOnLine()
 * decides whether the stretch between them is grabbed, and the length label hangs at the midpoint.
 */
#include "zeline.h"
#include "zemaploader.h"

#include <QPainter>

ZeLine::ZeLine()
    : ZeLine(SHAPE_LINE, ZeMapLoader::instance().value("id_mb_line"))
{
}

// Lets a derived class bring its own type and name but start with the same two ends.
ZeLine::ZeLine(const eShapeType& type_, const QString& name_)
    : ZeShape(type_, name_)
{
    const double half = defaultSize / 2;
    pts = {QPointF(center.x() - half, center.y()), QPointF(center.x() + half, center.y())};
}

bool ZeLine::isMoved(const QPointF& p) const
{
    return pts.size() >= 2 && pointOnLine(pts[0], pts[1], p);
}

void ZeLine::paintShapeContent(QPainter& painter)
{
    if (pts.size() >= 2)
        painter.drawLine(pts[0], pts[1]);
}

QPointF ZeLine::labelRoot() const
{
    return pts.size() >= 2 ? (pts[0] + pts[1]) / 2 : QPointF();
}

QStringList ZeLine::labelStringList() const
{
    if (pts.size() < 2)
        return QStringList();
    return {getLabelString(LABEL_LENGTH, calcDistance(pts[0], pts[1]))};
}
