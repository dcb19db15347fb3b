/*
 * Drives a measuring canvas by calls, mouse drags, keys and bar clicks, then compares its shape
 * list, current shape, signals and undo stack with what is expected. Each test builds a fresh
 * canvas, directly or inside a PageStandIn, and lays it out before making shapes. Several tests
 * hold plain shape pointers across undo and redo; that works because a command keeps the shape it
 * took out of the list alive until the command itself is dropped.
 */
#include "canvasfixture.h"
#include "shapecounter.h"
#include "zefont.h"
#include "zegeometrycommands.h"
#include "zemaploader.h"
#include "zepen.h"
#include "zeshapecommands.h"
#include "zestylecommands.h"
#include "zetext.h"

#include <QSignalSpy>
#include <QtTest>

using namespace canvasfixture;

// The history through the canvas: which steps a user's actions make, what
// undo and redo bring back, and the order of shapes afterwards.
class TestUndo : public QObject
{
    Q_OBJECT
private:
    // Counts the commands of type T, including undone ones still waiting for redo, since count()
    // covers the whole stack. Only top-level commands are looked at, not children of a grouped
    // one.
    template <typename T>
    static int countOf(const QUndoStack* stack)
    {
        int n = 0;
        for (int i = 0; i < stack->count(); ++i)
            n += dynamic_cast<const T*>(stack->command(i)) != nullptr;
        return n;
    }

private slots:
    void initTestCase()
    {
        ZeMapLoader::instance().initFrom(ZE_SOURCE_DIR, "en");
        ZeFont::instance().init();
    }
    void init() { resetContext(); }

    void addAddUndoRedo()
    {
        ZeMeasureWidget c;
        layout(c, 1000, 800);
        c.createShape(SHAPE_LINE);
        ZeShape* a = c.curShape;
        c.createShape(SHAPE_ARROW);
        ZeShape* b = c.curShape;
        // Made after both shapes exist, so it records only the selections caused by undo and redo.
        QSignalSpy selected(&c, &ZeMeasureWidget::shapeSelected);
        c.undo();
        QCOMPARE(c.shapes, QList<ZeShape*>{a});
        QCOMPARE(c.curShape, a);
        QVERIFY(a->selected);
        // b has left the list but may still be read: its add command now holds it.
        QVERIFY(!b->selected);
        QCOMPARE(selected.last().at(0).value<ZeShape*>(), a);

        c.redo();
        QCOMPARE(c.shapes, (QList<ZeShape*>{a, b}));
        // Redo does not select what it brings back. The selection ends up empty, and the signal
        // says so with a null pointer.
        QVERIFY(!c.curShape);
        QVERIFY(!a->selected && !b->selected);
        QCOMPARE(selected.last().at(0).value<ZeShape*>(), static_cast<ZeShape*>(nullptr));
    }

    void undoneRemoveComesBackOnTop()
    {
        ZeMeasureWidget c;
        c.resize(1000, 800);
        layout(c, 1000, 800);
        c.createShape(SHAPE_LINE);
        ZeShape* a = c.curShape;
        c.createShape(SHAPE_CIRCLE);
        ZeShape* b = c.curShape;
        // Selects the lower of the two shapes, so that its place in the list can show a change
        // after the undo.
        c.setCurShape(a);
        QTest::keyClick(&c, Qt::Key_Backspace);
        QCOMPARE(c.shapes, QList<ZeShape*>{b});
        QCOMPARE(countOf<CommandRemoveShape>(c.undoStack), 1);
        QCOMPARE(c.curShape, b);
        c.undo();
        // The order was a, b before the removal. Undo appends the shape instead of putting it back
        // at its old index.
        QCOMPARE(c.shapes, (QList<ZeShape*>{b, a}));
    }

    void longDragIsOneStep()
    {
        ZeMeasureWidget c;
        c.resize(1000, 800);
        layout(c, 1000, 800);
        c.createShape(SHAPE_LINE); // (449,399)-(549,399)
        ZeShape* line = c.curShape;
        const QList<QPointF> start = line->pts;
        // The line is grabbed at its middle and moved by (100, -100), so its first point goes from
        // (449, 399) to (549, 299). The moves in between must merge into a single CommandSetPts.
        drag(c, QPointF(499, 399), QPointF(599, 299), 40);
        QCOMPARE(countOf<CommandSetPts>(c.undoStack), 1);
        QCOMPARE(line->pts.at(0), QPointF(549, 299));
        c.undo();
        QCOMPARE(line->pts, start);
        c.redo();
        QCOMPARE(line->pts.at(0), QPointF(549, 299));
    }

    void strokeIsTwoSteps()
    {
        ZeMeasureWidget c;
        c.resize(1000, 800);
        layout(c, 1000, 800);
        c.setPening(true);
        drag(c, QPointF(100, 100), QPointF(300, 200), 5);
        QCOMPARE(c.shapes.size(), 1);
        ZeShape* stroke = c.shapes.first();
        QCOMPARE(stroke->type, SHAPE_PEN);
        QCOMPARE(c.undoStack->count(), 2);
        QCOMPARE(countOf<CommandAddShape>(c.undoStack), 1);
        QCOMPARE(countOf<CommandSetPts>(c.undoStack), 1);
        c.undo();
        QCOMPARE(c.shapes.size(), 1);
        // The first undo takes back only the points. The empty stroke stays in the list until the
        // second undo takes back its add command.
        QVERIFY(stroke->pts.isEmpty());
        c.undo();
        QVERIFY(c.shapes.isEmpty());
        c.setPening(false);
    }

    void firstCropUndoneGivesTheWholePictureEven()
    {
        ZeMeasureWidget c;
        layout(c, 1001, 799);
        QSignalSpy crops(&c, &ZeMeasureWidget::roiCroped);
        c.setRoiRect(QRectF(100, 50, 200, 100));
        QCOMPARE(crops.last().at(0).toRect(), QRect(100, 50, 200, 100));
        // The test stores the new crop in the shared buffer itself, so that the undo starts from a
        // cropped picture.
        ZeMeasureBuffer::instance().roi = QRect(100, 50, 200, 100);
        c.undo();
        // Without an earlier crop, undo returns to the full picture with odd sizes lowered to even
        // ones: 1001 by 799 becomes 1000 by 798.
        QCOMPARE(crops.last().at(0).toRect(), QRect(0, 0, 1000, 798));
    }

    void canUndoAndRedoThroughReset()
    {
        ZeMeasureWidget c;
        layout(c, 1000, 800);
        QSignalSpy canUndo(&c, &ZeMeasureWidget::canUndoChanged);
        QSignalSpy canRedo(&c, &ZeMeasureWidget::canRedoChanged);
        c.createShape(SHAPE_LINE);
        c.createShape(SHAPE_LINE);
        c.undo();
        QCOMPARE(canRedo.last().at(0).toBool(), true);
        // After one undo of two steps, both undo and redo are possible, so the reset has to turn
        // both off. It clears the history but keeps the remaining shape.
        c.reset(RESET_DESELECT);
        QCOMPARE(canUndo.last().at(0).toBool(), false);
        QCOMPARE(canRedo.last().at(0).toBool(), false);
        QCOMPARE(c.shapes.size(), 1);
    }

    // An edited text is one step, taken back by exactly one undo.
    void editedTextIsOneStep()
    {
        ZeMeasureWidget c;
        c.resize(1000, 800);
        layout(c, 1000, 800);
        c.createShape(SHAPE_TEXT);
        auto* t = static_cast<ZeText*>(c.curShape);
        c.setText("cell");
        c.editText(true);
        // Puts the cursor behind "cell"; otherwise the typed text could land in front of it.
        QTest::keyClick(c.textEditPanel, Qt::Key_End);
        QTest::keyClicks(c.textEditPanel, " wall");
        c.clearFocus();
        QCOMPARE(t->text, QString("cell wall"));
        // One step comes from setText and one from the whole edit, however many keys were pressed.
        // Dropping the focus is what stores the text.
        QCOMPARE(countOf<CommandSetText>(c.undoStack), 2);
        c.undo();
        QCOMPARE(t->text, QString("cell"));
    }

    // Redo with the editor open: the text is stored before the stack runs,
    // never from inside its redo (which would delete the running command).
    void redoWithTheEditorOpen()
    {
        PageStandIn page;
        ZeMeasureWidget& c = *page.canvas;
        layout(c, 1000, 800);
        c.createShape(SHAPE_TEXT);
        auto* t = static_cast<ZeText*>(c.curShape);
        c.createShape(SHAPE_LINE);
        page.barClicked(9, false); // undo the line
        // Undoing the line makes the text shape current again, and editText works on the current
        // shape.
        QCOMPARE(c.curShape, static_cast<ZeShape*>(t));
        c.editText(true);
        QVERIFY(c.textEditPanel);
        c.textEditPanel->setPlainText("nucleus");
        // Storing the text pushes a new command, and a push on a QUndoStack deletes the undone
        // ones. The line can therefore no longer be redone, and the text step is the last on the
        // stack.
        page.barClicked(10, false); // redo
        QCOMPARE(t->text, QString("nucleus"));
        QVERIFY(!c.textEditPanel);
        QVERIFY(!t->editing);
        // The stored text is the newest step; undo takes it back.
        c.undo();
        QCOMPARE(t->text, QString());
    }

    // Redo with the editor open on an unchanged text redoes as usual.
    void redoWithAnUnchangedEditor()
    {
        ZeMeasureWidget c;
        layout(c, 1000, 800);
        c.createShape(SHAPE_TEXT);
        ZeShape* t = c.curShape;
        c.createShape(SHAPE_LINE);
        c.undo();
        c.editText(true);
        c.redo();
        // An unchanged text must push nothing: a push would have deleted the undone line, leaving
        // one shape instead of two.
        QCOMPARE(c.shapes.size(), 2);
        QVERIFY(!c.curShape);
        QVERIFY(!static_cast<ZeText*>(t)->editing);
    }

    // Styles set on the stroke in progress make no step: the stroke may be
    // dropped before anything could undo them.
    void strokeInProgressStylesWithoutHistory()
    {
        PageStandIn page;
        ZeMeasureWidget& c = *page.canvas;
        layout(c, 1000, 800);
        // Gives the history one real step, so that the undo and redo at the end have something to
        // act on.
        c.createShape(SHAPE_LINE);
        page.barClicked(4, true); // pen
        QVERIFY(c.penShape);
        QCOMPARE(c.curShape, static_cast<ZeShape*>(c.penShape));
        const int steps = c.undoStack->count();
        c.setColor(QColor("blue"));
        c.setLineWidth(8);
        c.setLineStyle(LINE_DASH);
        QCOMPARE(c.penShape->color, QColor("blue"));
        QCOMPARE(c.penShape->lineWidth, 8);
        QCOMPARE(c.undoStack->count(), steps);
        // One click both drops the stroke and undoes the line. Had the style calls made steps, it
        // would have taken back a style and left the line in place.
        page.barClicked(9, false); // undo: leaves the pen, the stroke goes
        QVERIFY(!c.penShape);
        QVERIFY(c.shapes.isEmpty());
        page.barClicked(10, false);
        QCOMPARE(c.shapes.size(), 1);
    }

    // The stroke object made when pen mode starts keeps the panel's style
    // for its first stroke.
    void firstStrokeKeepsThePanelStyle()
    {
        PageStandIn page;
        ZeMeasureWidget& c = *page.canvas;
        layout(c, 1000, 800);
        page.barClicked(4, true);
        // Set after the pen starts but before the first drag, so it reaches the stroke object that
        // already exists. The second stroke must take on the same colour.
        c.setColor(QColor("green"));
        drag(c, QPointF(100, 100), QPointF(200, 100), 4);
        QCOMPARE(c.shapes.size(), 1);
        QCOMPARE(c.shapes.first()->color, QColor("green"));
        drag(c, QPointF(100, 300), QPointF(200, 300), 4);
        QCOMPARE(c.shapes.size(), 2);
        QCOMPARE(c.shapes.last()->color, QColor("green"));
        // Two strokes make two steps each, adding the shape and setting its points; the colour
        // adds none.
        QCOMPARE(c.undoStack->count(), 4);
    }

    // A command that took its shape out of the list owns it.
    void listCommandsOwnWhatIsOut()
    {
        CountedLine::alive = 0;
        {
            // The inner scope destroys the canvas and its stack before the last count is checked.
            ZeMeasureWidget c;
            layout(c, 1000, 800);
            auto* line = new CountedLine;
            c.addShape(line);
            auto* add = dynamic_cast<const CommandAddShape*>(c.undoStack->command(0));
            QVERIFY(add && !add->ownsShape());
            c.undo();
            QVERIFY(add->ownsShape());
            c.redo();
            QVERIFY(!add->ownsShape());
            c.removeShape(line);
            auto* rm = dynamic_cast<const CommandRemoveShape*>(c.undoStack->command(1));
            // At any time one side owns the shape: the list, or the command that took it out. Here
            // the remove command holds it and the add command does not, so deleting both commands
            // frees it once.
            QVERIFY(rm && rm->ownsShape());
            QCOMPARE(CountedLine::alive, 1);
            // A new step after undoing both drops them; the shape goes once.
            c.undo();
            c.undo();
            // The first undo puts the line back in the list and the second hands it to the add
            // command. This push then deletes both commands and the line with them, so add and rm
            // must not be used from here on.
            c.createShape(SHAPE_ARROW);
            QCOMPARE(CountedLine::alive, 0);
        }
        QCOMPARE(CountedLine::alive, 0);
    }
};

QTEST_MAIN(TestUndo)
#include "tst_undo.moc"
