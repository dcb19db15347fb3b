#ifndef CANVASFIXTURE_H
#define CANVASFIXTURE_H

// Helpers shared by the canvas tests: the geometry the display view writes,
// and a stand-in for the display page's reactions to the canvas's signals.
#include "specimenview.h"
#include "zeglobal.h"
#include "zemeasurebar.h"
#include "zemeasurebuffer.h"
#include "zemeasurewidget.h"

#include <QApplication>
#include <QMouseEvent>
#include <QUndoStack>
#include <QVBoxLayout>
#include <QWidget>

namespace canvasfixture {

inline void resetContext()
{
    ZeMeasureBuffer& mb = ZeMeasureBuffer::instance();
    mb.imgWidth = 0;
    mb.imgHeight = 0;
    mb.screen2img = 1.0;
    mb.markRadius = 6.0;
    mb.hitTolerance = 3.0;
    mb.roi = QRect();
    g_windowRatio = 1.0f;
}

// What the display view writes on every geometry change: the canvas first,
// then the context (whole picture, scale, crop).
inline void layout(ZeMeasureWidget& c, int w, int h, double s = 1.0,
                   const QPointF& offset = QPointF(), const QRect& roi = QRect())
{
    c.scale = s;
    c.offset = offset;
    c.viewSize = QSizeF(w * s, h * s);
    ZeMeasureBuffer& mb = ZeMeasureBuffer::instance();
    mb.imgWidth = w;
    mb.imgHeight = h;
    mb.setScreen2img(s);
    mb.roi = roi;
}

// Image pixels to the widget position that maps back onto them.
inline QPoint toWidget(const ZeMeasureWidget& c, const QPointF& img)
{
    return QPoint(qRound(img.x() * c.scale + c.offset.x()), qRound(img.y() * c.scale + c.offset.y()));
}

inline void mouse(ZeMeasureWidget& c, QEvent::Type type, const QPointF& img,
                  Qt::MouseButton button = Qt::LeftButton)
{
    const QPointF pos = toWidget(c, img);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton
        : type == QEvent::MouseMove && button == Qt::NoButton         ? Qt::NoButton
                                                                       : Qt::MouseButtons(button);
    QMouseEvent e(type, pos, c.mapToGlobal(pos.toPoint()),
                  type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    QApplication::sendEvent(&c, &e);
}

inline void press(ZeMeasureWidget& c, const QPointF& img) { mouse(c, QEvent::MouseButtonPress, img); }
inline void moveTo(ZeMeasureWidget& c, const QPointF& img) { mouse(c, QEvent::MouseMove, img); }
inline void release(ZeMeasureWidget& c, const QPointF& img) { mouse(c, QEvent::MouseButtonRelease, img); }
inline void click(ZeMeasureWidget& c, const QPointF& img)
{
    press(c, img);
    release(c, img);
}

// A press, moves in steps, a release.
inline void drag(ZeMeasureWidget& c, const QPointF& from, const QPointF& to, int steps = 10)
{
    press(c, from);
    for (int i = 1; i <= steps; ++i)
        moveTo(c, from + (to - from) * (double(i) / steps));
    release(c, to);
}

// The display page's side of the seam: it owns the canvas after a panel it
// touches when a shape is selected, and switches the canvas's modes from
// inside the canvas's signals, as the real page does.
class PageStandIn : public QWidget
{
public:
    // withView: the tool bar over a picture area, as the page is built;
    // otherwise the bare canvas, 1000 x 800.
    explicit PageStandIn(bool withView = false)
    {
        panel = new QWidget(this); // first child: destroyed before the canvas
        if (withView) {
            bar = new ZeMeasureBar(this);
            view = new SpecimenView(this);
            canvas = view->canvas;
            auto* box = new QVBoxLayout(this);
            box->setContentsMargins(0, 0, 0, 0);
            box->setSpacing(0);
            box->addWidget(bar);
            box->addWidget(view, 1);
            QObject::connect(bar, &ZeMeasureBar::barActionClicked, this,
                             [this](int act, bool checkable) { barClicked(act, checkable); });
            QObject::connect(canvas, &ZeMeasureWidget::canUndoChanged, this,
                             [this](bool on) { bar->setCanUndo(on); });
            QObject::connect(canvas, &ZeMeasureWidget::canRedoChanged, this,
                             [this](bool on) { bar->setCanRedo(on); });
        } else {
            canvas = new ZeMeasureWidget(this);
            canvas->resize(1000, 800);
        }
        QObject::connect(canvas, &ZeMeasureWidget::shapeSelected, this,
                         [this](ZeShape* s) { onShapeSelected(s); });
        QObject::connect(canvas, &ZeMeasureWidget::roiCroped, this, [this](const QRect& r) {
            setCurCheckedAction(-1);
            if (view)
                view->setRoiRect(r);
            else
                ZeMeasureBuffer::instance().roi = r;
        });
    }

    void setCurCheckedAction(int act)
    {
        if (act == curAction)
            return;
        switch (curAction) {
        case 4: canvas->setPening(false); break;
        case 6: canvas->borderMode = false; break;
        case 7: canvas->setCrop(false); break;
        case 8: canvas->setSelection(false); break;
        default: break;
        }
        if (bar)
            bar->setActChecked(curAction, false);
        curAction = act;
        if (bar)
            bar->setActChecked(act, true);
        switch (act) {
        case 4: canvas->setPening(true); break;
        case 6: canvas->borderMode = true; break;
        case 7: canvas->setCrop(true); break;
        case 8: canvas->setSelection(true); break;
        default: break;
        }
    }

    void onShapeSelected(ZeShape* s)
    {
        ++selections;
        panel->setObjectName(s ? s->name : QString()); // the panel follows the shape
        if (!s) {
            if (!canvas->penMode)
                setCurCheckedAction(-1);
            return;
        }
        if (s->type >= SHAPE_CIRCLE && s->type <= SHAPE_ROUNDRECT)
            setCurCheckedAction(2);
        else if (s->type == SHAPE_STICKER)
            setCurCheckedAction(5);
        else if (s->type == SHAPE_BORDER)
            setCurCheckedAction(6);
        else if (s->type == SHAPE_CROP)
            setCurCheckedAction(7);
        else if (s->type == SHAPE_SELECTION)
            setCurCheckedAction(8);
        else if (!canvas->penMode)
            setCurCheckedAction(-1);
    }

    // A click on the tool bar.
    void barClicked(int act, bool checkable)
    {
        if (act == 13) {
            canvas->switchGuides();
            return;
        }
        if (act == 12)
            return;
        if (act != 9 && act != 10)
            canvas->clearFocus();
        if (checkable) {
            setCurCheckedAction(act);
            return;
        }
        setCurCheckedAction(-1);
        switch (act) {
        case 0: canvas->createShape(SHAPE_LINE, nullptr); break;
        case 1: canvas->createShape(SHAPE_ARROW, nullptr); break;
        case 3: canvas->createShape(SHAPE_TEXT, nullptr); break;
        case 9: canvas->undo(); break;
        case 10: canvas->redo(); break;
        default: break;
        }
    }

    QWidget* panel = nullptr;
    ZeMeasureBar* bar = nullptr;
    SpecimenView* view = nullptr;
    ZeMeasureWidget* canvas = nullptr;
    int curAction = -1;
    int selections = 0;
};

} // namespace canvasfixture

#endif // CANVASFIXTURE_H
