/*
 * Checks where a display view puts its picture, crop, rulers and caption by painting it into an
 * image and reading single pixels back. Most tests use a 1061 x 561 view: 1061 - 2 * 30.5 = 1000
 * and 561 - 2 * 30.5 = 500, so expected positions follow by plain arithmetic. A view built with a
 * canvas also writes its geometry into the ZeMeasureBuffer singleton, which outlives a test and is
 * therefore reset before each one.
 */
#include "zedisplayimageview.h"
#include "zefont.h"
#include "zeglobal.h"
#include "zemeasurebuffer.h"
#include "zemeasurewidget.h"

#include <QPainter>
#include <QtTest>

#include <cmath>

// Geometry, crop and rulers of the display view at scale factor 1, where the
// margin is 30.5 and the ruler band 15.25 pixels.

namespace {

// The image has the view's own size, so a pixel coordinate in a test is a view coordinate. What
// the view leaves unpainted keeps the background colour.
QImage render(ZeDisplayImageView& view, Qt::GlobalColor background = Qt::black)
{
    QImage out(view.size(), QImage::Format_RGB32);
    out.fill(background);
    QPainter p(&out);
    view.paint(p);
    return out;
}

// Puts values into the shared buffer that no picture here would produce: 11 x 13, factor 3.0 and a
// tiny roi. A test that finds them again knows nothing was written.
void resetContext()
{
    ZeMeasureBuffer& b = ZeMeasureBuffer::instance();
    b.imgWidth = 11;
    b.imgHeight = 13;
    b.setScreen2img(3.0);
    b.roi = QRect(1, 2, 3, 4);
}

} // namespace

class TestDisplayView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        g_windowRatio = 1.0f;
        ZeFont::instance().init();
    }

    void init() { resetContext(); }

    void fitAndCropAtScaleOne()
    {
        ZeDisplayImageView view(true);
        view.resize(1061, 561);
        QCOMPARE(view.margin(), 30.5);
        QImage picture(1000, 500, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        const QRect crop(QPoint(100, 50), QPoint(299, 149));
        QPainter(&picture).fillRect(crop, Qt::red);
        view.setImage(picture);
        QCOMPARE(view.scale(), 1.0);
        QCOMPARE(view.offset(), QPointF(30.5, 30.5));
        QCOMPARE(view.viewSize(), QSize(1000, 500));

        view.setRoiRect(crop);
        // The crop is centred but not zoomed: 30.5 + (1000 - 200) / 2 - 100 = 330.5 across and
        // 30.5 + (500 - 100) / 2 - 50 = 180.5 down. The offset is the place of the whole picture's
        // origin, so the crop itself starts at 430.5, 230.5.
        QCOMPARE(view.offset(), QPointF(330.5, 180.5));
        QCOMPARE(view.scale(), 1.0);
        QCOMPARE(view.viewSize(), QSize(1000, 500));
        ZeMeasureWidget* canvas = view.m_measureWidget;
        QCOMPARE(canvas->scale, 1.0);
        QCOMPARE(canvas->offset, QPointF(330.5, 180.5));
        QCOMPARE(canvas->viewSize, QSizeF(1000, 500));
        const ZeMeasureBuffer& b = ZeMeasureBuffer::instance();
        QCOMPARE(b.imgWidth, 1000);
        QCOMPARE(b.imgHeight, 500);
        QCOMPARE(b.screen2img, 1.0);
        QCOMPARE(b.roi, crop);

        // Only the crop is drawn, into (430.5, 230.5, 200, 100).
        view.m_rulerHidden = true;
        const QImage shot = render(view);
        // The samples avoid the pixels that the edges at 430.5, 630.5, 230.5 and 330.5 cut in
        // half, whose colour may be a blend.
        QCOMPARE(shot.pixelColor(432, 232), QColor(Qt::red));
        QCOMPARE(shot.pixelColor(629, 329), QColor(Qt::red));
        QCOMPARE(shot.pixelColor(428, 280), QColor(Qt::black));
        QCOMPARE(shot.pixelColor(632, 280), QColor(Qt::black));
        QCOMPARE(shot.pixelColor(530, 228), QColor(Qt::black));
        QCOMPARE(shot.pixelColor(100, 100), QColor(Qt::black));

        // A null rectangle returns to the whole picture.
        view.setRoiRect(QRect());
        QCOMPARE(view.offset(), QPointF(30.5, 30.5));
        QVERIFY(!ZeMeasureBuffer::instance().roi.isValid());
        QCOMPARE(render(view).pixelColor(100, 100), QColor(Qt::blue));
    }

    void noPictureOrNoCanvasLeavesTheContext()
    {
        ZeDisplayImageView empty(true);
        // 7.0 is a marker: without a picture, neither resizing, setInitSize() nor setRoiRect() may
        // touch the canvas.
        empty.m_measureWidget->scale = 7.0;
        empty.resize(1061, 561);
        empty.setInitSize();
        empty.setRoiRect(QRect(0, 0, 10, 10));
        QCOMPARE(empty.m_measureWidget->scale, 7.0);
        QCOMPARE(ZeMeasureBuffer::instance().imgWidth, 11);
        QCOMPARE(ZeMeasureBuffer::instance().roi, QRect(1, 2, 3, 4));

        ZeDisplayImageView second(false);
        // Built with false, the view has no canvas. Its own offset still follows the crop, but the
        // shared buffer must keep the values from resetContext().
        QVERIFY(!second.m_measureWidget);
        second.resize(1061, 561);
        QImage picture(1000, 500, QImage::Format_RGB32);
        picture.fill(Qt::green);
        second.setImage(picture);
        second.setRoiRect(QRect(100, 50, 200, 100));
        QCOMPARE(second.offset(), QPointF(330.5, 180.5));
        const ZeMeasureBuffer& b = ZeMeasureBuffer::instance();
        QCOMPARE(b.imgWidth, 11);
        QCOMPARE(b.imgHeight, 13);
        QCOMPARE(b.screen2img, 3.0);
        QCOMPARE(b.roi, QRect(1, 2, 3, 4));
    }

    void rulerTicks_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<double>("scale");
        QTest::newRow("scale 1") << QSize(1000, 500) << 1.0;
        QTest::newRow("scale 0.5") << QSize(2000, 1000) << 0.5;
        QTest::newRow("scale 2") << QSize(500, 250) << 2.0;
    }

    void rulerTicks()
    {
        QFETCH(QSize, picture);
        QFETCH(double, scale);
        ZeDisplayImageView view(true);
        view.resize(1061, 561);
        QImage img(picture, QImage::Format_RGB32);
        img.fill(Qt::black);
        view.setImage(img);
        QCOMPARE(view.scale(), scale);

        // Ticks are 10 picture pixels apart, which is 5, 10 or 20 view pixels at scales 0.5, 1 and
        // 2. The last tick is the final one before the view ends: one more step would reach or
        // pass 1061.
        const QVector<double> top = ZeDisplayImageView::rulerTicks(15.25, 1061, view.scale());
        QCOMPARE(top.first(), 15.25);
        QCOMPARE(top[1] - top[0], 10 * scale);
        QVERIFY(top.last() < 1061 && top.last() + 10 * scale >= 1061);

        // Long ticks reach the top edge, short ones half the band.
        const QImage shot = render(view);
        const QColor band("#a6a6a6");
        QCOMPARE(shot.pixelColor(7, 5), band);
        QCOMPARE(shot.pixelColor(5, 7), band);
        // Index 5 is a long tick and index 6 a short one. At scale 1 they stand at 65.25 and
        // 75.25, so columns 65 and 75 are read; the short one misses row 2 but crosses row 12.
        const int longX = int(std::floor(top[5]));
        const int shortX = int(std::floor(top[6]));
        QVERIFY(shot.pixelColor(longX, 2).lightness() > band.lightness());
        QCOMPARE(shot.pixelColor(shortX, 2), band);
        QVERIFY(shot.pixelColor(shortX, 12).lightness() > band.lightness());
        // The band ends at 15.25: row 16 is below it.
        QCOMPARE(shot.pixelColor(500, 16), QColor(Qt::black));
    }

    void rulersNeverLoop()
    {
        // A zero, negative or NaN step would never reach the end. The step from 1e-12 is positive
        // but would give about 10^14 ticks, so it must yield an empty list as well.
        QVERIFY(ZeDisplayImageView::rulerTicks(15.25, 1000, 0.0).isEmpty());
        QVERIFY(ZeDisplayImageView::rulerTicks(15.25, 1000, -1.0).isEmpty());
        QVERIFY(ZeDisplayImageView::rulerTicks(15.25, 1000, std::nan("")).isEmpty());
        QVERIFY(ZeDisplayImageView::rulerTicks(15.25, 1000, 1e-12).isEmpty());
        QVERIFY(ZeDisplayImageView::rulerTicks(15.25, 10, 1.0).isEmpty());

        // A view smaller than its margins draws no rulers at all.
        ZeDisplayImageView view(true);
        view.resize(40, 40);
        QImage img(100, 100, QImage::Format_RGB32);
        img.fill(Qt::black);
        view.setImage(img);
        const QImage shot = render(view);
        QCOMPARE(shot.pixelColor(5, 5), QColor(Qt::black));
    }

    // Live frames: the fast path shows each new frame of the same size, and
    // a frame of another size lays the view out again.
    void liveFramesReplaceThePicture()
    {
        ZeDisplayImageView view(true);
        view.resize(1061, 561);
        view.m_rulerHidden = true;
        view.setFastScaling(true);
        // Three bytes a pixel make rows of 3000 bytes, a multiple of four, so QImage adds no
        // padding. The call below passes a bare pointer, width and height, without a row length.
        QImage red(1000, 500, QImage::Format_RGB888);
        red.fill(Qt::red);
        QImage blue = red.copy();
        blue.fill(Qt::blue);
        view.setImage(red.bits(), 1000, 500);
        QCOMPARE(render(view).pixelColor(500, 250), QColor(Qt::red));
        view.setImage(blue.bits(), 1000, 500);
        QCOMPARE(view.image().pixelColor(10, 10), QColor(Qt::blue));
        QCOMPARE(render(view).pixelColor(500, 250), QColor(Qt::blue));
        QCOMPARE(render(view).pixelColor(31, 31), QColor(Qt::blue));
        QCOMPARE(render(view).pixelColor(1029, 529), QColor(Qt::blue));
        QCOMPARE(render(view).pixelColor(29, 29), QColor(Qt::black));

        QImage small(500, 125, QImage::Format_RGB888);
        small.fill(Qt::green);
        view.setImage(small.bits(), 500, 125);
        // The width limits the fit: 1000 / 500 = 2 against 500 / 125 = 4. The picture is then 250
        // high, so its top lies at 30.5 + (500 - 250) / 2 = 155.5.
        QCOMPARE(view.scale(), 2.0);
        QCOMPARE(view.offset(), QPointF(30.5, 155.5));
        QCOMPARE(render(view).pixelColor(530, 280), QColor(Qt::green));

        // A still picture is drawn smoothly, the same place.
        view.setFastScaling(false);
        QCOMPARE(render(view).pixelColor(530, 280), QColor(Qt::green));

        // Large frames stay in 24 bits and are scaled here.
        view.setFastScaling(true);
        QImage big(2400, 1200, QImage::Format_RGB888);
        big.fill(Qt::yellow);
        view.setImage(big.bits(), 2400, 1200);
        // The same buffer is refilled and passed again at the same size, so anything kept from the
        // yellow frame would show in the samples below.
        big.fill(Qt::magenta);
        QPainter(&big).fillRect(0, 0, 1200, 1200, Qt::cyan);
        view.setImage(big.bits(), 2400, 1200);
        QCOMPARE(view.image().format(), QImage::Format_RGB888);
        const QImage shot = render(view);
        QCOMPARE(shot.pixelColor(300, 280), QColor(Qt::cyan));
        QCOMPARE(shot.pixelColor(800, 280), QColor(Qt::magenta));
        QCOMPARE(shot.pixelColor(1029, 529), QColor(Qt::magenta));
        QCOMPARE(shot.pixelColor(29, 280), QColor(Qt::black));
    }

    void captionUnderTheWholePicture()
    {
        ZeDisplayImageView view(false);
        view.resize(1061, 561);
        view.m_rulerHidden = true;
        QImage img(1000, 400, QImage::Format_RGB32);
        img.fill(Qt::white);
        view.setImage(img);
        view.m_caption = "Onion cells";
        // Picture and background are both white here, so a dark pixel can only come from the
        // caption. The picture ends at 80.5 + 400 = 480.5 and the band at 520.5; the counts leave
        // out the rows these edges cut.
        const QImage shot = render(view, Qt::white);
        // The caption band starts right under the picture (y = 80.5 + 400),
        // 40 pixels high; nothing is written below it.
        auto darkIn = [&](int y0, int y1) {
            int dark = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = 400; x < 660; ++x)
                    dark += shot.pixelColor(x, y).lightness() < 100 ? 1 : 0;
            return dark;
        };
        QVERIFY(darkIn(481, 520) > 20);
        QCOMPARE(darkIn(522, 561), 0);
        QCOMPARE(darkIn(100, 470), 0);
    }
};

QTEST_MAIN(TestDisplayView)
#include "tst_displayview.moc"
