/*
 * Gives each style attribute its own undoable command, all with the same form: a constructor that
 * records, and a redo and undo that apply one of two stored values. The values are copies held by
 * the command, so later edits to the shape do not alter what undo brings back.
 */
#ifndef ZESTYLECOMMANDS_H
#define ZESTYLECOMMANDS_H

#include "zeundocommand.h"

#include <QColor>
#include <QString>

// Style changes of one shape: each keeps the value the shape had when the
// command was made and the value it sets.

class CommandSetColor : public ZeUndoCommand
{
public:
    CommandSetColor(ZeMeasureWidget* widget, ZeShape* shape, const QColor& color,
                    QUndoCommand* parent = nullptr);
    void redo() override;
    void undo() override;
    QColor oldValue;
    QColor newValue;
};

class CommandSetLineStyle : public ZeUndoCommand
{
public:
    CommandSetLineStyle(ZeMeasureWidget* widget, ZeShape* shape, int style,
                        QUndoCommand* parent = nullptr);
    void redo() override;
    void undo() override;
    // Holds an eLineStyle number, kept as the integer the shape itself stores.
    int oldValue;
    int newValue;
};

class CommandSetLineWidth : public ZeUndoCommand
{
public:
    CommandSetLineWidth(ZeMeasureWidget* widget, ZeShape* shape, int width,
                        QUndoCommand* parent = nullptr);
    void redo() override;
    void undo() override;
    int oldValue;
    int newValue;
};

class CommandSetFontFamily : public ZeUndoCommand
{
public:
    CommandSetFontFamily(ZeMeasureWidget* widget, ZeShape* shape, int family,
                         QUndoCommand* parent = nullptr);
    void redo() override;
    void undo() override;
    // Holds an eFontType number in the same way.
    int oldValue;
    int newValue;
};

class CommandSetFontSize : public ZeUndoCommand
{
public:
    CommandSetFontSize(ZeMeasureWidget* widget, ZeShape* shape, int size,
                       QUndoCommand* parent = nullptr);
    void redo() override;
    void undo() override;
    // In the shape's own font units, before any division by the zoom.
    int oldValue;
    int newValue;
};

class CommandSetText : public ZeUndoCommand
{
public:
    CommandSetText(ZeMeasureWidget* widget, ZeShape* shape, const QString& text,
                   QUndoCommand* parent = nullptr);
    void redo() override;
    void undo() override;
    // The whole former text, not a difference, so undo needs nothing from the text present at that
    // time.
    QString oldValue;
    QString newValue;
};

// Acts on whatever shape is the canvas's frame when it runs.
class CommandSetBorder : public ZeUndoCommand
{
public:
    CommandSetBorder(ZeMeasureWidget* widget, ZeShape* shape, int style,
                     QUndoCommand* parent = nullptr);
    void redo() override;
    void undo() override;
    // Read from the ZeBorder given to the constructor, not from the widget.
    int oldValue;
    int newValue;
};

#endif // ZESTYLECOMMANDS_H
