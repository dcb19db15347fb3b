/*
 * Checks the shapes laid over a picture: sticker, border, pasted picture, guides, crop and
 * selection. A test puts the shared measuring context into a known state, builds a shape, drives
 * it through its points, resizing or hit tests, then compares points or reads pixels. The context
 * matters because start geometry, limits and screen scale come from it; init() restores the
 * defaults, and tests needing another picture size, scale or crop call resetContext again.
 * Painting goes through paintOn into an off-screen image, where pixel and picture coordinates
 * agree as long as the view scale is 1.
 */
#include "measuretest.h"
#include "zeborder.h"
#include "zecrop.h"
#include "zeguides.h"
#include "zeimagerect.h"
#include "zeselection.h"
#include "zesticker.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

using namespace MeasureTest;

namespace {
// The width and height are image pixels and do not grow with viewScale, so at scale 4 a 200 x 150
// image shows only 50 x 37.5 picture units. viewScale affects the painter alone; the scale a shape
// uses for its line widths is set separately through resetContext.
QImage paintOn(ZeShape& s, int w, int h, const QColor& bg = Qt::black, double viewScale = 1.0, bool aa = true)
{
    QImage img = blank(w, h, bg);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, aa);
    p.scale(viewScale, viewScale);
    s.paintShape(p);
    return img;
}

// Compares raw pixel values with no tolerance, so even a faint antialiased trace counts. The area
// must lie inside the image.
int countNot(const QImage& img, const QRect& area, QRgb bg)
{
    int n = 0;
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence <=.
    // QRect(0, 0, 60, 60) covers 0 to 59.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (img.pixel(x, y) != bg)
                ++n;
    return n;
}

// Gives the eight points in handle order: corners clockwise from top left, then the middles of the
// left, top, right and bottom edges. For (10, 10, 40, 30) the middles are (10,20), (25,10),
// (40,20) and (25,30).
QList<QPointF> rectPts(double x1, double y1, double x2, double y2)
{
    const double mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
    return {QPointF(x1, y1), QPointF(x2, y1), QPointF(x2, y2), QPointF(x1, y2),
            QPointF(x1, my), QPointF(mx, y1), QPointF(x2, my), QPointF(mx, y2)};
}
} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data fills the table for the slot of
// the same name, which then runs once per row. The temporary folder lives as long as this object
// and is removed with it.
class TestOverlayShapes : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Path of the picture written by initTestCase(), a plain blue 10 x 10 square that the sticker
    // tests can recognise by colour.
    QString m_svg;

private slots:
    // Runs once before the first test. A failed check here makes Qt Test skip the tests, so none
    // of them runs without the picture.
    void initTestCase()
    {
        m_svg = m_dir.filePath("blue.svg");
        QFile f(m_svg);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file is flushed and closed when f goes out of scope, before a sticker test loads it.
        f.write("<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                "<rect width='10' height='10' fill='#0000ff'/></svg>");
    }
    // Runs before each test and each data row, so a crop or scale set by one row cannot leak into
    // the next.
    void init() { resetContext(); }

    // ---- sticker

    void stickerPaintsItsPicture()
    {
        ZeSticker st;
        st.pts = {QPointF(10, 10), QPointF(50, 10), QPointF(50, 50), QPointF(10, 50)};
        QVERIFY(st.setImage(m_svg));
        const QImage img = paintOn(st, 60, 60);
        // The box spans 10 to 50, so (30,30) is its middle and (55,30) lies just to its right.
        QVERIFY(near(img.pixel(30, 30), Qt::blue));
        QVERIFY(near(img.pixel(55, 30), Qt::black));
    }

    // A failed load still stores the path in text. The unselected sticker then paints nothing at
    // all, while a selected one still shows its handles, so it can be found and grabbed.
    void stickerWithABadPathKeepsItsMarks()
    {
        ZeSticker st;
        st.pts = {QPointF(10, 10), QPointF(50, 10), QPointF(50, 50), QPointF(10, 50)};
        QVERIFY(!st.setImage(m_dir.filePath("missing.svg")));
        QCOMPARE(st.text, m_dir.filePath("missing.svg"));
        QCOMPARE(countNot(paintOn(st, 60, 60), QRect(0, 0, 60, 60), qRgb(0, 0, 0)), 0);
        st.selected = true;
        const QImage img = paintOn(st, 60, 60);
        // Pixel (50,50) is corner 2. The loose green threshold leaves room for antialiasing.
        QVERIFY(qGreen(img.pixel(50, 50)) > 90); // a handle mark
        QVERIFY(near(img.pixel(30, 30), Qt::black));
    }

    // Each row drags one corner of a 100 x 100 sticker. A target beyond the opposite corner on
    // either axis must be refused: handle 2 is anchored at (0,0), so y = -5 is too far up. Handle
    // 3 is anchored at (100,0), so (-20,130) merely enlarges the sticker.
    void stickerNeverFlips_data()
    {
        QTest::addColumn<int>("handle");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<bool>("changes");
        QTest::newRow("2 above corner 0") << 2 << QPointF(50, -5) << false;
        QTest::newRow("2 left of corner 0") << 2 << QPointF(-5, 50) << false;
        QTest::newRow("2 inward") << 2 << QPointF(40, 60) << true;
        QTest::newRow("0 past corner 2") << 0 << QPointF(120, 20) << false;
        QTest::newRow("1 left of corner 0") << 1 << QPointF(-1, 20) << false;
        QTest::newRow("3 above corner 0") << 3 << QPointF(20, -1) << false;
        QTest::newRow("3 outward") << 3 << QPointF(-20, 130) << true;
    }
    void stickerNeverFlips()
    {
        QFETCH(int, handle);
        QFETCH(QPointF, to);
        QFETCH(bool, changes);
        ZeSticker st;
        const QList<QPointF> start{QPointF(0, 0), QPointF(100, 0), QPointF(100, 100), QPointF(0, 100)};
        st.pts = start;
        st.resize(handle, to);
        // A refused drag has to leave the points exactly as they were, not clamp them to a
        // smallest size.
        QCOMPARE(st.pts != start, changes);
        // It stays a square the right way round.
        const QRectF b = st.boundingRect();
        QCOMPARE(b.width(), b.height());
        // The points are compared directly because a square turned over on both axes would still
        // have equal width and height.
        QVERIFY(st.pts[0].x() < st.pts[2].x() && st.pts[0].y() < st.pts[2].y());
    }

    // A path is accepted only when it names something below the sticker resource folder. The rows
    // cover file system paths, ".." parts, the bare folder and the empty string. "stickers/"
    // shares the folder's letters but not its closing slash, so a prefix test without the slash
    // would let it through.
    void stickerPathRule_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("picker path") << ":/images/measure/sticker/00_happyface.svg" << true;
        QTest::newRow("a device") << "/dev/zero" << false;
        QTest::newRow("a file") << "/etc/passwd" << false;
        QTest::newRow("climbing out") << ":/images/measure/sticker/../../../x.svg" << false;
        QTest::newRow("the folder itself") << ":/images/measure/sticker/" << false;
        QTest::newRow("a neighbour folder") << ":/images/measure/stickers/a.svg" << false;
        QTest::newRow("empty") << "" << false;
    }
    void stickerPathRule()
    {
        QFETCH(QString, path);
        QFETCH(bool, accepted);
        QCOMPARE(ZeSticker::isStickerPath(path), accepted);
    }

    // ---- frame

    void frameBandIsLineWidthOnScreen()
    {
        // The context has scale 2 but paintOn keeps view scale 1, so the image shows picture units
        // and the width of 6 becomes 6 / 2 = 3 pixels.
        resetContext(100, 80, 2.0);
        ZeBorder b;
        b.setBorderStyle(BorderSolid);
        QCOMPARE(b.lineWidth, 6);
        const QImage img = paintOn(b, 100, 80);
        // 6 screen pixels at scale 2: a 3-pixel band inside the picture.
        for (int x : {0, 1, 2})
            QVERIFY2(near(img.pixel(x, 40), Qt::red), qPrintable(QString::number(x)));
        QVERIFY(near(img.pixel(3, 40), Qt::black));
        // The band lies wholly inside the picture: on the right it fills columns 97 to 99, at the
        // bottom rows 77 to 79.
        QVERIFY(near(img.pixel(97, 40), Qt::red));
        QVERIFY(near(img.pixel(96, 40), Qt::black));
        QVERIFY(near(img.pixel(50, 1), Qt::red));
        QVERIFY(near(img.pixel(50, 78), Qt::red));
        QVERIFY(near(img.pixel(50, 40), Qt::black));
    }

    void frameStyleNoneDrawsNothing()
    {
        ZeBorder b;
        b.setBorderStyle(BorderSolid);
        // Setting a solid style first proves that BorderNone clears a brush that was already
        // there, not merely that the brush starts empty.
        b.setBorderStyle(BorderNone);
        resetContext(100, 80);
        QCOMPARE(countNot(paintOn(b, 100, 80), QRect(0, 0, 100, 80), qRgb(0, 0, 0)), 0);
        QCOMPARE(b.brushStyle, Qt::NoBrush);
    }

    // A style number outside the table is stored in borderStyle as given, but the brush stays at
    // the last valid one. 10 and -1 try both ends, and a valid style afterwards changes the brush
    // again.
    void frameStyleOutsideTheTableKeepsTheBrush()
    {
        ZeBorder b;
        b.setBorderStyle(BorderBDiag);
        QCOMPARE(b.brushStyle, Qt::BDiagPattern);
        b.setBorderStyle(10);
        QCOMPARE(b.borderStyle, 10);
        QCOMPARE(b.brushStyle, Qt::BDiagPattern);
        b.setBorderStyle(-1);
        QCOMPARE(b.borderStyle, -1);
        QCOMPARE(b.brushStyle, Qt::BDiagPattern);
        b.setBorderStyle(BorderDense4);
        QCOMPARE(b.brushStyle, Qt::Dense4Pattern);
    }

    // The grab area is open at its outer lines: x = 0 and x = 1000 miss, 0.5 hits. With a crop the
    // frame follows the crop, so x = 2, which is in the band of the whole picture, no longer
    // grabs.
    void frameGrab_data()
    {
        QTest::addColumn<QRect>("roi");
        QTest::addColumn<int>("style");
        QTest::addColumn<QPointF>("p");
        QTest::addColumn<bool>("grabs");
        // A default QRect is null and here means that no crop is in force.
        const QRect whole;
        // The two-point constructor includes both points, so this crop is 200 x 200 and its outer
        // right line is at 100 + 200 = 300, not 299.
        const QRect crop(QPoint(100, 50), QPoint(299, 249));
        QTest::newRow("left line") << whole << 1 << QPointF(0, 400) << false;
        QTest::newRow("outer right line") << whole << 1 << QPointF(1000, 400) << false;
        QTest::newRow("outer bottom line") << whole << 1 << QPointF(500, 800) << false;
        QTest::newRow("just inside") << whole << 1 << QPointF(0.5, 400) << true;
        QTest::newRow("inside the band, right") << whole << 1 << QPointF(997, 400) << true;
        QTest::newRow("inside the frame") << whole << 1 << QPointF(500, 400) << false;
        QTest::newRow("style 0") << whole << 0 << QPointF(0.5, 400) << false;
        QTest::newRow("crop: its left line") << crop << 1 << QPointF(100, 150) << false;
        QTest::newRow("crop: its outer right line") << crop << 1 << QPointF(300, 150) << false;
        QTest::newRow("crop: its outer bottom line") << crop << 1 << QPointF(200, 250) << false;
        QTest::newRow("crop: just inside") << crop << 1 << QPointF(100.5, 150) << true;
        QTest::newRow("crop: picture edge is outside") << crop << 1 << QPointF(2, 150) << false;
    }
    void frameGrab()
    {
        QFETCH(QRect, roi);
        QFETCH(int, style);
        QFETCH(QPointF, p);
        QFETCH(bool, grabs);
        resetContext(1000, 800, 1.0, roi);
        ZeBorder b;
        b.setBorderStyle(style);
        QCOMPARE(b.isMoved(p), grabs);
        // The frame can be moved but has no handles, whatever the point or style.
        QCOMPARE(b.isResized(p), -1);
    }

    // ---- pasted picture

    void pastedPictureKeepsItsAspect()
    {
        QImage pic(400, 200, QImage::Format_RGB32);
        pic.fill(Qt::green);
        ZeImageRect ir(pic);
        QCOMPARE(ir.aspectRatio, 0.5);
        // The picture is centred on (499,399), the integer centre of 1000 x 800: 499 - 200 = 299
        // and 399 - 100 = 299.
        QCOMPARE(ir.pts, (QList<QPointF>{QPointF(299, 299), QPointF(699, 299), QPointF(699, 499), QPointF(299, 499)}));
        ir.pts = {QPointF(0, 0), QPointF(400, 0), QPointF(400, 200), QPointF(0, 200)};
        // The result is the largest box of the picture's aspect that fits between the pointer and
        // the opposite corner (400,200). The width of 100 gives a height of 100 * 0.5 = 50, so the
        // top lands on 200 - 50 = 150.
        ir.resize(0, QPointF(300, 100)); // dx = dy = 100: the width follows
        QCOMPARE(ir.boundingRect(), QRectF(300, 150, 100, 50));
        ir.resize(2, QPointF(500, 400)); // dy / dx = 1.25 > 0.5 again: width 200
        QCOMPARE(ir.boundingRect(), QRectF(300, 150, 200, 100));
        // Measured from corner (500,250) the pointer is 200 across and 50 up. Now the height is
        // the tighter limit: 50 / 0.5 = 100 wide, so the left edge is 500 - 100 = 400.
        ir.resize(0, QPointF(300, 200)); // dy / dx = 0.25: the height follows
        QCOMPARE(ir.boundingRect(), QRectF(400, 200, 100, 50));
    }

    // A picture larger than the working rectangle shrinks by the smaller of the two ratios and is
    // not enlarged when smaller. For 100 x 1600 in 1000 x 800 that is min(10, 0.5) = 0.5, giving
    // 50 x 800.
    void pastedPictureFitsTheWorkingRect_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("roi");
        QTest::addColumn<QSizeF>("placed");
        QTest::newRow("smaller keeps its size") << QSize(400, 200) << QRect() << QSizeF(400, 200);
        QTest::newRow("exactly the picture") << QSize(1000, 800) << QRect() << QSizeF(1000, 800);
        QTest::newRow("too wide") << QSize(4000, 1000) << QRect() << QSizeF(1000, 250);
        QTest::newRow("too high") << QSize(100, 1600) << QRect() << QSizeF(50, 800);
        QTest::newRow("bigger than a crop") << QSize(400, 100) << QRect(QPoint(100, 50), QPoint(299, 249))
                                            << QSizeF(200, 50);
    }
    void pastedPictureFitsTheWorkingRect()
    {
        QFETCH(QSize, size);
        QFETCH(QRect, roi);
        QFETCH(QSizeF, placed);
        resetContext(1000, 800, 1.0, roi);
        QImage pic(size, QImage::Format_RGB32);
        pic.fill(Qt::green);
        ZeImageRect ir(pic);
        QCOMPARE(ir.boundingRect().size(), placed);
        // The ratio comes from the picture's own pixels, not from the placed box, so shrinking
        // cannot add rounding to it.
        QCOMPARE(ir.aspectRatio, double(size.height()) / size.width());
        // Every corner is a handle from the nearest place the pointer can reach.
        const QRect wr = ZeMeasureBuffer::instance().workingRect();
        for (int i = 0; i < 4; ++i) {
            const QPointF c = ir.pts[i];
            // The pointer is held to the working rectangle including its outer lines at left +
            // width and top + height. Centring on 499 puts the left side of a 1000 wide picture at
            // 499 - 500 = -1, which the pointer cannot reach, so the handle must answer from 0.
            const QPointF reach(qBound<double>(wr.left(), c.x(), wr.left() + wr.width()),
                                qBound<double>(wr.top(), c.y(), wr.top() + wr.height()));
            QCOMPARE(ir.isResized(reach), i);
        }
    }

    // A null image gives a shape without points. Hit test, resize and painting must all cope with
    // the empty list instead of indexing into it.
    void nullPastedPictureHasNothing()
    {
        QImage none;
        ZeImageRect ir(none);
        QVERIFY(ir.pts.isEmpty());
        QVERIFY(!ir.isMoved(ir.center));
        ir.resize(0, QPointF(1, 1));
        QVERIFY(ir.pts.isEmpty());
        QCOMPARE(countNot(paintOn(ir, 20, 20), QRect(0, 0, 20, 20), qRgb(0, 0, 0)), 0);
        QVERIFY(ir.name.isEmpty());
        QVERIFY(!ir.useColor && !ir.useLineStyle && !ir.useLineWidth && !ir.useFont);
    }

    void pastedPicturePaintsIntoItsBox()
    {
        resetContext(100, 100);
        QImage pic(20, 10, QImage::Format_RGB32);
        pic.fill(Qt::green);
        ZeImageRect ir(pic);
        // The 20 x 10 picture is stretched to 40 x 20. Unscaled it would end at (30,20), so green
        // at (45,25) proves the scaling.
        ir.pts = {QPointF(10, 10), QPointF(50, 10), QPointF(50, 30), QPointF(10, 30)};
        const QImage img = paintOn(ir, 100, 100);
        QVERIFY(near(img.pixel(45, 25), Qt::green));
        QVERIFY(near(img.pixel(55, 25), Qt::black));
        // Grabbing reaches a little past the box: 2 units outside still hit, 4 do not.
        QVERIFY(ir.isMoved(QPointF(52, 32)));
        QVERIFY(!ir.isMoved(QPointF(54, 20)));
    }

    // ---- guides

    void guidesMarkTheThirds()
    {
        resetContext(1920, 1080);
        ZeGuides g;
        // The points run down the left side first: top left, bottom left, bottom right, top right.
        // This differs from the clockwise order of the other shapes. 1920 / 3 - 1 = 639 and 1080 /
        // 3 - 1 = 359.
        QCOMPARE(g.pts, (QList<QPointF>{QPointF(639, 359), QPointF(639, 719), QPointF(1279, 719), QPointF(1279, 359)}));
        QCOMPARE(g.isResized(g.pts[0]), -1);
        QVERIFY(!g.isMoved(g.pts[0]));
        QVERIFY(!g.visible);
        // Guides start hidden and paint nothing until visible is set; the area checked surrounds
        // P0, where both arms would show.
        QCOMPARE(countNot(paintOn(g, 1920, 1080, Qt::white), QRect(600, 300, 100, 100), qRgb(255, 255, 255)), 0);
        g.visible = true;
        const QImage img = paintOn(g, 1920, 1080, Qt::white);
        const QColor dark("#242424");
        // An arm of 90 from (639,359) ends at y = 449, so 400 is on it and 460 is beyond.
        QVERIFY(near(img.pixel(639, 400), dark, 60)); // the arm down from P0 (d = 90)
        QVERIFY(near(img.pixel(700, 359), dark, 60)); // the arm right from P0
        QVERIFY(near(img.pixel(639, 460), Qt::white)); // past the arm
        // The cross is centred on (959,539). It covers 19 units up and 41 to the right, but not 49
        // up or 51 to the right.
        QVERIFY(near(img.pixel(959, 520), dark, 60)); // the centre cross
        QVERIFY(near(img.pixel(959, 490), Qt::white));
        QVERIFY(near(img.pixel(1000, 539), dark, 60));
        QVERIFY(near(img.pixel(1010, 539), Qt::white));
    }

    // ---- crop

    void cropCoversTheWorkingRect_data()
    {
        QTest::addColumn<QRect>("roi");
        QTest::addColumn<QList<QPointF>>("points");
        // Corners lie on the outer lines (left + width, top + height), but the middles use the
        // integer centre: 399 and 499, not 400 and 500.
        QTest::newRow("whole") << QRect()
                               << QList<QPointF>{QPointF(0, 0), QPointF(1000, 0), QPointF(1000, 800), QPointF(0, 800),
                                                 QPointF(0, 399), QPointF(499, 0), QPointF(1000, 399), QPointF(499, 800)};
        QTest::newRow("crop") << QRect(QPoint(100, 50), QPoint(299, 249))
                              << QList<QPointF>{QPointF(100, 50), QPointF(300, 50), QPointF(300, 250), QPointF(100, 250),
                                                QPointF(100, 149), QPointF(199, 50), QPointF(300, 149), QPointF(199, 250)};
    }
    void cropCoversTheWorkingRect()
    {
        QFETCH(QRect, roi);
        QFETCH(QList<QPointF>, points);
        resetContext(1000, 800, 1.0, roi);
        ZeCrop c;
        QCOMPARE(c.pts, points);
        QVERIFY(!c.useColor && !c.useLineStyle && !c.useLineWidth);
        QCOMPARE(c.markLength, 40.5);
    }

    // Handles 0 to 3 are the corners, 4 to 7 the left, top, right and bottom edges. An edge
    // answers only where a mark is drawn, on the arms near the corners or the bar in the middle:
    // on the left edge y = 30 and y = 420 hit, y = 200 does not.
    void cropHandlesOnlyOnItsMarks_data()
    {
        QTest::addColumn<QPointF>("p");
        QTest::addColumn<int>("handle");
        QTest::newRow("corner 0") << QPointF(2, 2) << 0;
        QTest::newRow("corner 1") << QPointF(995, 3) << 1;
        QTest::newRow("corner 2") << QPointF(998, 798) << 2;
        QTest::newRow("corner 3") << QPointF(3, 797) << 3;
        QTest::newRow("left arm") << QPointF(0, 30) << 4;
        QTest::newRow("left bar") << QPointF(1, 420) << 4;
        QTest::newRow("left, between arm and bar") << QPointF(0, 200) << -1;
        QTest::newRow("top arm") << QPointF(30, 0) << 5;
        QTest::newRow("top bar") << QPointF(470, 1) << 5;
        QTest::newRow("top, between") << QPointF(250, 0) << -1;
        QTest::newRow("right bottom arm") << QPointF(1000, 770) << 6;
        QTest::newRow("right bar") << QPointF(999, 380) << 6;
        QTest::newRow("bottom arm by corner 2") << QPointF(965, 800) << 7;
        QTest::newRow("bottom bar") << QPointF(530, 799) << 7;
        QTest::newRow("bottom, past the bar") << QPointF(560, 800) << -1;
        QTest::newRow("inside") << QPointF(500, 400) << -1;
    }
    void cropHandlesOnlyOnItsMarks()
    {
        QFETCH(QPointF, p);
        QFETCH(int, handle);
        ZeCrop c;
        QCOMPARE(c.isResized(p), handle);
        // The interior point is left out, so this test settles nothing about moving the crop from
        // its inside.
        if (handle < 0 && p != QPointF(500, 400))
            QVERIFY(c.isMoved(p)); // the edge between the marks still moves the crop
    }

    void cropMarksOnPixels()
    {
        ZeCrop c;
        c.selected = true; // no handle marks for the crop
        const QImage img = paintOn(c, 1000, 800);
        // Row 30 crosses the top-left arm: exactly 9 white pixels.
        int white = 0;
        for (int x = 0; x < 30; ++x)
            if (near(img.pixel(x, 30), Qt::white, 10))
                ++white;
        QCOMPARE(white, 9);
        // The stroke is 9 wide and centred 4.5 inside the edge. The arm therefore ends at 4.5 +
        // 40.5 = 45, and its cap reaches 49.5: row 47 is white, row 51 is not.
        QVERIFY(near(img.pixel(4, 47), Qt::white, 40));  // the round cap at 45 + 4.5
        QVERIFY(near(img.pixel(4, 51), Qt::black, 10));  // past the 40.5 arm
        QVERIFY(near(img.pixel(42, 4), Qt::white, 40));
        QVERIFY(near(img.pixel(4, 399), Qt::white, 10)); // the left bar
        QVERIFY(near(img.pixel(4, 300), Qt::black, 10));
        // Nothing dimmed while the crop covers everything.
        QVERIFY(near(img.pixel(500, 400), Qt::black, 0));
        // Dimming would turn black into grey, so a tolerance of 0 notices even a faint veil.
        QVERIFY(near(img.pixel(200, 200), Qt::black, 0));
    }

    void cropDimsWhatIsCutAway()
    {
        ZeCrop c;
        // Moving corner 0 leaves 100 to 1000 by 100 to 800 inside the crop.
        c.resize(0, QPointF(100, 100));
        const QImage img = paintOn(c, 1000, 800);
        const QRgb outside = img.pixel(50, 300);
        QVERIFY2(qAbs(qRed(outside) - 128) <= 3 && qRed(outside) == qBlue(outside), qPrintable(QString::number(qRed(outside))));
        // This pixel is both left of and above the crop. It must match the plain left strip; half
        // white laid twice over black would give about 191 instead of 128.
        QVERIFY(near(img.pixel(50, 50), QColor(128, 128, 128), 3));
        QVERIFY(near(img.pixel(500, 400), Qt::black, 0));
    }

    // ---- selection

    void selectionPen_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("thickness");
        QTest::newRow("s2: width 1, two screen pixels") << 2.0 << 2;
        QTest::newRow("s4: cosmetic, one screen pixel") << 4.0 << 1;
        QTest::newRow("s1: width 2") << 1.0 << 2;
    }
    void selectionPen()
    {
        QFETCH(double, scale);
        QFETCH(int, thickness);
        resetContext(1000, 800, scale);
        ZeSelection sel;
        QVERIFY(!sel.useColor);
        sel.pts = rectPts(10, 10, 40, 30);
        // Here the painter uses the context's scale, so the image shows true screen pixels. The
        // grey background makes white and black dashes both visible, and without antialiasing the
        // columns can be counted exactly.
        const QImage img = paintOn(sel, 200, 150, QColor(128, 128, 128), scale, false);
        // The left edge, screen column by column: how many are painted.
        int painted = 0;
        const int y = int(20 * scale);
        for (int x = int(10 * scale) - 4; x <= int(10 * scale) + 4; ++x)
            if (img.pixel(x, y) != qRgb(128, 128, 128))
                ++painted;
        QCOMPARE(painted, thickness);
        // White with black dashes along the top edge.
        int white = 0, black = 0;
        // Starts and ends 2 units away from the corners, so the vertical edges do not add to the
        // counts.
        for (int x = int(12 * scale); x < int(38 * scale); ++x) {
            const QRgb px = img.pixel(x, int(10 * scale));
            white += px == qRgb(255, 255, 255);
            black += px == qRgb(0, 0, 0);
        }
        QVERIFY(white > 3 && black > 3);
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TestOverlayShapes)
#include "tst_overlayshapes.moc"
