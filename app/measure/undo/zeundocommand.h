#ifndef ZEUNDOCOMMAND_H
#define ZEUNDOCOMMAND_H

#include <QUndoCommand>

class ZeMeasureWidget;
class ZeShape;

// One lasting change of the annotations. Its redo and undo call the canvas's
// internal operations, which change the shape and repaint. Commands never
// merge and carry no text.
class ZeUndoCommand : public QUndoCommand
{
public:
    ZeUndoCommand(ZeMeasureWidget* widget, ZeShape* shape, QUndoCommand* parent = nullptr);

    void undo() override = 0;
    void redo() override = 0;

    ZeMeasureWidget* widget;
    ZeShape* shape;
};

#endif // ZEUNDOCOMMAND_H
