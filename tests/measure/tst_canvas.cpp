#include "canvasfixture.h"
#include "shapecounter.h"
#include "zeborder.h"
#include "zecrop.h"
#include "zefont.h"
#include "zeguides.h"
#include "zemaploader.h"
#include "zepen.h"
#include "zetext.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

using namespace canvasfixture;

// The canvas alone, 1000 x 800 at scale 1: its operations, modes, history
// and what it hands to the picture drawing.
class TestCanvas : public QObject
{
    Q_OBJECT
private:
    static QImage grab(ZeMeasureWidget& c)
    {
        QImage img(c.size(), QImage::Format_ARGB32);
        img.fill(Qt::black);
        c.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
        return img;
    }

private slots:
    void initTestCase()
    {
        ZeMapLoader::instance().initFrom(ZE_SOURCE_DIR, "en");
        ZeFont::instance().init();
    }
    void init() { resetContext(); }

    void createShapeAddsAndSelects()
    {
        ZeMeasureWidget c;
        layout(c, 1000, 800);
        QSignalSpy selected(&c, &ZeMeasureWidget::shapeSelected);
        QSignalSpy canUndo(&c, &ZeMeasureWidget::canUndoChanged);
        c.createShape(SHAPE_LINE);
        QCOMPARE(c.shapes.size(), 1);
        QCOMPARE(c.curShape, c.shapes.first());
        QVERIFY(c.curShape->selected);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.at(0).at(0).value<ZeShape*>(), c.curShape);
        QCOMPARE(canUndo.count(), 1);
        QCOMPARE(canUndo.at(0).at(0).toBool(), true);

        // Kinds the factory does not make do nothing.
        c.createShape(SHAPE_CROP);
        c.createShape(eShapeType(-1));
        QCOMPARE(c.shapes.size(), 1);
        QCOMPARE(c.undoStack->count(), 1);
    }

    void settersPushOnlyOnChange_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QVariant>("other");
        QTest::newRow("colour") << 0 << QVariant(QColor("blue"));
        QTest::newRow("line width") << 1 << QVariant(7);
        QTest::newRow("line style") << 2 << QVariant(1);
        QTest::newRow("font family") << 3 << QVariant(3);
        QTest::newRow("font size") << 4 << QVariant(30);
        QTest::newRow("text") << 5 << QVariant(QString("cell"));
    }

    void settersPushOnlyOnChange()
    {
        QFETCH(int, which);
        QFETCH(QVariant, other);
        ZeMeasureWidget c;
        layout(c, 1000, 800);
        c.createShape(SHAPE_TEXT);
        ZeShape* s = c.curShape;
        auto set = [&](const QVariant& v) {
            switch (which) {
            case 0: c.setColor(v.value<QColor>()); break;
            case 1: c.setLineWidth(v.toInt()); break;
            case 2: c.setLineStyle(eLineStyle(v.toInt())); break;
            case 3: c.setFontFamily(eFontType(v.toInt())); break;
            case 4: c.setFontSize(v.toInt()); break;
            case 5: c.setText(v.toString()); break;
            }
        };
        auto value = [&]() -> QVariant {
            switch (which) {
            case 0: return s->color;
            case 1: return s->lineWidth;
            case 2: return s->lineStyle;
            case 3: return s->fontFamily;
            case 4: return s->fontSize;
            default: return s->text;
            }
        };
        const QVariant start = value();
        QVERIFY(start != other);
        set(start);
        QCOMPARE(c.undoStack->count(), 1);
        set(other);
        QCOMPARE(c.undoStack->count(), 2);
        QCOMPARE(value(), other);
        set(start);
        QCOMPARE(c.undoStack->count(), 3);
        // No merging: two steps back, one value at a time.
        c.undoStack->undo();
        QCOMPARE(value(), other);
        c.undoStack->undo();
        QCOMPARE(value(), start);
    }

    void borderModeRoutesColourAndWidth()
    {
        ZeMeasureWidget c;
        layout(c, 1000, 800);
        c.createShape(SHAPE_LINE);
        ZeShape* line = c.curShape;
        c.borderMode = true;
        c.setColor(QColor("green"));
        c.setLineWidth(9);
        c.setLineStyle(LINE_DOT);
        QCOMPARE(c.border->color, QColor("green"));
        QCOMPARE(c.border->lineWidth, 9);
        QCOMPARE(line->color, QColor("red"));
        QCOMPARE(line->lineWidth, 2);
        QCOMPARE(line->lineStyle, int(LINE_DOT));
        QCOMPARE(c.undoStack->count(), 4);

        c.setBorderStyle(3);
        c.setBorderStyle(3);
        QCOMPARE(c.border->borderStyle, 3);
        QCOMPARE(c.undoStack->count(), 5);
        c.undo();
        QCOMPARE(c.border->borderStyle, 0);
    }

    void exifShapesLeaveOutPastesAndEndWithTheFrame()
    {
        ZeMeasureWidget c;
        layout(c, 1000, 800);
        QCOMPARE(c.getExifShapes(), QList<ZeShape*>{static_cast<ZeShape*>(c.border)});

        c.createShape(SHAPE_LINE);
        QImage img(40, 20, QImage::Format_RGB32);
        img.fill(Qt::green);
        QGuiApplication::clipboard()->setImage(img);
        QTest::keyClick(&c, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(c.shapes.size(), 2);
        QCOMPARE(c.shapes.last()->type, SHAPE_IMAGERECT);
        c.createShape(SHAPE_ARROW);
        const QList<ZeShape*> exif = c.getExifShapes();
        QCOMPARE(exif.size(), 3);
        QCOMPARE(exif.at(0)->type, SHAPE_LINE);
        QCOMPARE(exif.at(1)->type, SHAPE_ARROW);
        QCOMPARE(exif.at(2), static_cast<ZeShape*>(c.border));
    }

    void cropRectangles_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<bool>("command");
        QTest::addColumn<QRect>("emitted");
        QTest::newRow("whole picture") << QRectF(0, 0, 1000, 800) << false << QRect(0, 0, 1000, 800);
        QTest::newRow("odd width") << QRectF(10, 20, 101, 51) << true << QRect(10, 20, 100, 50);
        QTest::newRow("fractional edges") << QRectF(10.5, 20.2, 100, 50) << true
                                          << QRect(10, 20, 100, 50);
    }

    void cropRectangles()
    {
        QFETCH(QRectF, rect);
        QFETCH(bool, command);
        QFETCH(QRect, emitted);
        ZeMeasureWidget c;
        layout(c, 1000, 800);
        QSignalSpy crops(&c, &ZeMeasureWidget::roiCroped);
        c.setRoiRect(rect);
        QCOMPARE(crops.count(), 1);
        QCOMPARE(crops.at(0).at(0).toRect(), emitted);
        QCOMPARE(c.undoStack->count(), command ? 1 : 0);
    }

    void resetUndoesOrRemoves()
    {
        ZeMeasureWidget c;
        layout(c, 1001, 800);
        QSignalSpy crops(&c, &ZeMeasureWidget::roiCroped);
        QSignalSpy canUndo(&c, &ZeMeasureWidget::canUndoChanged);
        c.createShape(SHAPE_LINE);
        c.setRoiRect(QRectF(100, 50, 200, 200));
        ZeMeasureBuffer::instance().roi = crops.last().at(0).toRect(); // the page applies it
        c.reset(RESET_UNDO);
        // The first crop undone gives the whole picture, made even.
        QCOMPARE(crops.last().at(0).toRect(), QRect(0, 0, 1000, 800));
        QVERIFY(c.shapes.isEmpty());
        QCOMPARE(c.undoStack->count(), 0);
        QCOMPARE(canUndo.last().at(0).toBool(), false);

        c.createShape(SHAPE_LINE);
        c.setRoiRect(QRectF(100, 50, 200, 200));
        c.setBorderStyle(2);
        const int before = crops.count();
        c.reset(RESET_REMOVE);
        QCOMPARE(crops.count(), before);
        QVERIFY(c.shapes.isEmpty());
        QCOMPARE(c.border->borderStyle, 0);
        QCOMPARE(c.undoStack->count(), 0);
        QVERIFY(!c.undoStack->canRedo());
    }

    void modesMakeAndDropTheirObject()
    {
        ZeMeasureWidget c;
        layout(c, 1000, 800);
        QSignalSpy selected(&c, &ZeMeasureWidget::shapeSelected);
        c.setPening(true);
        ZePen* pen = c.penShape;
        QVERIFY(pen);
        c.setPening(true);
        QCOMPARE(c.penShape, pen);
        QCOMPARE(c.curShape, static_cast<ZeShape*>(pen));
        c.setPening(false);
        QVERIFY(!c.penShape);
        QVERIFY(!c.curShape);

        c.setCrop(true);
        QVERIFY(c.crop);
        QCOMPARE(c.curShape, static_cast<ZeShape*>(c.crop));
        const int emitted = selected.count();
        c.setCrop(false);
        QVERIFY(!c.crop);
        QVERIFY(!c.curShape);
        QCOMPARE(selected.count(), emitted);

        c.setSelection(true);
        QVERIFY(c.selection);
        c.setSelection(false);
        QVERIFY(!c.selection);
        QVERIFY(!c.curShape);
        c.update();
        grab(c); // painting with every mode off must not touch freed objects
    }

    // The "off" of a mode leaves a current shape that is not its object.
    void modeOffKeepsAnotherCurrentShape()
    {
        ZeMeasureWidget c;
        layout(c, 1000, 800);
        c.setSelection(true);
        c.createShape(SHAPE_LINE);
        ZeShape* line = c.curShape;
        c.setSelection(false);
        QCOMPARE(c.curShape, line);
        QVERIFY(line->selected);
    }

    // Handles follow the current shape even when the receiver of
    // shapeSelected changes the selection in turn.
    void receiverDeselectingLeavesNoHandles()
    {
        ZeMeasureWidget c;
        layout(c, 1000, 800);
        bool once = true;
        QObject::connect(&c, &ZeMeasureWidget::shapeSelected, &c, [&](ZeShape* s) {
            if (s && once) {
                once = false;
                c.clearFocus();
            }
        });
        c.createShape(SHAPE_LINE);
        QVERIFY(!c.curShape);
        QVERIFY(!c.shapes.first()->selected);
    }

    void guidesToggle()
    {
        ZeMeasureWidget c;
        layout(c, 1920, 1080);
        c.switchGuides();
        QVERIFY(c.guides);
        QVERIFY(c.guides->visible);
        c.switchGuides();
        QVERIFY(!c.guides->visible);
    }

    void editorCommitsOnceAndUndoTakesItBack()
    {
        ZeMeasureWidget c;
        c.resize(1000, 800);
        layout(c, 1000, 800);
        c.createShape(SHAPE_TEXT);
        auto* t = static_cast<ZeText*>(c.curShape);
        c.editText(true);
        QVERIFY(c.textEditPanel);
        QVERIFY(t->editing);
        c.textEditPanel->setPlainText("nucleus");
        QSignalSpy selected(&c, &ZeMeasureWidget::shapeSelected);
        c.clearFocus();
        QVERIFY(!c.textEditPanel);
        QVERIFY(!t->editing);
        QCOMPARE(t->text, QString("nucleus"));
        QCOMPARE(c.undoStack->count(), 2);
        QCOMPARE(selected.count(), 0);
        QVERIFY(!c.curShape);

        // Undo while editing a changed text stores it, then takes exactly it back.
        c.setCurShape(t);
        c.editText(true);
        c.textEditPanel->setPlainText("nucleus 2");
        c.undo();
        QCOMPARE(t->text, QString("nucleus"));
        QCOMPARE(c.undoStack->count(), 3);
        c.redo();
        QCOMPARE(t->text, QString("nucleus 2"));

        // Unchanged text: the undo takes back the command before.
        c.setCurShape(t);
        c.editText(true);
        c.undo();
        QCOMPARE(t->text, QString("nucleus"));
        QCOMPARE(c.undoStack->count(), 3);
    }

    void editorStaysOpenWithNothingToUndo()
    {
        ZeMeasureWidget c;
        layout(c, 1000, 800);
        c.createShape(SHAPE_TEXT);
        c.undoStack->clear();
        c.editText(true);
        c.undo();
        QVERIFY(c.textEditPanel);
        c.clearFocus();
    }

    void paintOrderStrokeUnderShapesFrameOnTop()
    {
        ZeMeasureWidget c;
        c.resize(200, 100);
        layout(c, 200, 100);
        c.setPening(true);
        c.penShape->appendPt(QPointF(0, 50));
        c.penShape->appendPt(QPointF(200, 50));
        c.penShape->color = Qt::green;
        c.penShape->lineWidth = 6;
        c.createShape(SHAPE_LINE); // red, horizontal through the centre
        c.clearFocus();
        c.border->color = Qt::blue;
        c.border->lineWidth = 10;
        c.border->setBorderStyle(1);
        const QImage img = grab(c);
        QCOMPARE(QColor(img.pixel(100, 49)), QColor(Qt::red)); // the line over the stroke
        QCOMPARE(QColor(img.pixel(100, 52)), QColor(Qt::green)); // the stroke beside it
        QCOMPARE(QColor(img.pixel(2, 50)), QColor(Qt::blue)); // the frame over both
    }

    // Over a picture laid out as the display view does it: the shapes land
    // on the picture's pixels, also after a crop re-centres it.
    void shapesLieOnThePicture()
    {
        PageStandIn page(true);
        page.resize(1061, 561 + page.bar->height());
        page.show();
        QImage img(1000, 500, QImage::Format_RGB888);
        img.fill(Qt::white);
        page.view->setImage(img);
        ZeMeasureWidget& c = *page.canvas;
        QCOMPARE(c.size(), QSize(1061, 561));
        QCOMPARE(c.scale, 1.0);
        QCOMPARE(c.offset, QPointF(30.5, 30.5));
        c.createShape(SHAPE_LINE); // (449,249)-(549,249)
        c.clearFocus();
        c.setLineWidth(3); // nothing current: no change
        QCOMPARE(c.shapes.first()->lineWidth, 2);
        auto pixelAt = [&](const QPointF& image) {
            const QImage shot = page.grab().toImage();
            // The pixel whose square holds the point (the offset is half a pixel).
            const QPoint w = c.mapTo(&page, QPoint(int(image.x() * c.scale + c.offset.x()),
                                                   int(image.y() * c.scale + c.offset.y())));
            return QColor(shot.pixel(w));
        };
        QCOMPARE(pixelAt(QPointF(499, 249)), QColor(Qt::red));
        QCOMPARE(pixelAt(QPointF(499, 255)), QColor(Qt::white));

        page.setCurCheckedAction(7);
        QVERIFY(c.crop);
        c.setRoiRect(QRectF(100, 50, 400, 300)); // as a double click applies it
        QVERIFY(!c.crop);
        QCOMPARE(ZeMeasureBuffer::instance().roi, QRect(100, 50, 400, 300));
        QCOMPARE(c.offset, QPointF(230.5, 80.5));
        QCOMPARE(pixelAt(QPointF(499, 249)), QColor(Qt::red));
        c.undo();
        QCOMPARE(ZeMeasureBuffer::instance().roi, QRect(0, 0, 1000, 500));
        QCOMPARE(c.offset, QPointF(30.5, 30.5));
    }

    void addExifShapesReplacesAndFrees()
    {
        CountedLine::alive = 0;
        {
            ZeMeasureWidget c;
            layout(c, 1000, 800);
            c.addShape(new CountedLine);
            c.addShape(new CountedLine);
            c.undo(); // one outside the list, held by the history
            QSignalSpy selected(&c, &ZeMeasureWidget::shapeSelected);
            auto* b = new ZeBorder;
            b->setBorderStyle(4);
            auto* restored = new CountedLine;
            c.addExifShapes({restored, b});
            QCOMPARE(selected.count(), 0);
            QCOMPARE(c.border, b);
            QCOMPARE(c.shapes, QList<ZeShape*>{restored});
            QVERIFY(!c.curShape);
            QCOMPARE(c.undoStack->count(), 0);
            QCOMPARE(CountedLine::alive, 1);
        }
        QCOMPARE(CountedLine::alive, 0);
    }

    // Shapes outside the list are freed once: removed, undone, discarded,
    // reset in every state, and on destruction.
    void shapesFreedExactlyOnce_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<int>("aliveBeforeEnd");
        // a = add, u = undo, r = redo, b = remove current, 1/2/0 = reset
        QTest::newRow("undone add") << "au" << 1;
        QTest::newRow("undone add, discarded") << "aua" << 1;
        QTest::newRow("removed") << "aab" << 2;
        QTest::newRow("removed, undone, redone") << "aburr" << 1;
        QTest::newRow("reset undo") << "aab1" << 0;
        QTest::newRow("reset remove") << "aabu2" << 0;
        QTest::newRow("reset keep") << "aab0" << 1;
        QTest::newRow("undone add, reset remove") << "aau2" << 0;
    }

    void shapesFreedExactlyOnce()
    {
        QFETCH(QString, steps);
        QFETCH(int, aliveBeforeEnd);
        CountedLine::alive = 0;
        {
            ZeMeasureWidget c;
            layout(c, 1000, 800);
            for (QChar ch : steps) {
                switch (ch.toLatin1()) {
                case 'a': c.addShape(new CountedLine); break;
                case 'u': c.undo(); break;
                case 'r': c.redo(); break;
                case 'b': c.removeShape(c.curShape ? c.curShape : c.shapes.value(0)); break;
                case '0': c.reset(RESET_DESELECT); break;
                case '1': c.reset(RESET_UNDO); break;
                case '2': c.reset(RESET_REMOVE); break;
                }
            }
            QCOMPARE(CountedLine::alive, aliveBeforeEnd);
        }
        QCOMPARE(CountedLine::alive, 0);
    }

    // The destructor runs while the page around it is half destroyed.
    void destructionTellsNobody()
    {
        auto* page = new PageStandIn;
        layout(*page->canvas, 1000, 800);
        page->canvas->createShape(SHAPE_LINE);
        QVERIFY(page->canvas->curShape);
        int during = 0;
        QObject::connect(page->canvas, &ZeMeasureWidget::shapeSelected, [&during] { ++during; });
        delete page;
        QCOMPARE(during, 0);
    }
};

QTEST_MAIN(TestCanvas)
#include "tst_canvas.moc"
