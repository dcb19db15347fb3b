#ifndef ZESHAPECOMMANDS_H
#define ZESHAPECOMMANDS_H

#include "zeundocommand.h"

// Adding and removing shapes. While its shape is out of the canvas's list
// because of it (an undone add, a done remove), the command owns the shape
// and frees it when the stack lets the command go; a shape in the list
// belongs to the canvas.
class ZeShapeListCommand : public ZeUndoCommand
{
public:
    ZeShapeListCommand(ZeMeasureWidget* widget, ZeShape* shape, bool ownsAtStart,
                       QUndoCommand* parent);
    ~ZeShapeListCommand() override;

    bool ownsShape() const { return owns; }

protected:
    void putIn();
    void takeOut();

private:
    bool owns;
};

class CommandAddShape : public ZeShapeListCommand
{
public:
    // A new shape is the command's until the first redo puts it in the list.
    CommandAddShape(ZeMeasureWidget* widget, ZeShape* shape, QUndoCommand* parent = nullptr);
    void redo() override { putIn(); }
    void undo() override { takeOut(); }
};

class CommandRemoveShape : public ZeShapeListCommand
{
public:
    CommandRemoveShape(ZeMeasureWidget* widget, ZeShape* shape, QUndoCommand* parent = nullptr);
    void redo() override { takeOut(); }
    // Back at the end of the list, on top of the others.
    void undo() override { putIn(); }
};

#endif // ZESHAPECOMMANDS_H
