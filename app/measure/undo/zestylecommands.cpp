/*
 * Each command copies the shape's present value as the old one when it is made and passes either
 * value to the widget's matching setter later. The shape must therefore still have its former
 * style at construction; changing it first would make undo restore the new style. The commands
 * keep a bare pointer to the shape, so it has to outlive them.
 */
#include "zestylecommands.h"
#include "zeborder.h"
#include "zemeasurewidget.h"

CommandSetColor::CommandSetColor(ZeMeasureWidget* widget, ZeShape* shape, const QColor& color,
                                 QUndoCommand* parent)
    : ZeUndoCommand(widget, shape, parent), oldValue(shape->color), newValue(color)
{
}
void CommandSetColor::redo() { widget->_setColor(shape, newValue); }
void CommandSetColor::undo() { widget->_setColor(shape, oldValue); }

CommandSetLineStyle::CommandSetLineStyle(ZeMeasureWidget* widget, ZeShape* shape, int style,
                                         QUndoCommand* parent)
    : ZeUndoCommand(widget, shape, parent), oldValue(shape->lineStyle), newValue(style)
{
}
// Stored as an integer and cast only here; eLineStyle has int beneath it, so even a number without
// an enumerator passes through unchanged.
void CommandSetLineStyle::redo() { widget->_setLineStyle(shape, eLineStyle(newValue)); }
void CommandSetLineStyle::undo() { widget->_setLineStyle(shape, eLineStyle(oldValue)); }

CommandSetLineWidth::CommandSetLineWidth(ZeMeasureWidget* widget, ZeShape* shape, int width,
                                         QUndoCommand* parent)
    : ZeUndoCommand(widget, shape, parent), oldValue(shape->lineWidth), newValue(width)
{
}
void CommandSetLineWidth::redo() { widget->_setLineWidth(shape, newValue); }
void CommandSetLineWidth::undo() { widget->_setLineWidth(shape, oldValue); }

CommandSetFontFamily::CommandSetFontFamily(ZeMeasureWidget* widget, ZeShape* shape, int family,
                                           QUndoCommand* parent)
    : ZeUndoCommand(widget, shape, parent), oldValue(shape->fontFamily), newValue(family)
{
}
// The shape and the command hold the face as an integer, while the widget's setter takes
// eFontType.
void CommandSetFontFamily::redo() { widget->_setFontFamily(shape, eFontType(newValue)); }
void CommandSetFontFamily::undo() { widget->_setFontFamily(shape, eFontType(oldValue)); }

CommandSetFontSize::CommandSetFontSize(ZeMeasureWidget* widget, ZeShape* shape, int size,
                                       QUndoCommand* parent)
    : ZeUndoCommand(widget, shape, parent), oldValue(shape->fontSize), newValue(size)
{
}
void CommandSetFontSize::redo() { widget->_setFontSize(shape, newValue); }
void CommandSetFontSize::undo() { widget->_setFontSize(shape, oldValue); }

// An empty string is an ordinary value here: a text shape whose text is empty shows its
// placeholder.
CommandSetText::CommandSetText(ZeMeasureWidget* widget, ZeShape* shape, const QString& text,
                               QUndoCommand* parent)
    : ZeUndoCommand(widget, shape, parent), oldValue(shape->text), newValue(text)
{
}
void CommandSetText::redo() { widget->_setText(shape, newValue); }
void CommandSetText::undo() { widget->_setText(shape, oldValue); }

// The cast is unchecked, so the shape must really be a ZeBorder; with any other kind, reading
// borderStyle is undefined behaviour.
CommandSetBorder::CommandSetBorder(ZeMeasureWidget* widget, ZeShape* shape, int style,
                                   QUndoCommand* parent)
    : ZeUndoCommand(widget, shape, parent),
      oldValue(static_cast<ZeBorder*>(shape)->borderStyle), newValue(style)
{
}
void CommandSetBorder::redo() { widget->_setBorder(newValue); }
void CommandSetBorder::undo() { widget->_setBorder(oldValue); }
