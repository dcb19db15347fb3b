/*
 * Records geometry changes as pairs of old and new values and hands one of them to the widget on
 * redo or undo. The constructors only record, so nothing changes until redo runs, which QUndoStack
 * does on push.
 */
#include "zegeometrycommands.h"
#include "zemeasurewidget.h"

CommandSetPts::CommandSetPts(ZeMeasureWidget* widget, ZeShape* shape, const QList<QPointF>& pts,
                             QUndoCommand* parent)
    : ZeUndoCommand(widget, shape, parent), oldValue(shape->savedPts), newValue(pts)
{
}
void CommandSetPts::redo() { widget->_setPts(shape, newValue); }
void CommandSetPts::undo() { widget->_setPts(shape, oldValue); }

CommandSetLabelOffset::CommandSetLabelOffset(ZeMeasureWidget* widget, ZeShape* shape,
                                             const QPointF& offset, QUndoCommand* parent)
    : ZeUndoCommand(widget, shape, parent), oldValue(shape->savedLabelOffset), newValue(offset)
{
}
void CommandSetLabelOffset::redo() { widget->_setLabelOffset(shape, newValue); }
void CommandSetLabelOffset::undo() { widget->_setLabelOffset(shape, oldValue); }

// There is no shape behind this command, so its shape pointer is null. It must be made before the
// crop is applied, or the old value would already be the new rect.
CommandSetRoiRect::CommandSetRoiRect(ZeMeasureWidget* widget, const QRectF& rect, QUndoCommand* parent)
    : ZeUndoCommand(widget, nullptr, parent), oldValue(ZeMeasureWidget::workingRectF()), newValue(rect)
{
}
void CommandSetRoiRect::redo() { widget->_setRoiRect(newValue); }
void CommandSetRoiRect::undo() { widget->_setRoiRect(oldValue); }
