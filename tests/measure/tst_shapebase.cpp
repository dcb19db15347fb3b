/*
 * Tests what ZeShape does without a real subclass: start values, hits on handles and lines,
 * geometry helpers, label text, and the pen and marks set up by paintShape. Slots ending in _data
 * fill a table, and Qt Test runs the slot of the same name once for each row. A shape takes its
 * centre and size from a shared context, so tests that need another zoom or area reset it before
 * they build the shape. The drawing tests paint a Probe into a small image and read pixels back.
 */
#include "measuretest.h"
#include "zeshape.h"

#include <QPainter>
#include <QtTest>

#include <cmath>

using namespace MeasureTest;

namespace {
// The base with a straight line through its points, to look at the pen.
class Probe : public ZeShape
{
public:
    Probe() : ZeShape(SHAPE_LINE, "probe") {}
    // Sets no pen of its own, so colour, width and style are those paintShape put on the painter.
    // With fewer than two points nothing is drawn.
    void paintShapeContent(QPainter& painter) override
    {
        for (int i = 1; i < pts.size(); ++i)
            painter.drawLine(pts[i - 1], pts[i]);
    }
};

// Counts pixels whose red and blue are both above 90. A pure blue line has red 0 and a black
// ground has neither, so only whitish marks count. QRect's bottom and right still belong to the
// area, hence the <= in both loops.
int whiteMarkPixels(const QImage& img, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qRed(img.pixel(x, y)) > 90 && qBlue(img.pixel(x, y)) > 90)
                ++n;
    return n;
}
} // namespace

class TestShapeBase : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and each data row, so a zoom set by one row does not reach the next.
    void init() { resetContext(); }

    void startFollowsContext_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QRect>("roi");
        QTest::addColumn<QPointF>("center");
        QTest::addColumn<double>("size");
        QTest::addColumn<QPointF>("emptyBoxAt");
        // The centre is in whole numbers: columns 0 to 999 give 999 / 2 = 499, not 499.5. The size
        // is 100 divided by the scale, 50 at 2.0 and 200 at 0.5, so a new shape looks equally
        // large at each zoom.
        QTest::newRow("whole 1000x800") << 1000 << 800 << 1.0 << QRect() << QPointF(499, 399) << 100.0
                                        << QPointF(999, 799);
        QTest::newRow("crop") << 1000 << 800 << 1.0 << QRect(QPoint(100, 50), QPoint(299, 249))
                              << QPointF(199, 149) << 100.0 << QPointF(299, 249);
        QTest::newRow("zoomed in") << 1000 << 800 << 2.0 << QRect() << QPointF(499, 399) << 50.0
                                   << QPointF(999, 799);
        QTest::newRow("odd size") << 1001 << 3 << 0.5 << QRect() << QPointF(500, 1) << 200.0 << QPointF(1000, 2);
    }
    void startFollowsContext()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(double, scale);
        QFETCH(QRect, roi);
        QFETCH(QPointF, center);
        QFETCH(double, size);
        QFETCH(QPointF, emptyBoxAt);
        resetContext(w, h, scale, roi);
        const ZeShape s(SHAPE_LINE, "x");
        QCOMPARE(s.center, center);
        QCOMPARE(s.defaultSize, size);
        // No points: a box of negative size at the working rect's bottom-right.
        const QRectF box = s.boundingRect();
        QCOMPARE(box.topLeft(), emptyBoxAt);
        QVERIFY(box.width() < 0 && box.height() < 0);
    }

    void startValues()
    {
        const ZeShape s(SHAPE_RECT, "RECT");
        QCOMPARE(s.color, QColor("red"));
        QCOMPARE(s.lineStyle, 0);
        QCOMPARE(s.lineWidth, 2);
        QCOMPARE(s.fontFamily, 14);
        QCOMPARE(s.fontSize, 12);
        QVERIFY(s.useColor && s.useLineStyle && s.useLineWidth && !s.useFont);
        QVERIFY(!s.selected && !s.showLabel);
        QVERIFY(!s.isLabelMoved(QPointF(0, 0)));
    }

    // The handle circle is open: exactly markRadius + tolerance is outside.
    void handleRadiusIsStrict_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("dx");
        QTest::addColumn<int>("handle");
        // The reach is 9 at scale 1 and is divided by the scale: 9 / 2 = 4.5 and 9 / 0.5 = 18.
        // Each scale has one row just inside and one on the limit.
        QTest::newRow("s1 inside") << 1.0 << 8.99 << 1;
        QTest::newRow("s1 exactly 9") << 1.0 << 9.0 << -1;
        QTest::newRow("s2 inside") << 2.0 << 4.49 << 1;
        QTest::newRow("s2 exactly 4.5") << 2.0 << 4.5 << -1;
        QTest::newRow("s0.5 inside") << 0.5 << 17.9 << 1;
        QTest::newRow("s0.5 exactly 18") << 0.5 << 18.0 << -1;
    }
    void handleRadiusIsStrict()
    {
        QFETCH(double, scale);
        QFETCH(double, dx);
        QFETCH(int, handle);
        resetContext(1000, 800, scale);
        ZeShape s(SHAPE_LINE, "x");
        s.pts = {QPointF(500, 100), QPointF(100, 100)};
        QCOMPARE(s.isResized(QPointF(100 + dx, 100)), handle);
    }

    void firstHandleInListOrderWins()
    {
        ZeShape s(SHAPE_LINE, "x");
        s.pts = {QPointF(10, 10), QPointF(12, 10)};
        // The tested point sits right on handle 1 and 2 units from handle 0. Both are within the
        // reach of 9, and the lower index wins, not the nearest handle.
        QCOMPARE(s.isResized(QPointF(12, 10)), 0);
    }

    void pointOnLineExcessIsStrict_data()
    {
        QTest::addColumn<QPointF>("p");
        QTest::addColumn<bool>("on");
        // The excess is the distance to both ends minus the length of the line, and it must stay
        // below 3. At (50, 12) it is 2 * 51.42 - 100 = 2.84, at (50, 13) it is 3.32. The band is
        // therefore wide in the middle and narrow at the ends, where 2.9 off gives about 2.94.
        QTest::newRow("middle 12") << QPointF(50, 12) << true;
        QTest::newRow("middle 13") << QPointF(50, 13) << false;
        QTest::newRow("end 2.9") << QPointF(0, 2.9) << true;
        QTest::newRow("end 3") << QPointF(0, 3) << false;
        QTest::newRow("beyond, excess 2.8") << QPointF(-1.4, 0) << true;
        QTest::newRow("beyond, excess exactly 3") << QPointF(-1.5, 0) << false;
    }
    void pointOnLineExcessIsStrict()
    {
        QFETCH(QPointF, p);
        QFETCH(bool, on);
        QCOMPARE(ZeShape::pointOnLine(QPointF(0, 0), QPointF(100, 0), p), on);
    }

    void footPoint_data()
    {
        QTest::addColumn<QPointF>("p");
        QTest::addColumn<QPointF>("a");
        QTest::addColumn<QPointF>("b");
        // A vertical line has no finite slope, and a horizontal one has a perpendicular without
        // one, so both need a row of their own.
        QTest::newRow("vertical") << QPointF(7, 3) << QPointF(2, 0) << QPointF(2, 10);
        QTest::newRow("horizontal") << QPointF(7, 3) << QPointF(0, 5) << QPointF(10, 5);
        QTest::newRow("diagonal") << QPointF(0, 10) << QPointF(0, 0) << QPointF(10, 10);
        // Here t is -68.5 / 85, about -0.81: the foot lies before a and must not be pulled back
        // onto the segment.
        QTest::newRow("steep, off the segment") << QPointF(-40, 3.5) << QPointF(1, 2) << QPointF(3, 11);
    }
    void footPoint()
    {
        QFETCH(QPointF, p);
        QFETCH(QPointF, a);
        QFETCH(QPointF, b);
        // Projection by dot product, independent of the slope formula.
        const QPointF d = b - a;
        // t is the place of the foot between a (0) and b (1). In the diagonal row it is 100 / 200
        // = 0.5, which gives (5, 5).
        const double t = QPointF::dotProduct(p - a, d) / QPointF::dotProduct(d, d);
        const QPointF expected = a + t * d;
        QVERIFY2(pointNear(ZeShape::calcFootPt(p, a, b), expected, 1e-9),
                 qPrintable(QString("%1,%2").arg(ZeShape::calcFootPt(p, a, b).x()).arg(ZeShape::calcFootPt(p, a, b).y())));
    }

    void labelString_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("diameter 99.6") << int(LABEL_DIAMETER) << 99.6 << "Diameter 100 px";
        QTest::newRow("length 0.49") << int(LABEL_LENGTH) << 0.49 << "Length 0 px";
        QTest::newRow("area 7853.98") << int(LABEL_AREA) << 7853.98 << "Area 7854 px";
        QTest::newRow("height 12.5") << int(LABEL_HEIGHT) << 12.5 << "Height 13 px";
    }
    void labelString()
    {
        QFETCH(int, kind);
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(ZeShape::getLabelString(eLabelType(kind), value), text);
    }

    void resizeOutsideThePointsDoesNothing()
    {
        ZeShape s(SHAPE_LINE, "x");
        s.pts = {QPointF(1, 1), QPointF(2, 2)};
        // Index 2 is one past the last point, and -1 is what isResized returns when no handle is
        // hit.
        s.resize(2, QPointF(9, 9));
        s.resize(-1, QPointF(9, 9));
        QCOMPARE(s.pts, (QList<QPointF>{QPointF(1, 1), QPointF(2, 2)}));
        s.resize(1, QPointF(9, 9));
        QCOMPARE(s.pts[1], QPointF(9, 9));
    }

    // Along the centre row of a horizontal line: gaps for dash and dot only.
    void penStyleOnPixels_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("gaps");
        QTest::newRow("solid") << 0 << false;
        QTest::newRow("dash") << 1 << true;
        QTest::newRow("dot") << 2 << true;
        QTest::newRow("3 is solid") << 3 << false;
        QTest::newRow("-1 is solid") << -1 << false;
    }
    void penStyleOnPixels()
    {
        QFETCH(int, style);
        QFETCH(bool, gaps);
        Probe s;
        s.lineStyle = style;
        s.pts = {QPointF(10, 20), QPointF(190, 20)};
        QImage img = blank(200, 40);
        QPainter p(&img);
        s.paintShape(p);
        p.end();
        int dark = 0;
        // Stays 2 pixels clear of both ends, so soft edges there are not taken for gaps. A solid
        // line should leave hardly a pixel that is not red; more than 10 means gaps.
        for (int x = 12; x < 188; ++x)
            if (!near(img.pixel(x, 20), Qt::red, 60))
                ++dark;
        QCOMPARE(dark > 10, gaps);
    }

    void widthAppliesOnlyWhenUsed()
    {
        Probe s;
        s.lineWidth = 6;
        s.pts = {QPointF(10, 20), QPointF(190, 20)};
        QImage img = blank(200, 40);
        {
            QPainter p(&img);
            s.paintShape(p);
        }
        // A width of 6 around y = 20 covers rows 17 to 22, so both edge rows are red and row 24
        // keeps the ground colour.
        QVERIFY(near(img.pixel(100, 17), Qt::red));
        QVERIFY(near(img.pixel(100, 22), Qt::red));
        QVERIFY(near(img.pixel(100, 24), Qt::black));
        // Flat caps: nothing past the end point.
        QVERIFY(near(img.pixel(192, 20), Qt::black));

        s.useLineWidth = false;
        s.useColor = false;
        img.fill(Qt::white);
        {
            QPainter p(&img);
            s.paintShape(p);
        }
        // A thin line may fill row 20 only in part, so the wide tolerance of 100 accepts a dark
        // grey.
        QVERIFY(near(img.pixel(100, 20), Qt::black, 100));
        QVERIFY(near(img.pixel(100, 17), Qt::white));
    }

    void marksOnlyWhileSelected()
    {
        Probe s;
        s.color = Qt::blue;
        s.pts = {QPointF(40, 40), QPointF(160, 40)};
        const QRect around(30, 30, 20, 20);
        QImage img = blank(200, 80);
        {
            QPainter p(&img);
            s.paintShape(p);
        }
        QCOMPARE(whiteMarkPixels(img, around), 0);
        s.selected = true;
        img.fill(Qt::black);
        {
            QPainter p(&img);
            s.paintShape(p);
        }
        // A disc of radius 6: about 113 pixels, grey-white over black.
        QVERIFY(whiteMarkPixels(img, around) > 80);
        // The window holds 400 pixels, so the limit of 200 fails for a mark that fills it.
        QVERIFY(whiteMarkPixels(img, around) < 200);
    }
};

QTEST_MAIN(TestShapeBase)
#include "tst_shapebase.moc"
