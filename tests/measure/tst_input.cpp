/*
 * Drives a ZeMeasureWidget with synthetic mouse and key events and checks what they do to its
 * shapes, its current shape, the undo stack and the signals it sends. Most cases first lay the
 * canvas over a 1000 x 800 image, then press, move and release at image coordinates through the
 * canvasfixture helpers. Cases that depend on how the page answers the canvas use a PageStandIn
 * and the canvas inside it. Some state, such as the clipboard, outlives a canvas, so init resets
 * it before each case.
 */
#include "canvasfixture.h"
#include "zeborder.h"
#include "zecrop.h"
#include "zefont.h"
#include "zegeometrycommands.h"
#include "zeimagerect.h"
#include "zemaploader.h"
#include "zeselection.h"
#include "zeshapecommands.h"
#include "zestylecommands.h"
#include "zetext.h"

#include <QClipboard>
#include <QScreen>
#include <QWindow>
#include <QGuiApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace canvasfixture;

// Pointer and keys on the canvas: mapping, hits, drags, strokes, the crop's
// double click, copy and paste.
class TestInput : public QObject
{
    Q_OBJECT
private:
    static void setClipboardImage(int w, int h)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::cyan);
        QGuiApplication::clipboard()->setImage(img);
    }

    // The context menu is modal: close it as soon as it shows.
    static void rightPress(ZeMeasureWidget& c, const QPointF& img)
    {
        // The press does not return while the menu is open, so the timer has to be started first;
        // it fires inside the menu's own event loop.
        QTimer::singleShot(0, c.menu, &QMenu::close);
        mouse(c, QEvent::MouseButtonPress, img, Qt::RightButton);
    }

private slots:
    void initTestCase()
    {
        ZeMapLoader::instance().initFrom(ZE_SOURCE_DIR, "en");
        ZeFont::instance().init();
    }
    void init()
    {
        resetContext();
        // The clipboard belongs to the whole application, and a picture left by one case would
        // turn up in the next one's paste.
        QGuiApplication::clipboard()->clear();
    }

    void screenMapToImage_data()
    {
        QTest::addColumn<QPointF>("widget");
        QTest::addColumn<QRect>("roi");
        QTest::addColumn<QPointF>("image");
        // The canvas runs at scale 2 with offset (10, 20). The widget point is rounded to (11, 21)
        // before it is mapped, giving (0.5, 0.5); mapping it unrounded would give (0.7, 0.3).
        QTest::newRow("rounded first") << QPointF(11.4, 20.6) << QRect() << QPointF(0.5, 0.5);
        QTest::newRow("past right and bottom") << QPointF(2100, 900) << QRect() << QPointF(1000, 440);
        QTest::newRow("before left and top") << QPointF(-50, 3) << QRect() << QPointF(0, 0);
        // (2010 - 10) / 2 = 1000: the limit is the image's width itself, not the last pixel 999,
        // so a point can reach the outer edge.
        QTest::newRow("outer edge kept") << QPointF(2010, 1620) << QRect() << QPointF(1000, 800);
        // With a crop the mapping still counts from the full image and only the limits change:
        // (100, 100) maps to (45, 40) and is pulled to the crop's corner (100, 50).
        QTest::newRow("crop clamps") << QPointF(100, 100) << QRect(100, 50, 200, 100)
                                     << QPointF(100, 50);
        QTest::newRow("inside crop") << QPointF(410, 220) << QRect(100, 50, 200, 100)
                                     << QPointF(200, 100);
        // (495, 490) is cut to left plus width and top plus height, 300 and 150; QRect::right()
        // would give 299.
        QTest::newRow("past crop") << QPointF(1000, 1000) << QRect(100, 50, 200, 100)
                                   << QPointF(300, 150);
    }

    void screenMapToImage()
    {
        QFETCH(QPointF, widget);
        QFETCH(QRect, roi);
        QFETCH(QPointF, image);
        ZeMeasureWidget c;
        layout(c, 1000, 800, 2.0, QPointF(10, 20), roi);
        QPointF p = widget;
        c.screenMapToImage(p);
        QCOMPARE(p, image);
    }

    void adjustedOffset_data()
    {
        QTest::addColumn<QPointF>("d");
        QTest::addColumn<QRectF>("r");
        QTest::addColumn<QPointF>("result");
        QTest::newRow("free") << QPointF(5, -5) << QRectF(10, 10, 20, 20) << QPointF(5, -5);
        QTest::newRow("stops at left") << QPointF(-15, 0) << QRectF(10, 10, 20, 20) << QPointF(-10, 0);
        // The box's right edge is at 30 in a working rect 100 wide, so 70 of the 90 asked for
        // remain.
        QTest::newRow("stops at right") << QPointF(90, 0) << QRectF(10, 10, 20, 20) << QPointF(70, 0);
        QTest::newRow("stops at bottom") << QPointF(0, 90) << QRectF(10, 10, 20, 20) << QPointF(0, 70);
        QTest::newRow("empty box unchanged") << QPointF(-500, 0) << QRectF(10, 10, 0, 0)
                                             << QPointF(-500, 0);
        // Wider than the 100 x 100 working rect: it may move while it covers it.
        QTest::newRow("wide, right") << QPointF(1, 0) << QRectF(-151, 10, 400, 20) << QPointF(1, 0);
        // This box spans -151 to 249. It covers the working rect until its left edge reaches 0, so
        // 151 of the 200 is allowed.
        QTest::newRow("wide, to its left edge") << QPointF(200, 0) << QRectF(-151, 10, 400, 20)
                                                << QPointF(151, 0);
        // The other way, its right edge may come from 249 down to 100, which is -149.
        QTest::newRow("wide, to its right edge") << QPointF(-200, 0) << QRectF(-151, 10, 400, 20)
                                                 << QPointF(-149, 0);
    }

    void adjustedOffset()
    {
        QFETCH(QPointF, d);
        QFETCH(QRectF, r);
        QFETCH(QPointF, result);
        ZeMeasureWidget c;
        layout(c, 100, 100);
        QCOMPARE(c.adjustedOffset(d, r), result);
    }

    // A box wider than the working rect dragged step by step moves smoothly
    // and keeps covering it, never jumping between the edges.
    void wideShapeDragsWithoutJumping()
    {
        ZeMeasureWidget c;
        c.resize(1000, 800);
        layout(c, 1000, 800);
        c.createShape(SHAPE_RECT);
        ZeShape* r = c.curShape;
        QList<QPointF> pts;
        for (const QPointF& p : r->pts)
            pts << QPointF(p.x() < 499 ? 200 : 800, p.y());
        r->setPts(pts); // 600 wide
        // The crop spans x 400 to 500, well inside the shape's 200 to 800, so both side edges lie
        // outside the working rect from the start and neither may be pulled back into it.
        ZeMeasureBuffer::instance().roi = QRect(400, 300, 100, 100); // then a crop
        QVector<double> lefts;
        press(c, QPointF(450, 399));
        for (int i = 1; i <= 6; ++i) {
            moveTo(c, QPointF(450 + i, 399));
            lefts << r->boundingRect().left();
        }
        release(c, QPointF(456, 399));
        // Entry i was taken after the pointer had moved i + 1 pixels, so the left edges must run
        // from 201 to 206 with no step lost or doubled.
        for (int i = 0; i < lefts.size(); ++i)
            QCOMPARE(lefts[i], 200.0 + i + 1);
        QVERIFY(r->boundingRect().left() <= 400 && r->boundingRect().right() >= 500);
    }

    // Drags repaint only what changed; what is on screen afterwards must be
    // what a full repaint gives (no traces of where the shape was).
    void partialRepaintsLeaveNoTrace_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("arrow") << int(SHAPE_ARROW);
        QTest::newRow("star") << int(SHAPE_STAR);
        QTest::newRow("text") << int(SHAPE_TEXT);
        QTest::newRow("stroke being drawn") << int(SHAPE_PEN);
    }

    void partialRepaintsLeaveNoTrace()
    {
        QFETCH(int, kind);
        PageStandIn page(true);
        page.resize(900, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QImage img(1000, 600, QImage::Format_RGB888);
        img.fill(Qt::darkGray);
        page.view->setImage(img);
        ZeMeasureWidget& c = *page.canvas;
        QPointF from(300, 200);
        if (kind == SHAPE_PEN) {
            // A stroke has no shape until it is drawn, so here the tool is switched on through the
            // page; the other kinds are created first and then dragged.
            page.barClicked(4, true);
            c.setLineWidth(6);
        } else {
            c.createShape(eShapeType(kind));
            c.setLineWidth(6);
            const QRectF box = c.curShape->boundingRect();
            from = QPointF(box.left() + box.width() / 4, box.top());
        }
        QApplication::processEvents();
        press(c, from);
        QApplication::processEvents();
        for (int i = 1; i <= 12; ++i) {
            moveTo(c, from + QPointF(i * 17, i * 9));
            // Each move is painted before the next one comes. Without this the updates could merge
            // into one larger repaint and cover up a trace.
            QApplication::processEvents();
        }
        // Still held: the release repaints everything anyway.
        const QImage onScreen = page.windowHandle()->screen()->grabWindow(page.winId()).toImage()
                                    .convertToFormat(QImage::Format_RGB32);
        // grab() renders the whole page anew, while grabWindow() above read the pixels left by the
        // partial repaints. Both are converted to RGB32 so that the pixel format does not decide
        // the comparison.
        const QImage full = page.grab().toImage().convertToFormat(QImage::Format_RGB32);
        release(c, from + QPointF(204, 108));
        QCOMPARE(onScreen.size(), full.size());
        QVERIFY(onScreen == full);
    }

    void emptyClickDeselectsUnlessAModeIsOn()
    {
        ZeMeasureWidget c;
        c.resize(1000, 800);
        layout(c, 1000, 800);
        c.createShape(SHAPE_LINE);
        // Attached after the line is created, so only the click on empty canvas is counted; it
        // reports a null shape.
        QSignalSpy selected(&c, &ZeMeasureWidget::shapeSelected);
        click(c, QPointF(100, 700));
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.at(0).at(0).value<ZeShape*>(), static_cast<ZeShape*>(nullptr));

        c.setCrop(true);
        selected.clear();
        // The same click changes nothing while the crop is on: the crop stays current and no
        // signal goes out.
        click(c, QPointF(100, 700));
        QCOMPARE(selected.count(), 0);
        QCOMPARE(c.curShape, static_cast<ZeShape*>(c.crop));
    }

    void topmostWinsAndTheCurrentHandleBeatsIt()
    {
        ZeMeasureWidget c;
        c.resize(1000, 800);
        layout(c, 1000, 800);
        c.createShape(SHAPE_LINE); // (449,399)-(549,399)
        ZeShape* below = c.curShape;
        c.createShape(SHAPE_RECT); // 200 x 100 around the centre, covers the line
        ZeShape* top = c.curShape;
        c.setCurShape(nullptr);
        click(c, QPointF(499, 399));
        QCOMPARE(c.curShape, top);

        // With the line current, its end handle wins over the rectangle.
        c.setCurShape(below);
        // (549, 399) is the line's end and also lies under the rectangle, which is on top. The
        // current shape's handles come first, so the line is resized and the rectangle is not
        // picked.
        drag(c, QPointF(549, 399), QPointF(579, 420), 3);
        QCOMPARE(c.curShape, below);
        QCOMPARE(below->pts.at(1), QPointF(579, 420));
        QCOMPARE(c.undoStack->count(), 3);
    }

    void modesShieldOtherShapes()
    {
        ZeMeasureWidget c;
        c.resize(1000, 800);
        layout(c, 1000, 800);
        c.createShape(SHAPE_LINE);
        c.setSelection(true);
        click(c, QPointF(499, 399));
        QCOMPARE(c.curShape, static_cast<ZeShape*>(c.selection));
        c.setSelection(false);
        c.setCrop(true);
        click(c, QPointF(499, 399));
        QCOMPARE(c.curShape, static_cast<ZeShape*>(c.crop));
    }

    void dragPastTheEdgeStopsThere()
    {
        ZeMeasureWidget c;
        c.resize(1000, 800);
        layout(c, 1000, 800);
        c.createShape(SHAPE_LINE);
        ZeShape* line = c.curShape;
        const QList<QPointF> start = line->pts;
        press(c, QPointF(499, 399));
        moveTo(c, QPointF(700, 300));
        mouse(c, QEvent::MouseMove, QPointF(5000, -3000)); // beyond the widget
        release(c, QPointF(5000, -3000));
        // The line ran from 449 to 549, so it stops after 451 to the right, though the pointer
        // went much further. Vertically it stops at 0.
        QCOMPARE(line->boundingRect().right(), 1000.0);
        QCOMPARE(line->boundingRect().top(), 0.0);
        // One command for the creation and one for the whole drag, however many moves it had, so a
        // single undo brings the line back to its start.
        QCOMPARE(c.undoStack->count(), 2);
        QVERIFY(dynamic_cast<const CommandSetPts*>(c.undoStack->command(1)));
        c.undo();
        QCOMPARE(line->pts, start);
    }

    void penClickWithoutMovementLeavesNothing()
    {
        ZeMeasureWidget c;
        c.resize(1000, 800);
        layout(c, 1000, 800);
        c.setPening(true);
        click(c, QPointF(300, 300));
        // A stroke that gets no move between press and release is dropped, and no undo step is
        // left for it.
        QVERIFY(!c.penShape);
        QVERIFY(!c.curShape);
        QVERIFY(c.shapes.isEmpty());
        QCOMPARE(c.undoStack->count(), 0);
        // The next press starts a fresh stroke.
        drag(c, QPointF(300, 300), QPointF(320, 300), 2);
        QCOMPARE(c.shapes.size(), 1);
        QCOMPARE(c.curShape, c.shapes.first());
        c.setPening(false);
        QCOMPARE(c.curShape, c.shapes.first());
    }

    void backspaceRemovesTheCurrentListedShape()
    {
        ZeMeasureWidget c;
        c.resize(1000, 800);
        layout(c, 1000, 800);
        c.createShape(SHAPE_LINE);
        c.createShape(SHAPE_ARROW);
        QTest::keyClick(&c, Qt::Key_Backspace);
        QCOMPARE(c.shapes.size(), 1);
        // Two creations and one removal: deleting is undoable, and it takes the arrow, which was
        // created last and is current.
        QCOMPARE(c.undoStack->count(), 3);
        c.setCrop(true);
        // The crop is current now but is not in the shapes list, so the key changes nothing.
        QTest::keyClick(&c, Qt::Key_Backspace);
        QVERIFY(c.crop);
        QCOMPARE(c.undoStack->count(), 3);
    }

    void copyEmitsTheRoundedSelection()
    {
        ZeMeasureWidget c;
        layout(c, 1000, 800);
        QSignalSpy copies(&c, &ZeMeasureWidget::roiSelected);
        QTest::keyClick(&c, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(copies.count(), 0);
        c.setSelection(true);
        QList<QPointF> pts = c.selection->pts;
        c.selection->resize(0, QPointF(100.4, 50.6));
        c.selection->resize(2, QPointF(301.2, 150.2));
        QTest::keyClick(&c, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(copies.count(), 0);
        QTest::keyClick(&c, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(copies.count(), 1);
        QCOMPARE(copies.at(0).at(0).toRect(), c.selection->boundingRect().toRect());
        // From 100.4 to 301.2 the rounded width is 201. An odd width is passed on as it is.
        QCOMPARE(copies.at(0).at(0).toRect().width() % 2, 1);
    }

    void pasteAddsTheClipboardPicture()
    {
        ZeMeasureWidget c;
        layout(c, 1000, 800);
        c.setSelection(true);
        QTest::keyClick(&c, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(!c.selection); // the mode ends even with nothing to paste
        QVERIFY(c.shapes.isEmpty());

        setClipboardImage(40, 30);
        QTest::keyClick(&c, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(c.shapes.size(), 1);
        QCOMPARE(c.curShape, c.shapes.first());
        QCOMPARE(c.curShape->type, SHAPE_IMAGERECT);
        // The pasted picture is on the canvas but not among the shapes getExifShapes returns,
        // where the border stands alone.
        QCOMPARE(c.getExifShapes(), QList<ZeShape*>{static_cast<ZeShape*>(c.border)});
    }

    // Selection mode through the page: copy, then paste. The paste is the
    // one current shape with handles, even though the page ends selection
    // mode from inside the paste.
    void pasteInSelectionModeThroughThePage()
    {
        PageStandIn page;
        ZeMeasureWidget& c = *page.canvas;
        layout(c, 1000, 800);
        c.createShape(SHAPE_LINE);
        page.barClicked(8, true);
        QVERIFY(c.selection);
        setClipboardImage(40, 30);
        QTest::keyClick(&c, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(&c, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(!c.selection);
        QCOMPARE(page.curAction, -1);
        ZeShape* pasted = c.shapes.last();
        QCOMPARE(pasted->type, SHAPE_IMAGERECT);
        QCOMPARE(c.curShape, pasted);
        int marked = 0;
        // selected adds 0 or 1, so the sum is the number of shapes marked as selected; the line
        // made earlier must have lost its mark.
        for (ZeShape* s : qAsConst(c.shapes))
            marked += s->selected;
        QCOMPARE(marked, 1);
    }

    void textMovedByItsEdgeThenOpened()
    {
        ZeMeasureWidget c;
        c.resize(1000, 800);
        layout(c, 1000, 800);
        c.createShape(SHAPE_TEXT);
        ZeShape* t = c.curShape;
        const QRectF box = t->boundingRect();
        // On the top edge, a quarter along and so away from the corners: a press inside the box
        // would open the editor, while the edge moves the text.
        const QPointF edge(box.left() + box.width() / 4, box.top());
        drag(c, edge, edge + QPointF(100, 50), 5);
        QCOMPARE(t->boundingRect().topLeft(), box.topLeft() + QPointF(100, 50));
        QVERIFY(!c.textEditPanel);
        QCOMPARE(c.curShape, t);
        // The release after the drag's last move still counts as a drag; the
        // editor it opened stays open all the same.
        click(c, t->boundingRect().center());
        QVERIFY(c.textEditPanel);
        // Styles apply to the open editor without closing it.
        c.setColor(QColor("blue"));
        QVERIFY(c.textEditPanel);
        QCOMPARE(c.textEditPanel->palette().color(QPalette::Text), QColor("blue"));
        c.clearFocus();
    }

    void doubleClickInsideTheCropApplies()
    {
        ZeMeasureWidget c;
        c.resize(1000, 800);
        layout(c, 1000, 800);
        QSignalSpy crops(&c, &ZeMeasureWidget::roiCroped);
        c.setCrop(true);
        drag(c, QPointF(0, 0), QPointF(101, 51), 3); // the top-left corner in
        QCOMPARE(c.crop->pts.at(0), QPointF(101, 51));
        QCOMPARE(c.undoStack->count(), 0); // crop moves are not undoable
        mouse(c, QEvent::MouseButtonDblClick, QPointF(20, 20)); // outside the crop
        QCOMPARE(crops.count(), 0);
        mouse(c, QEvent::MouseButtonDblClick, QPointF(500, 400));
        QCOMPARE(crops.count(), 1);
        // The corner dragged to (101, 51) is the origin; 101 + 898 and 51 + 748 put the far edges
        // at 999 and 799.
        QCOMPARE(crops.at(0).at(0).toRect(), QRect(101, 51, 898, 748));
        QCOMPARE(c.undoStack->count(), 1);
    }

    // A second press inside the current text opens the editor; a press
    // anywhere else stores what was typed and closes it.
    void editorOpensOnSecondPressAndClosesOnAnyOther_data()
    {
        QTest::addColumn<int>("closing");
        QTest::newRow("left press elsewhere") << 0;
        QTest::newRow("right press") << 1;
        QTest::newRow("right press, then paste") << 2;
    }

    void editorOpensOnSecondPressAndClosesOnAnyOther()
    {
        QFETCH(int, closing);
        PageStandIn page;
        ZeMeasureWidget& c = *page.canvas;
        layout(c, 1000, 800);
        c.createShape(SHAPE_TEXT); // 200 x 100 around (499, 399)
        auto* t = static_cast<ZeText*>(c.curShape);
        // createShape has already made the text current, so this one click counts as the second
        // press.
        click(c, QPointF(499, 399));
        QVERIFY(c.textEditPanel);
        QVERIFY(t->editing);
        QTest::keyClicks(c.textEditPanel, "nucleus");

        if (closing == 0) {
            click(c, QPointF(100, 700));
        } else {
            rightPress(c, QPointF(100, 700));
            if (closing == 2) {
                setClipboardImage(20, 20);
                // The slot is called by name in place of choosing the entry in the menu, which
                // rightPress has already closed.
                QMetaObject::invokeMethod(&c, "onPasteAction");
            }
        }
        QVERIFY(!c.textEditPanel);
        QVERIFY(!t->editing);
        QCOMPARE(t->text, QString("nucleus"));
        QCOMPARE(t->shownText(), QString("nucleus"));
        // The stale editor cannot reach another text later.
        c.createShape(SHAPE_TEXT);
        ZeShape* other = c.curShape;
        // No editor is open here, so asking to end editing must not write the earlier "nucleus"
        // into the text that is now current.
        c.editText(false);
        QCOMPARE(other->text, QString());
    }
};

QTEST_MAIN(TestInput)
#include "tst_input.moc"
