/*
 * Clicks through the measurement panel on a frozen gray frame and checks the shape, border or
 * comparison view that results. Page sets up a display widget in snapshot state; the tests open
 * tools by emitting the bar's signal, then work the panel's own swatches, buttons, sliders and
 * thumbnails. Results are read back from the canvas, the panel and the burned picture. Sample
 * files live in a folder beside the test program, which is removed after each test.
 */
#include "zedisplayimageview.h"
#include "zedisplaywidget.h"
#include "zeborder.h"
#include "zeexifmanager.h"
#include "zefont.h"
#include "zeglobal.h"
#include "zemaploader.h"
#include "zemeasurebar.h"
#include "zemeasurepanel.h"
#include "zemeasurepickers.h"
#include "zemeasurestyle.h"
#include "zemeasurewidget.h"
#include "zepanelwidget.h"
#include "zethumbimage.h"

#include "livetest.h"

#include <QButtonGroup>
#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QSlider>
#include <QtTest>

// The measurement panel worked by hand on a frozen frame of the display
// page: what each choice does to the drawing.

namespace {

ZeThumbImage* item(ZeTable* table, int i)
{
    // Null comes back for a missing table and also for a cell that holds some other kind of
    // widget.
    return table ? qobject_cast<ZeThumbImage*>(table->widgetAt(i)) : nullptr;
}

// A drag of the slider through the given positions, as the mouse makes it.
void drag(QSlider* slider, std::initializer_list<int> positions)
{
    // While the slider is down, Qt emits sliderMoved for each changed position, and letting go
    // emits sliderReleased. Calling setValue instead would skip both signals.
    slider->setSliderDown(true);
    for (int p : positions)
        slider->setSliderPosition(p);
    slider->setSliderDown(false);
}

int pixelsLike(const QImage& img, const QColor& c)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor p = img.pixelColor(x, y);
            // The limit is strict and applies to each channel: for blue (0, 0, 255) a pixel of
            // (39, 39, 216) counts, while (40, 0, 255) does not.
            n += qAbs(p.red() - c.red()) < 40 && qAbs(p.green() - c.green()) < 40
                && qAbs(p.blue() - c.blue()) < 40;
        }
    return n;
}

class Page
{
public:
    Page() : w(true)
    {
        w.resize(1600, 900);
        w.show();
        w.enableUI(true);
        const QImage f = cameraFrame(640, 360, Qt::gray);
        // The frame has to be presented before the snapshot starts, since a frozen page holds back
        // new frames.
        w.present(const_cast<uchar*>(f.constBits()), f.width(), f.height());
        w.doSnap(true);
    }
    ZeMeasureWidget* canvas() { return w.m_view->m_measureWidget; }
    ZeMeasurePanel* panel() { return w.m_panelWidget->m_measurePanel; }
    // An act of -1 with toggle set leaves the open tool, as when its button is unchecked.
    void bar(int act, bool toggle) { emit w.m_measureBar->barActionClicked(act, toggle); }
    ZeDisplayWidget w;
};

} // namespace

class TestDisplayMeasure : public QObject
{
    Q_OBJECT
    QString m_samples;

private slots:
    void initTestCase()
    {
        // The ratio, the font and the texts are global, so they are set once, before the first
        // page is built.
        g_windowRatio = 1.0f;
        ZeFont::instance().init();
        ZeMapLoader::instance().loadXML(ZE_SOURCE_DIR "/i18n/en.xml", false);
        m_samples = QCoreApplication::applicationDirPath() + "/sample";
    }
    void cleanup()
    {
        dropModalWatchers();
        QDir(m_samples).removeRecursively();
    }

    // Green, dashed, width 8, then the star: the new shape takes the panel's style.
    void starTakesThePanelStyle()
    {
        Page page;
        QVERIFY(page.w.isSnapshot());
        page.bar(ACTION_SHAPE, true);
        ZeMeasurePanel* panel = page.panel();
        QCOMPARE(panel->curFlexPanel, FLEX_SHAPE);
        QTest::mouseClick(panel->colorWidget->swatches.at(1), Qt::LeftButton);
        QTest::mouseClick(panel->lineStyleWidget->buttonGroup->button(1), Qt::LeftButton);
        // The width is the slider position divided by ten with the rest cut off, so ending at 85
        // gives 8.
        drag(panel->lineWidthWidget->widthSlider, {60, 85});

        QTest::mouseClick(item(panel->shapeWidget(), 5), Qt::LeftButton);
        // The click on the thumbnail has already created the star and made it current, so the
        // style must be chosen before that click for this test to mean anything.
        ZeShape* star = page.canvas()->curShape;
        QVERIFY(star);
        QCOMPARE(int(star->type), int(SHAPE_STAR));
        QCOMPARE(star->color, QColor("green"));
        QCOMPARE(int(star->lineStyle), 1);
        QCOMPARE(star->lineWidth, 8);
    }

    // Frame 9 in blue: the band is burned into the picture; the picker shows
    // the frame's pattern when the tool opens again.
    void frameNineIsDrawnAndShownAgain()
    {
        Page page;
        ZeMeasurePanel* panel = page.panel();
        page.bar(ACTION_BORDER, true);
        QCOMPARE(panel->curFlexPanel, FLEX_BORDER);
        ZeBorderWidget* picker = panel->borderWidget();
        QTest::mouseClick(item(picker, 9), Qt::LeftButton);
        QTest::mouseClick(panel->colorWidget->swatches.at(2), Qt::LeftButton);
        ZeBorder* border = page.canvas()->border;
        QCOMPARE(border->borderStyle, int(BorderDiagCross));
        QCOMPARE(border->color, QColor("blue"));

        QImage picture = page.w.m_view->image().convertToFormat(QImage::Format_RGB32);
        // The border is kept apart from the view's image, so there is no blue until burn draws the
        // shapes from getExifShapes into this converted picture.
        QCOMPARE(pixelsLike(picture, Qt::blue), 0);
        QVERIFY(ZeExifManager::instance().burn(picture, page.canvas()->getExifShapes()));
        QVERIFY(pixelsLike(picture, Qt::blue) > 100);
        // The centre of the 640 x 360 frame must keep its gray: the band belongs at the edges.
        QCOMPARE(picture.pixelColor(320, 180), QColor(Qt::gray));

        page.bar(-1, true);
        // The style changes while the tool is closed, so thumbnail 3 can be the chosen one only if
        // reopening reads the border again.
        border->setBorderStyle(BorderDense3);
        page.bar(ACTION_BORDER, true);
        QCOMPARE(picker->curItem, item(picker, 3));
        QVERIFY(!item(picker, 9)->selected);
    }

    // A drag on the width of a selected line leaves it at the final position.
    void widthDragOnASelectedLine()
    {
        Page page;
        page.bar(ACTION_LINE, false);
        ZeShape* line = page.canvas()->curShape;
        QVERIFY(line);
        QSlider* slider = page.panel()->lineWidthWidget->widthSlider;
        QVERIFY(!page.panel()->lineWidthWidget->isHidden());
        // The drag passes 70 and ends at 155, so the line must end at 15, not stay at 7; the edit
        // field has to follow too.
        drag(slider, {70, 155});
        QCOMPARE(line->lineWidth, 15);
        QCOMPARE(line->lineWidth, slider->sliderPosition() / 10);
        QCOMPARE(page.panel()->lineWidthWidget->widthEdit->text(), QString("15"));
    }

    // A sample chosen in Compare shows beside the frozen frame; leaving the
    // tool drops the picker's choice with the view.
    void sampleShowsBesideTheFrame()
    {
        // The sample is written before the page is built, so the picker finds it whenever it reads
        // the folder.
        QVERIFY(QDir().mkpath(m_samples));
        QImage onion(300, 200, QImage::Format_RGB32);
        onion.fill(Qt::magenta);
        QVERIFY(onion.save(m_samples + "/03_onion_cells.png"));

        Page page;
        page.bar(ACTION_COMPARE, true);
        ZeCompareWidget* picker = page.panel()->compareWidget();
        QCOMPARE(picker->sampleList.size(), 1);
        QTest::mouseClick(item(picker->sampleTable, 0), Qt::LeftButton);
        QVERIFY(page.w.m_compareView);
        // The caption comes from the file name: 03_onion_cells.png loses its number and suffix,
        // and the underscore between the words becomes a space.
        QCOMPARE(page.w.m_compareView->m_caption, QString("onion cells"));
        QCOMPARE(page.w.m_compareView->image().size(), onion.size());
        QCOMPARE(page.w.m_compareView->image().pixelColor(10, 10), QColor(Qt::magenta));
        QVERIFY(item(picker->sampleTable, 0)->selected);

        page.bar(-1, true);
        QVERIFY(!page.w.m_compareView);
        QVERIFY(!picker->curItem);
        QVERIFY(!item(picker->sampleTable, 0)->selected);
    }
};

QTEST_MAIN(TestDisplayMeasure)
#include "tst_displaymeasure.moc"
