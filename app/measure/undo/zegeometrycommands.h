#ifndef ZEGEOMETRYCOMMANDS_H
#define ZEGEOMETRYCOMMANDS_H

#include "zeundocommand.h"

#include <QList>
#include <QPointF>
#include <QRectF>

// A finished drag: the old points are those saved when the drag began.
class CommandSetPts : public ZeUndoCommand
{
public:
    CommandSetPts(ZeMeasureWidget* widget, ZeShape* shape, const QList<QPointF>& pts,
                  QUndoCommand* parent = nullptr);
    void redo() override;
    void undo() override;
    QList<QPointF> oldValue;
    QList<QPointF> newValue;
};

class CommandSetLabelOffset : public ZeUndoCommand
{
public:
    CommandSetLabelOffset(ZeMeasureWidget* widget, ZeShape* shape, const QPointF& offset,
                          QUndoCommand* parent = nullptr);
    void redo() override;
    void undo() override;
    QPointF oldValue;
    QPointF newValue;
};

// Changes no shape: both ways only ask the display page (through the canvas's
// roiCroped) to apply a crop; the old value is the working rect of the moment.
class CommandSetRoiRect : public ZeUndoCommand
{
public:
    CommandSetRoiRect(ZeMeasureWidget* widget, const QRectF& rect, QUndoCommand* parent = nullptr);
    void redo() override;
    void undo() override;
    QRectF oldValue;
    QRectF newValue;
};

#endif // ZEGEOMETRYCOMMANDS_H
