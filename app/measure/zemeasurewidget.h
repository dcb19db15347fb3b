#ifndef ZEMEASUREWIDGET_H
#define ZEMEASUREWIDGET_H

#include "zefont.h"
#include "zeshape.h"

#include <QList>
#include <QMetaType>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

// Carried by shapeSelected, also through QVariant (signal spies, queued use).
Q_DECLARE_METATYPE(ZeShape*)

class QMenu;
class QUndoCommand;
class QUndoStack;
class ZeBorder;
class ZeCrop;
class ZeGuides;
class ZePen;
class ZeSelection;
class ZeText;
class ZeTextEditPanel;

// What reset() clears: 1 undoes every command, 2 removes every shape; any
// other value only deselects and forgets the history.
enum eResetState : int {
    RESET_DESELECT = 0,
    RESET_UNDO = 1,
    RESET_REMOVE = 2
};

// The transparent layer over the displayed picture that holds its shapes,
// paints them, turns input into edits and carries the undo history. Shapes
// are in image pixels of the whole picture; scale and offset map them to
// widget pixels and are written by the view beneath.
class ZeMeasureWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ZeMeasureWidget(QWidget* parent = nullptr);
    ~ZeMeasureWidget() override;

    QList<ZeShape*> getExifShapes() const;

    // Widget position to image pixels, clamped into the working rect.
    void screenMapToImage(QPointF& p) const;
    // The part of d that keeps r inside the working rect; a box larger than
    // the working rect on an axis may only move while it still covers it.
    QPointF adjustedOffset(const QPointF& d, const QRectF& r) const;
    // toAlignedRect, then an odd width or height loses its last column or row.
    static QRect makeEven(const QRectF& rect);
    // The working rect as a real rectangle (outer right and bottom edges).
    static QRectF workingRectF();

    // Called by the undo commands only.
    void _addShape(ZeShape* shape);
    void _removeShape(ZeShape* shape);
    void _setColor(ZeShape* shape, const QColor& color);
    void _setLineStyle(ZeShape* shape, const eLineStyle& style);
    void _setLineWidth(ZeShape* shape, const int& width);
    void _setFontFamily(ZeShape* shape, const eFontType& family);
    void _setFontSize(ZeShape* shape, const int& size);
    void _setText(ZeShape* shape, const QString& text);
    void _setBorder(const int& style);
    void _setPts(ZeShape* shape, const QList<QPointF>& pts);
    void _setLabelOffset(ZeShape* shape, const QPointF& offset);
    void _setRoiRect(const QRectF& rect);

    // Written by the display view.
    double scale = 1.0;
    QPointF offset;
    QSizeF viewSize;

    QList<ZeShape*> shapes;
    ZeShape* curShape = nullptr;
    ZePen* penShape = nullptr;
    ZeBorder* border = nullptr;
    ZeCrop* crop = nullptr;
    ZeSelection* selection = nullptr;
    ZeGuides* guides = nullptr;
    ZeTextEditPanel* textEditPanel = nullptr;

    bool penMode = false;
    // Written by the display page: colour and width then go to the frame.
    bool borderMode = false;

    bool pressed = false;
    int resizeIndex = -1;
    bool moving = false;
    bool labelMoving = false;
    bool ptsChanged = false;
    bool labelChanged = false;
    QPointF lastPos;

    QUndoStack* undoStack = nullptr;
    QMenu* menu = nullptr;

public slots:
    void createShape(eShapeType type, ShapeProperty* property = nullptr);
    void addShape(ZeShape* shape);
    void removeShape(ZeShape* shape);
    void setCurShape(ZeShape* shape);
    void setColor(const QColor& color);
    void setLineWidth(const int& width);
    void setLineStyle(const eLineStyle& style);
    void setFontFamily(const eFontType& family);
    void setFontSize(const int& size);
    void setText(const QString& text);
    void setBorderStyle(const int& style);
    void setPts(const QList<QPointF>& pts);
    void setLabelOffset(const QPointF& offset);
    void setRoiRect(const QRectF& rect);
    void undo();
    void redo();
    void setPening(const bool& on);
    void setCrop(const bool& on);
    void setSelection(const bool& on);
    void switchGuides();
    // Deselects without shapeSelected (hides QWidget::clearFocus on purpose).
    void clearFocus();
    void reset(const eResetState& state);
    void addExifShapes(QList<ZeShape*> list);
    void editText(const bool& on);

signals:
    void canUndoChanged(bool canUndo);
    void canRedoChanged(bool canRedo);
    void shapeSelected(ZeShape* shape);
    void roiCroped(const QRect& rect);
    void roiSelected(const QRect& rect);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

private slots:
    void onCopyAction();
    void onPasteAction();

private:
    // The select step: commit the editor, switch the current shape, tell.
    void selectShape(ZeShape* shape);
    // A mode object leaving: it stops being current (silently) if it was.
    void dropIfCurrent(ZeShape* shape);
    // Shapes that a command may point to: the frame and the listed ones.
    // The stroke in progress, crop, selection and guides are deleted outside
    // the history, so their styles change without a command.
    bool isUndoable(const ZeShape* shape) const;
    void push(QUndoCommand* command);
    // Closes the editor and stores its text with a command when it changed.
    void commitEditor();
    void closeEditor();
    // Widget area a shape may paint on, for updates of what changed only.
    QRect paintArea(const ZeShape* shape) const;
    void updateShape(const ZeShape* shape, const QRect& before);

    ZeText* editShape = nullptr;
};

#endif // ZEMEASUREWIDGET_H
