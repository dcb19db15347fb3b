/*
 * Keeps both pointers as given for derived commands to use.
 */
#include "zeundocommand.h"

ZeUndoCommand::ZeUndoCommand(ZeMeasureWidget* widget, ZeShape* shape, QUndoCommand* parent)
    : QUndoCommand(parent), widget(widget), shape(shape)
{
}
