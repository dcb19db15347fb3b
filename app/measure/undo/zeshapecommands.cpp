/*
 * Moves a shape into and out of the widget's list, switching the ownership flag with each move.
 */
#include "zeshapecommands.h"
#include "zemeasurewidget.h"
#include "zeshape.h"

ZeShapeListCommand::ZeShapeListCommand(ZeMeasureWidget* widget, ZeShape* shape, bool ownsAtStart,
                                       QUndoCommand* parent)
    : ZeUndoCommand(widget, shape, parent), owns(ownsAtStart)
{
}

ZeShapeListCommand::~ZeShapeListCommand()
{
    // After an add and then a remove of the same shape, only the remove command has the flag set,
    // so the shape is freed once.
    if (owns)
        delete shape;
}

void ZeShapeListCommand::putIn()
{
    owns = false;
    widget->_addShape(shape);
}

void ZeShapeListCommand::takeOut()
{
    owns = true;
    widget->_removeShape(shape);
}

CommandAddShape::CommandAddShape(ZeMeasureWidget* widget, ZeShape* shape, QUndoCommand* parent)
    : ZeShapeListCommand(widget, shape, true, parent)
{
}

CommandRemoveShape::CommandRemoveShape(ZeMeasureWidget* widget, ZeShape* shape, QUndoCommand* parent)
    : ZeShapeListCommand(widget, shape, false, parent)
{
}
