/*
 * Draws measurement shapes over an image, lets the user place, move, resize and edit them, and
 * records lasting changes on an undo stack. Public setters push a command for the border or a
 * listed shape, and the commands work through the underscore operations; pen, crop and selection
 * shapes are changed directly. The widget owns the listed shapes, while those taken off the list
 * are left to the history. One current shape and at most one text editor are shared by all of
 * this, and selectShape() stores an open editor before it changes the selection. Mouse positions
 * are first mapped to image coordinates.
 */
#include "zemeasurewidget.h"
#include "zeborder.h"
#include "zecrop.h"
#include "zegeometrycommands.h"
#include "zeguides.h"
#include "zeimagerect.h"
#include "zemeasurebuffer.h"
#include "zepen.h"
#include "zeselection.h"
#include "zeshapecommands.h"
#include "zeshapefactory.h"
#include "zestylecommands.h"
#include "zetext.h"

#include <QAction>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QSet>
#include <QUndoStack>

namespace {

// Arrow barbs reach this far beyond their line, in screen pixels.
const double kPaintReach = 14.0;

// qFuzzyCompare() is relative, so 0 does not equal a tiny value such as 1e-13; two values that are
// both nearly zero need the second test.
bool sameReal(double a, double b)
{
    return qFuzzyCompare(a, b) || (qFuzzyIsNull(a) && qFuzzyIsNull(b));
}

// Kinds that paint over the whole working rect.
bool paintsEverywhere(const ZeShape* s)
{
    return s->type == SHAPE_BORDER || s->type == SHAPE_CROP || s->type == SHAPE_SELECTION
        || s->type == SHAPE_GUIDES;
}

} // namespace

ZeMeasureWidget::ZeMeasureWidget(QWidget* parent) : QWidget(parent)
{
    // border is made here and replaced only by another one in addExifShapes(), so unlike crop,
    // selection, guides and penShape it can be used without a null check.
    border = new ZeBorder;
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);

    undoStack = new QUndoStack(this);
    connect(undoStack, &QUndoStack::canUndoChanged, this, &ZeMeasureWidget::canUndoChanged);
    connect(undoStack, &QUndoStack::canRedoChanged, this, &ZeMeasureWidget::canRedoChanged);

    menu = new QMenu(this);
    auto* copy = new QAction("Copy", this);
    auto* paste = new QAction("Paste", this);
    connect(copy, &QAction::triggered, this, &ZeMeasureWidget::onCopyAction);
    connect(paste, &QAction::triggered, this, &ZeMeasureWidget::onPasteAction);
    menu->addAction(copy);
    menu->addAction(paste);
}

ZeMeasureWidget::~ZeMeasureWidget()
{
    // The page that listens is being torn down around us: tell it nothing.
    blockSignals(true);
    // Closes without storing: an unsaved text is dropped here rather than pushed onto a history
    // that is about to go.
    closeEditor();
    if (curShape)
        curShape->selected = false;
    curShape = nullptr;
    delete crop;
    crop = nullptr;
    delete selection;
    selection = nullptr;
    qDeleteAll(shapes);
    shapes.clear();
    disconnect(undoStack, nullptr, this, nullptr);
    // Frees the shapes that only the history still held.
    undoStack->clear();
    delete undoStack;
    undoStack = nullptr;
    delete border;
    delete guides;
    delete penShape;
}

// ---- selection and modes ----------------------------------------------------

void ZeMeasureWidget::selectShape(ZeShape* shape)
{
    // Runs even when shape is already current, so choosing it again closes its editor. The text is
    // stored before curShape moves on.
    editText(false);
    if (shape != curShape) {
        if (curShape)
            curShape->selected = false;
        curShape = shape;
        // Flag first: the receiver may select something else in turn, and
        // must find this one already marked as current.
        if (shape)
            shape->selected = true;
        emit shapeSelected(shape);
    }
    update();
}

// Forgets a shape that is about to be deleted, without shapeSelected(). It has to run before the
// delete, or curShape would point at freed memory.
void ZeMeasureWidget::dropIfCurrent(ZeShape* shape)
{
    if (!shape || curShape != shape)
        return;
    shape->selected = false;
    curShape = nullptr;
    update();
}

// Pen, crop, selection and guides are not in the list and so not undoable; changes to them go
// straight to the shape. A removed shape that only the history holds is not undoable either.
bool ZeMeasureWidget::isUndoable(const ZeShape* shape) const
{
    return shape && (shape == border || shapes.contains(const_cast<ZeShape*>(shape)));
}

void ZeMeasureWidget::push(QUndoCommand* command)
{
    // Adding and removing select, and selecting stores an open editor with
    // a command of its own: pushed from inside this push, it would delete
    // the running command. So the editor is stored first. Other commands
    // leave it open (a colour change shows in it as it is typed).
    if (dynamic_cast<ZeShapeListCommand*>(command))
        commitEditor();
    undoStack->push(command);
}

void ZeMeasureWidget::setCurShape(ZeShape* shape)
{
    selectShape(shape);
}

void ZeMeasureWidget::clearFocus()
{
    editText(false);
    if (curShape) {
        curShape->selected = false;
        curShape = nullptr;
        update();
    }
}

void ZeMeasureWidget::setPening(const bool& on)
{
    // Repeating the present mode does nothing; a second on would otherwise replace penShape and
    // lose the first pen.
    if (on == penMode)
        return;
    // Set before selectShape(), whose signal may lead back here: a nested call to end the mode
    // must find it on.
    penMode = on;
    if (on) {
        // The pen exists before the first press, so the style setters already have a current shape
        // to work on. It is not in the list yet, so they change it without history steps.
        penShape = new ZePen;
        selectShape(penShape);
        return;
    }
    if (penShape) {
        ZePen* pen = penShape;
        penShape = nullptr;
        dropIfCurrent(pen);
        delete pen;
        update();
    }
}

void ZeMeasureWidget::setCrop(const bool& on)
{
    if (on) {
        if (!crop)
            crop = new ZeCrop;
        selectShape(crop);
        return;
    }
    if (crop) {
        ZeCrop* c = crop;
        crop = nullptr;
        dropIfCurrent(c);
        delete c;
        update();
    }
}

void ZeMeasureWidget::setSelection(const bool& on)
{
    if (on) {
        if (!selection)
            selection = new ZeSelection;
        selectShape(selection);
        return;
    }
    if (selection) {
        ZeSelection* s = selection;
        selection = nullptr;
        dropIfCurrent(s);
        delete s;
        update();
    }
}

void ZeMeasureWidget::switchGuides()
{
    if (!guides)
        guides = new ZeGuides;
    guides->visible = !guides->visible;
    update();
}

void ZeMeasureWidget::reset(const eResetState& state)
{
    selectShape(nullptr);
    if (state == RESET_REMOVE) {
        // Set directly, without a command, because the history is cleared below.
        border->setBorderStyle(0);
        dropIfCurrent(crop);
        dropIfCurrent(selection);
        delete crop;
        crop = nullptr;
        delete selection;
        selection = nullptr;
        // The signal from selectShape(nullptr) may have made a listed shape current again; the
        // pointer goes before the shapes are deleted.
        if (shapes.contains(curShape))
            curShape = nullptr;
        qDeleteAll(shapes);
        shapes.clear();
        update();
    } else if (state == RESET_UNDO) {
        while (undoStack->canUndo())
            undoStack->undo();
    }
    undoStack->clear();
}

// ---- shapes and styles ------------------------------------------------------

void ZeMeasureWidget::createShape(eShapeType type, ShapeProperty* property)
{
    ZeShape* shape = ZeShapeFactory::createShape(type, property);
    if (shape)
        push(new CommandAddShape(this, shape));
}

void ZeMeasureWidget::addShape(ZeShape* shape)
{
    // The border, pen, crop, selection and guides are owned through members of their own. Listed
    // as well, one of them would be deleted twice in the destructor, and so would a shape listed
    // twice.
    if (!shape || shapes.contains(shape) || shape == border || shape == penShape || shape == crop
        || shape == selection || shape == guides)
        return;
    push(new CommandAddShape(this, shape));
}

void ZeMeasureWidget::removeShape(ZeShape* shape)
{
    if (!shape || !shapes.contains(shape))
        return;
    push(new CommandRemoveShape(this, shape));
}

void ZeMeasureWidget::setColor(const QColor& color)
{
    // In border mode colour and width go to the border whatever is current; line style and font
    // settings go to curShape in either mode.
    ZeShape* target = borderMode ? border : curShape;
    if (!target || target->color == color)
        return;
    if (isUndoable(target))
        push(new CommandSetColor(this, target, color));
    else
        _setColor(target, color);
}

void ZeMeasureWidget::setLineWidth(const int& width)
{
    ZeShape* target = borderMode ? border : curShape;
    if (!target || target->lineWidth == width)
        return;
    if (isUndoable(target))
        push(new CommandSetLineWidth(this, target, width));
    else
        _setLineWidth(target, width);
}

void ZeMeasureWidget::setLineStyle(const eLineStyle& style)
{
    if (!curShape || curShape->lineStyle == style)
        return;
    if (isUndoable(curShape))
        push(new CommandSetLineStyle(this, curShape, style));
    else
        _setLineStyle(curShape, style);
}

void ZeMeasureWidget::setFontFamily(const eFontType& family)
{
    if (!curShape || curShape->fontFamily == family)
        return;
    if (isUndoable(curShape))
        push(new CommandSetFontFamily(this, curShape, family));
    else
        _setFontFamily(curShape, family);
}

void ZeMeasureWidget::setFontSize(const int& size)
{
    if (!curShape || curShape->fontSize == size)
        return;
    if (isUndoable(curShape))
        push(new CommandSetFontSize(this, curShape, size));
    else
        _setFontSize(curShape, size);
}

void ZeMeasureWidget::setText(const QString& text)
{
    // Whatever the open editor holds is dropped, as the given text takes its place.
    closeEditor();
    if (!curShape || curShape->text == text)
        return;
    if (isUndoable(curShape))
        push(new CommandSetText(this, curShape, text));
    else
        _setText(curShape, text);
}

void ZeMeasureWidget::setBorderStyle(const int& style)
{
    if (border->borderStyle == style)
        return;
    push(new CommandSetBorder(this, border, style));
}

void ZeMeasureWidget::setPts(const QList<QPointF>& pts)
{
    if (!curShape)
        return;
    if (isUndoable(curShape))
        push(new CommandSetPts(this, curShape, pts));
    else
        _setPts(curShape, pts);
}

void ZeMeasureWidget::setLabelOffset(const QPointF& offset)
{
    if (!curShape)
        return;
    if (isUndoable(curShape))
        push(new CommandSetLabelOffset(this, curShape, offset));
    else
        _setLabelOffset(curShape, offset);
}

QRectF ZeMeasureWidget::workingRectF()
{
    return QRectF(ZeMeasureBuffer::instance().workingRect());
}

// Widens the rectangle outward to whole pixels, then cuts an odd width or height by one. From x
// 10.5 with width 20 it becomes 10 to 31, width 21, and then 20. A side of 1 becomes 0. QRect's
// right is left + width - 1, hence the - 1.
QRect ZeMeasureWidget::makeEven(const QRectF& rect)
{
    QRect a = rect.toAlignedRect();
    a.setRight(a.left() + 2 * ((a.right() - a.left() + 1) / 2) - 1);
    a.setBottom(a.top() + 2 * ((a.bottom() - a.top() + 1) / 2) - 1);
    return a;
}

void ZeMeasureWidget::setRoiRect(const QRectF& rect)
{
    const QRectF wr = workingRectF();
    // A rectangle equal to the working one crops nothing, so it is reported without a history
    // step.
    if (sameReal(rect.x(), wr.x()) && sameReal(rect.y(), wr.y())
        && sameReal(rect.width(), wr.width()) && sameReal(rect.height(), wr.height())) {
        emit roiCroped(makeEven(rect));
        return;
    }
    push(new CommandSetRoiRect(this, rect));
}

void ZeMeasureWidget::undo()
{
    if (!undoStack->canUndo())
        return;
    // May store an edited text first; this undo then takes exactly it back.
    selectShape(nullptr);
    update();
    undoStack->undo();
}

void ZeMeasureWidget::redo()
{
    if (!undoStack->canRedo())
        return;
    // An open editor is stored before the stack runs, never from inside it.
    // A changed text is a new edit and ends what could be redone.
    commitEditor();
    if (!undoStack->canRedo())
        return;
    undoStack->redo();
    selectShape(nullptr);
    update();
}

// Image rectangles are left out and the border comes last. The pointers still belong to this
// widget.
QList<ZeShape*> ZeMeasureWidget::getExifShapes() const
{
    QList<ZeShape*> list;
    for (ZeShape* s : shapes)
        if (s->type != SHAPE_IMAGERECT)
            list.append(s);
    list.append(border);
    return list;
}

// Takes ownership of the incoming shapes. The first border found replaces the widget's own; the
// rest replace the list, and if nothing else is left the present shapes stay.
void ZeMeasureWidget::addExifShapes(QList<ZeShape*> list)
{
    clearFocus();
    // The history points at what is about to be replaced.
    undoStack->clear();
    list.removeAll(nullptr);
    // Shapes in both lists must survive: with A, B present and B, C incoming, only A is deleted.
    const QSet<ZeShape*> incoming(list.begin(), list.end());
    for (int i = 0; i < list.size(); ++i) {
        if (list[i]->type == SHAPE_BORDER) {
            auto* b = static_cast<ZeBorder*>(list.takeAt(i));
            if (b != border)
                delete border;
            border = b;
            break;
        }
    }
    if (list.isEmpty())
        return;
    for (ZeShape* s : qAsConst(shapes))
        if (!incoming.contains(s))
            delete s;
    shapes = list;
}

// ---- text editor ------------------------------------------------------------

void ZeMeasureWidget::editText(const bool& on)
{
    if (!on) {
        commitEditor();
        return;
    }
    if (!curShape || curShape->type != SHAPE_TEXT || textEditPanel)
        return;
    auto* t = static_cast<ZeText*>(curShape);
    t->editing = true;
    editShape = t;
    textEditPanel = new ZeTextEditPanel(t->text, this);
    textEditPanel->setColor(t->color);
    textEditPanel->setFont(ZeFont::instance().getFont(eFontType(t->fontFamily), t->fontSize));
    textEditPanel->placeOver(t->boundingRect(), scale, offset);
    textEditPanel->show();
    update();
}

void ZeMeasureWidget::closeEditor()
{
    if (!textEditPanel)
        return;
    // The members are cleared before close(), so a call that comes back here through close() finds
    // no editor open and returns.
    ZeTextEditPanel* panel = textEditPanel;
    textEditPanel = nullptr;
    if (editShape)
        editShape->editing = false;
    editShape = nullptr;
    panel->close();
    update();
}

void ZeMeasureWidget::commitEditor()
{
    if (!textEditPanel)
        return;
    // The text goes to the shape being edited, whatever is current now.
    ZeText* t = editShape;
    const QString text = textEditPanel->toPlainText();
    closeEditor();
    if (!t || t->text == text)
        return;
    if (isUndoable(t))
        undoStack->push(new CommandSetText(this, t, text));
    else
        _setText(t, text);
}

// ---- operations of the commands ---------------------------------------------

void ZeMeasureWidget::_addShape(ZeShape* shape)
{
    if (!shape)
        return;
    // Appended last, the shape is painted over the others and found first by a press.
    shapes.append(shape);
    selectShape(shape);
}

void ZeMeasureWidget::_removeShape(ZeShape* shape)
{
    if (!shape)
        return;
    // Taken off the list but not deleted, as the history may put it back. The last remaining shape
    // becomes current.
    shapes.removeOne(shape);
    selectShape(shapes.isEmpty() ? nullptr : shapes.last());
    update();
}

void ZeMeasureWidget::_setColor(ZeShape* shape, const QColor& color)
{
    if (!shape)
        return;
    // An open editor got its colour when it was opened, so it has to be told of the new one as
    // well.
    if (textEditPanel && editShape == shape)
        textEditPanel->setColor(color);
    shape->color = color;
    update();
}

void ZeMeasureWidget::_setLineStyle(ZeShape* shape, const eLineStyle& style)
{
    if (!shape)
        return;
    shape->lineStyle = style;
    update();
}

void ZeMeasureWidget::_setLineWidth(ZeShape* shape, const int& width)
{
    if (!shape)
        return;
    shape->lineWidth = width;
    update();
}

void ZeMeasureWidget::_setFontFamily(ZeShape* shape, const eFontType& family)
{
    if (!shape)
        return;
    if (textEditPanel && editShape == shape)
        textEditPanel->setFontFamily(family);
    shape->fontFamily = family;
    update();
}

void ZeMeasureWidget::_setFontSize(ZeShape* shape, const int& size)
{
    if (!shape)
        return;
    if (textEditPanel && editShape == shape)
        textEditPanel->setFontSize(size);
    shape->fontSize = size;
    update();
}

void ZeMeasureWidget::_setText(ZeShape* shape, const QString& text)
{
    if (!shape)
        return;
    shape->text = text;
    update();
}

void ZeMeasureWidget::_setBorder(const int& style)
{
    border->setBorderStyle(style);
    update();
}

void ZeMeasureWidget::_setPts(ZeShape* shape, const QList<QPointF>& pts)
{
    if (!shape)
        return;
    shape->setPts(pts);
    update();
}

void ZeMeasureWidget::_setLabelOffset(ZeShape* shape, const QPointF& offset)
{
    if (!shape)
        return;
    shape->labelOffset = offset;
    update();
}

void ZeMeasureWidget::_setRoiRect(const QRectF& rect)
{
    emit roiCroped(makeEven(rect));
}

// ---- painting ---------------------------------------------------------------

QRect ZeMeasureWidget::paintArea(const ZeShape* shape) const
{
    if (!shape)
        return QRect();
    if (paintsEverywhere(shape))
        return rect();
    const ZeMeasureBuffer& mb = ZeMeasureBuffer::instance();
    // The reach is in image units. The barbs have a fixed screen size and so are divided by the
    // scale: at scale 2 they take 7 units, which the mapping below turns back into 14 pixels.
    const double reach = shape->lineWidth + mb.markRadius + mb.hitTolerance
        + kPaintReach / (scale > 0 ? scale : 1.0);
    const QRectF r = shape->boundingRect().normalized().adjusted(-reach, -reach, reach, reach);
    const QRectF w(r.x() * scale + offset.x(), r.y() * scale + offset.y(), r.width() * scale,
                   r.height() * scale);
    return w.toAlignedRect().adjusted(-2, -2, 2, 2);
}

// before has to be taken with paintArea() ahead of the change; joined with the new area it wipes
// the old place and draws the new one.
void ZeMeasureWidget::updateShape(const ZeShape* shape, const QRect& before)
{
    update(before | paintArea(shape));
}

void ZeMeasureWidget::paintEvent(QPaintEvent* event)
{
    const QRectF wr = workingRectF();
    QPainter painter(this);
    // Set before translate() and scale(), so the clip is given in widget pixels; afterwards the
    // same numbers would be transformed twice.
    painter.setClipRect(QRectF(wr.x() * scale + offset.x(), wr.y() * scale + offset.y(),
                               wr.width() * scale, wr.height() * scale));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(offset);
    painter.scale(scale, scale);

    // Shapes that cannot reach the dirty area are skipped; a full repaint
    // paints them all.
    const bool all = event->rect().contains(rect());
    const QRect dirty = event->rect();
    auto paint = [&](ZeShape* s) {
        if (s && (all || paintArea(s).intersects(dirty)))
            s->paintShape(painter);
    };
    paint(penShape);
    for (ZeShape* s : qAsConst(shapes))
        paint(s);
    paint(border);
    paint(crop);
    paint(selection);
    paint(guides);
}

// ---- input ------------------------------------------------------------------

void ZeMeasureWidget::screenMapToImage(QPointF& p) const
{
    // Positions outside the working rect are pulled to its edge. With scale 2, offset (10, 10) and
    // a working rect of 100 x 100 at the origin, (50, 230) becomes (40, 220) without the offset; x
    // is then 20, and y, beyond 200, becomes 100.
    const QRectF wr = workingRectF();
    const double L = wr.x(), T = wr.y(), W = wr.width(), H = wr.height();
    const double s = scale;
    const QPointF q = QPointF(qRound(p.x()), qRound(p.y())) - offset;
    double x, y;
    if (s * L > q.x())
        x = L;
    else if (q.x() > s * L + s * W)
        x = L + W;
    else
        x = q.x() / s;
    if (s * T > q.y())
        y = T;
    else if (q.y() > s * T + s * H)
        y = T + H;
    else
        y = q.y() / s;
    p = QPointF(x, y);
}

namespace {

// One axis: the move d of [a, a + len] inside [lo, lo + span]. A box longer
// than the span may move only as far as it keeps covering it; the plain
// clamp would snap it to one edge and then the other on every step.
double keepInside(double d, double a, double len, double lo, double span)
{
    const double toLow = lo - a;                  // left edge onto lo
    const double toHigh = (lo + span) - (a + len); // right edge onto lo + span
    // A box that fits is stopped at the edge: 20 long at 10 in a span from 0 to 100, a move of -15
    // is cut to -10.
    if (len <= span) {
        if (a + d < lo)
            return toLow;
        if (a + len + d > lo + span)
            return toHigh;
        return d;
    }
    // A box 150 long at -10 over a span from 0 to 100 has toLow 10 and toHigh -40, so it may move
    // between -40 and 10 and still covers the span.
    return qBound(qMin(toLow, toHigh), d, qMax(toLow, toHigh));
}

} // namespace

QPointF ZeMeasureWidget::adjustedOffset(const QPointF& d, const QRectF& r) const
{
    if (r.width() == 0 && r.height() == 0)
        return d;
    const QRectF wr = workingRectF();
    return QPointF(keepInside(d.x(), r.x(), r.width(), wr.x(), wr.width()),
                   keepInside(d.y(), r.y(), r.height(), wr.y(), wr.height()));
}

void ZeMeasureWidget::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    // The editor covers its text: a press that reaches us never opens it, so
    // whatever it does, the open editor is stored first or on the way out.
    const bool hadEditor = textEditPanel != nullptr;
    if (event->button() == Qt::RightButton) {
        commitEditor();
        const QList<QAction*> acts = menu->actions();
        acts.at(0)->setEnabled(selection != nullptr);
        acts.at(1)->setEnabled(!QGuiApplication::clipboard()->image().isNull());
        menu->exec(QCursor::pos());
        return;
    }

    QPointF p = event->localPos();
    screenMapToImage(p);
    lastPos = p;
    pressed = true;
    resizeIndex = -1;
    moving = labelMoving = false;

    // Stores the editor on whichever return is taken. Where a path has already stored it,
    // commitEditor() finds no panel and does nothing.
    struct Commit {
        ZeMeasureWidget* w;
        bool had;
        ~Commit()
        {
            if (had)
                w->commitEditor();
        }
    } commit{this, hadEditor};

    if (penMode) {
        if (!penShape) {
            auto* pen = new ZePen;
            // After a stroke the current shape is normally the one just added, so a new pen
            // carries on with its colour, style and width.
            if (curShape) {
                pen->color = curShape->color;
                pen->lineStyle = curShape->lineStyle;
                pen->lineWidth = curShape->lineWidth;
            }
            penShape = pen;
            selectShape(pen);
            if (penShape != pen) // the page ended pen mode meanwhile
                return;
        }
        penShape->selected = false;
        penShape->appendPt(p);
        update();
        return;
    }

    // The current shape's handles and label come first, even where another shape lies above them.
    if (ZeShape* c = curShape) {
        const int i = c->isResized(p);
        if (i != -1) {
            resizeIndex = i;
            c->backupPts();
            editText(false);
            return;
        }
        if (c->isLabelMoved(p)) {
            labelMoving = true;
            c->savedLabelOffset = c->labelOffset;
            editText(false);
            return;
        }
    }

    // While a crop or selection exists, listed shapes cannot be picked; past the handles above,
    // the press can only move that box.
    if (crop || selection) {
        ZeShape* mode = crop ? static_cast<ZeShape*>(crop) : static_cast<ZeShape*>(selection);
        moving = mode->isMoved(p);
        return;
    }

    ZeShape* hit = nullptr;
    // From the end of the list, since the last shape is painted on top.
    for (int i = shapes.size() - 1; i >= 0 && !hit; --i)
        if (shapes[i]->isMoved(p))
            hit = shapes[i];
    if (!hit)
        return;

    // Also set when the editor opens below: without it the release would see a click on nothing,
    // call selectShape(nullptr) and close the editor again.
    moving = true;
    if (hit->type == SHAPE_TEXT && hit == curShape && !hadEditor
        && static_cast<ZeText*>(hit)->canEdit(p)) {
        editText(true);
        return;
    }
    selectShape(hit);
    // The signal sent by selectShape() may have led to the shape being removed, so it is looked up
    // before it is touched.
    if (shapes.contains(hit))
        hit->backupPts();
}

void ZeMeasureWidget::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    ZeShape* c = curShape;
    if (!c)
        return;
    QPointF p = event->localPos();
    screenMapToImage(p);
    ptsChanged = resizeIndex != -1 || moving || penShape;
    labelChanged = labelMoving;

    if (penMode) {
        if (penShape && pressed) {
            const QRect before = paintArea(penShape);
            penShape->appendPt(p);
            updateShape(penShape, before);
        }
        return;
    }

    const QRect before = paintArea(c);
    if (resizeIndex != -1) {
        c->resize(resizeIndex, p);
    } else if (labelMoving) {
        c->moveLabel(adjustedOffset(p - lastPos, c->labelRect));
        updateShape(c, before);
        lastPos = p;
        return;
    } else if (moving) {
        c->move(adjustedOffset(p - lastPos, c->boundingRect()));
    } else {
        lastPos = p;
        return;
    }
    // A move of zero still returns the correction needed to bring the label inside: one from 95 to
    // 105 in a span ending at 100 is moved by -5.
    if (c->showLabel)
        c->moveLabel(adjustedOffset(QPointF(0, 0), c->labelRect));
    updateShape(c, before);
    lastPos = p;
}

void ZeMeasureWidget::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // The context menu took the right button's press.
    if (event->button() == Qt::RightButton)
        return;
    // Nothing was grabbed and no mode is on, so the click fell on empty ground and ends the
    // selection.
    if (!crop && !selection && !penShape && resizeIndex == -1 && !moving && !labelMoving)
        selectShape(nullptr);
    pressed = false;
    resizeIndex = -1;
    moving = labelMoving = false;

    if (penShape) {
        ZePen* pen = penShape;
        penShape = nullptr;
        // A single point is no stroke and is thrown away; dropIfCurrent() comes before the delete.
        if (pen->pts.size() > 1) {
            // The press switched the flag off, and selectShape() does not set it for a shape that
            // is already current, so it is set by hand before the push.
            pen->selected = true;
            push(new CommandAddShape(this, pen));
        } else {
            dropIfCurrent(pen);
            delete pen;
        }
        update();
    }

    ZeShape* c = curShape;
    if (c && c->type != SHAPE_CROP && c->type != SHAPE_SELECTION && shapes.contains(c)) {
        if (labelChanged)
            push(new CommandSetLabelOffset(this, c, c->labelOffset));
        // setPts() works on curShape, so that must still be c, or another shape would get these
        // points.
        if (ptsChanged && curShape == c)
            setPts(QList<QPointF>(c->pts));
    }
}

void ZeMeasureWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    QPointF p = event->localPos();
    screenMapToImage(p);
    if (crop) {
        const QRectF box = crop->boundingRect();
        if (box.contains(p))
            setRoiRect(box);
    }
}

void ZeMeasureWidget::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    if (event->key() == Qt::Key_C && event->modifiers() == Qt::ControlModifier) {
        onCopyAction();
    } else if (event->key() == Qt::Key_V && event->modifiers() == Qt::ControlModifier) {
        onPasteAction();
    } else if (event->key() == Qt::Key_Backspace) {
        // Pen, crop and selection are not in the list, so Backspace leaves them alone.
        if (curShape && shapes.contains(curShape))
            push(new CommandRemoveShape(this, curShape));
    }
}

void ZeMeasureWidget::leaveEvent(QEvent* event)
{
    setCursor(Qt::ArrowCursor);
    QWidget::leaveEvent(event);
}

void ZeMeasureWidget::onCopyAction()
{
    // Only the region is sent; the clipboard is not written here.
    if (selection)
        emit roiSelected(selection->boundingRect().toRect());
}

void ZeMeasureWidget::onPasteAction()
{
    // The selection ends even when the clipboard holds no image.
    setSelection(false);
    QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull())
        return;
    push(new CommandAddShape(this, new ZeImageRect(image)));
}
