/*
 * Checks how an image view scales and places its picture, and how it takes in pictures, files and
 * raw camera frames. Probe exposes the protected scale, offset and view size and counts the runs
 * of setInitSize(), the step that computes them. Most tests give the view a size, hand it a
 * picture through one of the setImage() overloads, then read that state or grab the painted
 * widget. Frames come from makeFrame() and are verified by checkFrame(), which share one byte
 * formula and so need the same seed.
 */
#include "zeimageview.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <vector>

// Reads the geometry that subclasses see.
class Probe : public ZeImageView
{
public:
    explicit Probe(bool fit) : ZeImageView(fit) {}
    double scale() const { return m_scale; }
    QPointF offset() const { return m_offset; }
    QSize viewSize() const { return m_viewSize; }
    // Stores the value without recomputing anything, so it has to be called before the picture is
    // set or the view is resized.
    void setMargin(double m) { m_margin = m; }
    int geometrySteps = 0;
    // Overrides the virtual layout step so that calls made from inside the base class are counted
    // too. Forwarding to the base keeps the real geometry.
    void setInitSize() override
    {
        ++geometrySteps;
        ZeImageView::setInitSize();
    }
};

// An absolute tolerance, wide enough for expected offsets that are written with four decimals.
static bool near(double a, double b) { return qAbs(a - b) < 1e-3; }

// A camera frame: rows padded to four bytes, padding filled with junk so a
// copy that mistakes the layout shows up.
static std::vector<uchar> makeFrame(int w, int h, int seed)
{
    // Rounds the row's bits up to whole 32-bit words. For w = 3, 72 bits give (72 + 31) / 32 = 3
    // words, or 12 bytes, of which 9 hold pixels and 3 are padding.
    const int stride = ((w * 24 + 31) / 32) * 4;
    std::vector<uchar> buf(size_t(stride) * h, 0xEE);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w * 3; ++x)
            buf[size_t(y) * stride + x] = uchar(seed + y * 31 + x * 7);
    return buf;
}

// Recomputes each byte from the seed and reads rows through constScanLine(), so the image's own
// row padding does not matter. A failed QCOMPARE returns from this helper alone: the test is
// marked as failed, but its caller carries on.
static void checkFrame(const QImage& img, const std::vector<uchar>& buf, int w, int h, int seed)
{
    QCOMPARE(img.format(), QImage::Format_RGB888);
    QCOMPARE(img.size(), QSize(w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w * 3; ++x)
            QCOMPARE(int(img.constScanLine(y)[x]), int(uchar(seed + y * 31 + x * 7)));
    Q_UNUSED(buf)
}

class TestImageView : public QObject
{
    Q_OBJECT
private slots:
    void geometry_data()
    {
        QTest::addColumn<bool>("fit");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("view");
        QTest::addColumn<double>("margin");
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<QSize>("viewSize");
        QTest::addColumn<double>("scale");
        // Fit takes the smaller ratio: min(1000 / 400, 500 / 300) = 1.6667. The drawn width 666.67
        // is cut to 666, while the offset uses the uncut value: (1000 - 666.67) / 2 = 166.67 view
        // pixels.
        QTest::newRow("fit, wider view") << true << QSize(400, 300) << QSize(1000, 500) << 0.0
                                         << QPointF(166.6667, 0) << QSize(666, 500) << 1.6667;
        // Crop takes the larger ratio, 2.5, and its offset and view size are in picture pixels:
        // 1000 / 2.5 = 400 by 500 / 2.5 = 200 are visible, starting at y = (300 - 200) / 2 = 50.
        QTest::newRow("crop, wider view") << false << QSize(400, 300) << QSize(1000, 500) << 0.0
                                          << QPointF(0, 50) << QSize(400, 200) << 2.5;
        QTest::newRow("fit, taller view") << true << QSize(400, 300) << QSize(500, 1000) << 0.0
                                          << QPointF(0, 312.5) << QSize(500, 375) << 1.25;
        // Here the height decides: 1000 / 300 = 3.3333, so 500 / 3.3333 = 150 picture columns are
        // visible, starting at (400 - 150) / 2 = 125.
        QTest::newRow("crop, taller view") << false << QSize(400, 300) << QSize(500, 1000) << 0.0
                                           << QPointF(125, 0) << QSize(150, 300) << 3.3333;
        // The margin comes off both sides: 860 - 60 = 800 and 660 - 60 = 600, exactly twice the
        // picture, so the offset is the margin itself.
        QTest::newRow("fit, same aspect, margin") << true << QSize(400, 300) << QSize(860, 660)
                                                  << 30.0 << QPointF(30, 30) << QSize(800, 600)
                                                  << 2.0;
        QTest::newRow("crop, same aspect, margin") << false << QSize(400, 300) << QSize(860, 660)
                                                   << 30.0 << QPointF(0, 0) << QSize(400, 300)
                                                   << 2.0;
        // The usable area is 940 x 440, so the scale is 440 / 300 = 1.4667 and the width 586.67 is
        // cut to 586. The offset is still centred in the full view: (1000 - 586.67) / 2 = 206.67.
        QTest::newRow("fit, margin 30") << true << QSize(400, 300) << QSize(1000, 500) << 30.0
                                        << QPointF(206.6667, 30) << QSize(586, 440) << 1.4667;
        // The scale is 940 / 400 = 2.35. Of the picture's height 440 / 2.35 = 187.23 is visible,
        // cut to 187, and the offset is (300 - 187.23) / 2 = 56.383.
        QTest::newRow("crop, margin 30") << false << QSize(400, 300) << QSize(1000, 500) << 30.0
                                         << QPointF(0, 56.3830) << QSize(400, 187) << 2.35;
    }

    void geometry()
    {
        QFETCH(bool, fit);
        QFETCH(QSize, picture);
        QFETCH(QSize, view);
        QFETCH(double, margin);
        QFETCH(QPointF, offset);
        QFETCH(QSize, viewSize);
        QFETCH(double, scale);
        Probe v(fit);
        v.setMargin(margin);
        v.resize(view);
        QImage img(picture, QImage::Format_RGB32);
        img.fill(Qt::red);
        v.setImage(img);
        QVERIFY2(near(v.offset().x(), offset.x()) && near(v.offset().y(), offset.y()),
                 qPrintable(QString("%1,%2").arg(v.offset().x()).arg(v.offset().y())));
        QCOMPARE(v.viewSize(), viewSize);
        QVERIFY2(qAbs(v.scale() - scale) < 1e-4, qPrintable(QString::number(v.scale())));
        // Crop offsets count picture pixels, so comparing them with a margin in view pixels makes
        // sense for fit mode alone.
        if (fit) {
            // Never closer to an edge than the margin.
            QVERIFY(v.offset().x() >= margin - 1e-9 && v.offset().y() >= margin - 1e-9);
            QVERIFY(v.offset().x() + v.viewSize().width() <= view.width() - margin + 1e-9);
            QVERIFY(v.offset().y() + v.viewSize().height() <= view.height() - margin + 1e-9);
        }
    }

    void resizeRecomputesOnlyWithAPicture()
    {
        Probe v(true);
        v.resize(300, 300);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        // Showing the widget has delivered a resize event by now. Without a picture it must not
        // run the layout step, so the start values checked next are still in place.
        QCOMPARE(v.geometrySteps, 0);
        QCOMPARE(v.viewSize(), QSize(-1, -1));
        QCOMPARE(v.scale(), 1.0);
        QImage img(100, 50, QImage::Format_RGB32);
        img.fill(Qt::blue);
        v.setImage(img);
        // The scale is min(300 / 100, 300 / 50) = 3, which gives 300 x 150. Doubling the view
        // below doubles both the size and the scale.
        QCOMPARE(v.viewSize(), QSize(300, 150));
        v.resize(600, 600);
        QCOMPARE(v.viewSize(), QSize(600, 300));
        QCOMPARE(v.scale(), 6.0);
    }

    void nullPictureKeepsGeometry()
    {
        Probe v(false);
        v.resize(1000, 500);
        QImage img(400, 300, QImage::Format_RGB32);
        img.fill(Qt::green);
        v.setImage(img);
        // Taken after the valid picture, so the comparison shows that the null one added no layout
        // step.
        const int steps = v.geometrySteps;
        QImage none;
        v.setImage(none);
        QVERIFY(v.image().isNull());
        QCOMPARE(v.geometrySteps, steps);
        QCOMPARE(v.offset(), QPointF(0, 50));
        QCOMPARE(v.viewSize(), QSize(400, 200));
        QCOMPARE(v.scale(), 2.5);
        // A file that cannot be read behaves the same.
        v.setImage(img);
        v.setImage(QString("/nonexistent/picture.png"));
        QVERIFY(v.image().isNull());
        QCOMPARE(v.scale(), 2.5);
        // And a null picture is not drawn: the grab shows no green.
        const QImage shot = v.grab().toImage();
        // The centre of the view, which the cropped green picture would cover if it were still
        // painted.
        QVERIFY(QColor(shot.pixel(500, 250)) != QColor(Qt::green));
    }

    // A picture file declaring more pixels than any camera gives is refused
    // before it is decoded (a few kilobytes on disk could ask for gigabytes).
    void aHugePictureIsNotDecoded()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("huge.png");
        // One bit per pixel keeps this image near 12.5 MB in memory although it declares about 100
        // million pixels.
        QImage mono(10001, 10001, QImage::Format_Mono);
        mono.fill(0);
        QVERIFY(mono.save(path, "PNG"));
        Probe v(false);
        v.resize(1000, 500);
        // Has to be registered before the call that logs. The test also fails if the warning never
        // appears, so this checks the refusal as well as keeping the log quiet.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Picture too large"));
        v.setImage(path);
        QVERIFY(v.image().isNull());
    }

    void tooSmallForItsMarginKeepsAUsableScale_data()
    {
        QTest::addColumn<QSize>("small");
        // Two margins of 30 leave 50 - 60 = -10 in both directions. The next row leaves a width of
        // exactly 0, and the last one a height of -60.
        QTest::newRow("smaller than margins") << QSize(50, 50);
        QTest::newRow("exactly the margins") << QSize(60, 200);
        QTest::newRow("no height") << QSize(400, 0);
    }

    void tooSmallForItsMarginKeepsAUsableScale()
    {
        QFETCH(QSize, small);
        for (bool fit : {true, false}) {
            Probe v(fit);
            v.setMargin(30);
            v.resize(small);
            v.show();
            QImage img(400, 300, QImage::Format_RGB32);
            img.fill(Qt::red);
            v.setImage(img);
            // Never laid out at a usable size: the start values stay.
            QCOMPARE(v.scale(), 1.0);
            QCOMPARE(v.viewSize(), QSize(-1, -1));
            v.grab();  // painting without geometry must not draw garbage or crash
            // Less the margins this is 400 x 300, the picture's own size, so both modes get a real
            // layout at scale 1.
            v.resize(460, 360);
            const double good = v.scale();
            QVERIFY(good > 0);
            v.resize(small);
            // Shrinking below the margins keeps the last good geometry. A zero or negative scale
            // would break code that divides by it.
            QCOMPARE(v.scale(), good);
            QVERIFY(v.viewSize().width() > 0 && v.viewSize().height() > 0);
        }
    }

    void paintsLetterboxAndPicture()
    {
        ZeImageView v(true);
        v.resize(200, 100);
        QImage img(50, 50, QImage::Format_RGB32);
        img.fill(Qt::red);
        // Scale 2 gives a 100 x 100 square from x = 50 to 150, so x = 20 and x = 180 fall in the
        // side bands.
        v.setImage(img);
        const QImage shot = v.grab().toImage();
        QCOMPARE(QColor(shot.pixel(100, 50)), QColor(Qt::red));
        QVERIFY(QColor(shot.pixel(20, 50)) != QColor(Qt::red));
        QVERIFY(QColor(shot.pixel(180, 50)) != QColor(Qt::red));

        ZeImageView crop(false);
        crop.resize(200, 100);
        // Crop uses scale 4, so the picture spans the full width and is cut in height; pixels near
        // two opposite corners must therefore be red.
        crop.setImage(img);
        const QImage full = crop.grab().toImage();
        QCOMPARE(QColor(full.pixel(2, 2)), QColor(Qt::red));
        QCOMPARE(QColor(full.pixel(197, 97)), QColor(Qt::red));
    }

    void framesWithPaddedRows_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::newRow("3 x 2, 3 bytes of padding") << 3 << 2;
        QTest::newRow("5 x 3, 1 byte of padding") << 5 << 3;
        QTest::newRow("4 x 4, no padding") << 4 << 4;
        QTest::newRow("1 x 1") << 1 << 1;
    }

    void framesWithPaddedRows()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        Probe v(true);
        v.resize(320, 240);
        std::vector<uchar> f1 = makeFrame(w, h, 1);
        v.setImage(f1.data(), w, h);
        checkFrame(v.image(), f1, w, h, 1);
        QCOMPARE(v.geometrySteps, 1);
        // The next frame of the same size reuses the picture.
        std::vector<uchar> f2 = makeFrame(w, h, 90);
        v.setImage(f2.data(), w, h);
        checkFrame(v.image(), f2, w, h, 90);
        // Still 1: a frame of unchanged size replaces the pixels without another layout step.
        QCOMPARE(v.geometrySteps, 1);
    }

    void frameOfAnotherSizeRemakesThePicture_data()
    {
        QTest::addColumn<QSize>("first");
        QTest::addColumn<QSize>("second");
        QTest::newRow("larger") << QSize(3, 2) << QSize(64, 48);
        QTest::newRow("smaller") << QSize(64, 48) << QSize(3, 2);
        // Both shapes hold 24 pixels, so comparing the pixel count alone would miss the change and
        // leave the rows wrongly split.
        QTest::newRow("same bytes, other shape") << QSize(4, 6) << QSize(6, 4);
    }

    void frameOfAnotherSizeRemakesThePicture()
    {
        QFETCH(QSize, first);
        QFETCH(QSize, second);
        Probe v(true);
        v.resize(640, 480);
        std::vector<uchar> a = makeFrame(first.width(), first.height(), 3);
        v.setImage(a.data(), first.width(), first.height());
        std::vector<uchar> b = makeFrame(second.width(), second.height(), 5);
        v.setImage(b.data(), second.width(), second.height());
        checkFrame(v.image(), b, second.width(), second.height(), 5);
        // The geometry follows the new picture.
        QCOMPARE(v.geometrySteps, 2);
        QCOMPARE(v.scale(), qMin(640.0 / second.width(), 480.0 / second.height()));
    }

    void frameAfterAStoredPicture()
    {
        Probe v(true);
        v.resize(100, 100);
        // A 32-bit picture as large in bytes as the frame would need, and one of
        // the frame's own format and size held by the caller.
        QImage stored(8, 8, QImage::Format_ARGB32);
        stored.fill(Qt::yellow);
        v.setImage(stored);
        std::vector<uchar> f = makeFrame(7, 3, 11);
        v.setImage(f.data(), 7, 3);
        checkFrame(v.image(), f, 7, 3, 11);
        QCOMPARE(stored.pixel(0, 0), QColor(Qt::yellow).rgba());

        // Matches the coming frame in format and size, the case in which the view could write into
        // its current picture. QImage copies share pixels until one of them detaches, so that
        // write must not reach this one.
        QImage mine(7, 3, QImage::Format_RGB888);
        mine.fill(Qt::black);
        v.setImage(mine);
        std::vector<uchar> g = makeFrame(7, 3, 12);
        v.setImage(g.data(), 7, 3);
        checkFrame(v.image(), g, 7, 3, 12);
        // The caller's picture is not written through the shared data.
        QCOMPARE(mine.pixel(3, 1), QColor(Qt::black).rgb());
    }

    void badFramesAreDropped()
    {
        Probe v(true);
        v.resize(100, 100);
        std::vector<uchar> f = makeFrame(3, 2, 1);
        v.setImage(nullptr, 3, 2);
        v.setImage(f.data(), 0, 2);
        v.setImage(f.data(), 3, -1);
        // A null buffer, a zero width and a negative height are each ignored before a picture is
        // made or a layout step runs.
        QVERIFY(v.image().isNull());
        QCOMPARE(v.geometrySteps, 0);
    }
};

QTEST_MAIN(TestImageView)
#include "tst_imageview.moc"
