/*
 * Pins down the geometry and painting of lines, arrows and pen strokes: where they start, where
 * they can be grabbed, how they resize and what they paint. A typical test sets a shape's points,
 * calls one method and compares points, handle numbers or pixels with values worked out by hand.
 * The shapes read a shared context that is reset before each test, so a test that needs another
 * scale sets it before it builds its shape.
 */
#include "measuretest.h"
#include "zearrow.h"
#include "zeline.h"
#include "zepen.h"

#include <QPainter>
#include <QtTest>

#include <cmath>

using namespace MeasureTest;

// Lets QTest columns and QFETCH carry a list of points through the metatype system. The macro has
// to stand at global scope, outside any namespace.
Q_DECLARE_METATYPE(QList<QPointF>)

namespace {
// Alpha is part of the comparison, so a count of 0 needs a canvas that starts out opaque black; a
// transparent pixel would count.
int colouredPixels(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != qRgb(0, 0, 0))
                ++n;
    return n;
}

bool allFinite(const QList<QPointF>& pts)
{
    for (const QPointF& p : pts)
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            return false;
    return true;
}
} // namespace

class TestLineShapes : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init() before each data row as well as before each plain test, so a scale set
    // by one row cannot leak into the next.
    void init() { resetContext(); }

    void lineStartsHorizontalInTheMiddle()
    {
        resetContext(1000, 800, 2.0);
        const ZeLine line;
        QCOMPARE(line.type, SHAPE_LINE);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments. The ends are 50 apart, and their midpoint is the label root.
        QCOMPARE(line.pts, (QList<QPointF>{QPointF(474, 399), QPointF(524, 399)}));
        QCOMPARE(line.labelStringList(), QStringList{"Length 50 px"});
        QCOMPARE(line.labelRoot(), QPointF(499, 399));
    }

    void lineGrabBand_data()
    {
        QTest::addColumn<QPointF>("p");
        QTest::addColumn<bool>("grabs");
        // The reach is wider at the middle than at the ends. The rows fit a bound of about 103 on
        // the summed distances to both ends: (50,12) gives 102.8 and (0,2.9) gives 102.9, but
        // (50,13) gives 103.3.
        QTest::newRow("(50,12)") << QPointF(50, 12) << true;
        QTest::newRow("(50,13)") << QPointF(50, 13) << false;
        QTest::newRow("(0,2.9)") << QPointF(0, 2.9) << true;
        QTest::newRow("(0,3)") << QPointF(0, 3) << false;
        QTest::newRow("arrow shares it (100,-2.9)") << QPointF(100, -2.9) << true;
    }
    void lineGrabBand()
    {
        QFETCH(QPointF, p);
        QFETCH(bool, grabs);
        ZeLine line;
        line.pts = {QPointF(0, 0), QPointF(100, 0)};
        ZeArrow arrow;
        arrow.pts = line.pts;
        QCOMPARE(line.isMoved(p), grabs);
        QCOMPARE(arrow.isMoved(p), grabs);
    }

    void barbs_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QPointF>("tail");
        QTest::addColumn<QPointF>("tip");
        QTest::addColumn<QPointF>("barb1");
        QTest::addColumn<QPointF>("barb2");
        // The barbs sit 12 back from the tip and 8 to either side. With y growing downward, barb1
        // is left of the direction of travel and barb2 right of it, so a swapped pair fails.
        QTest::newRow("rightward") << 1.0 << QPointF(0, 0) << QPointF(100, 0) << QPointF(88, -8) << QPointF(88, 8);
        QTest::newRow("leftward") << 1.0 << QPointF(100, 0) << QPointF(0, 0) << QPointF(12, 8) << QPointF(12, -8);
        QTest::newRow("upward") << 1.0 << QPointF(0, 100) << QPointF(0, 0) << QPointF(-8, 12) << QPointF(8, 12);
        QTest::newRow("downward") << 1.0 << QPointF(0, 0) << QPointF(0, 100) << QPointF(8, 88) << QPointF(-8, 88);
        // With no direction to follow, the head comes out as for a downward arrow: y is 50 - 12 =
        // 38.
        QTest::newRow("coincident") << 1.0 << QPointF(50, 50) << QPointF(50, 50) << QPointF(58, 38) << QPointF(42, 38);
        QTest::newRow("s2 head 6") << 2.0 << QPointF(0, 0) << QPointF(100, 0) << QPointF(94, -4) << QPointF(94, 4);
        // 45 degrees: 12 back along the line, 8 to either side.
        const double b = 100 - 12 / std::sqrt(2.0), e = 8 / std::sqrt(2.0);
        QTest::newRow("diagonal") << 1.0 << QPointF(0, 0) << QPointF(100, 100) << QPointF(b + e, b - e)
                                  << QPointF(b - e, b + e);
    }
    void barbs()
    {
        QFETCH(double, scale);
        QFETCH(QPointF, tail);
        QFETCH(QPointF, tip);
        QFETCH(QPointF, barb1);
        QFETCH(QPointF, barb2);
        resetContext(1000, 800, scale);
        ZeArrow arrow;
        arrow.pts = {tail, tip};
        QImage img = blank(10, 10);
        QPainter p(&img);
        arrow.paintShape(p); // the barbs are worked out while painting
        p.end();
        QVERIFY2(pointNear(arrow.extraPt1, barb1, 1e-9),
                 qPrintable(QString("%1,%2").arg(arrow.extraPt1.x()).arg(arrow.extraPt1.y())));
        QVERIFY2(pointNear(arrow.extraPt2, barb2, 1e-9),
                 qPrintable(QString("%1,%2").arg(arrow.extraPt2.x()).arg(arrow.extraPt2.y())));
    }

    void strokeOfOnePointPaintsNothing()
    {
        ZePen pen;
        pen.lineWidth = 8;
        QImage img = blank(60, 60);
        {
            // The inner scope ends this painter before the pixels are read and before another
            // painter opens on the same image.
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            pen.paintShape(p);
            pen.appendPt(QPointF(30, 30));
            pen.paintShape(p);
        }
        QCOMPARE(colouredPixels(img), 0);
        pen.appendPt(QPointF(50, 30));
        {
            QPainter p(&img);
            pen.paintShape(p);
        }
        QVERIFY(near(img.pixel(40, 30), Qt::red));
    }

    void strokeCornerHandles_data()
    {
        QTest::addColumn<QPointF>("p");
        QTest::addColumn<int>("handle");
        // Handles are numbered clockwise from the top-left, so bottom-right is 2 and bottom-left
        // is 3. They belong to the box around the points, which is why top-right answers although
        // no point lies there.
        QTest::newRow("top-left") << QPointF(2, 2) << 0;
        QTest::newRow("top-right") << QPointF(98, 1) << 1;
        QTest::newRow("bottom-left") << QPointF(1, 49) << 3;
        QTest::newRow("bottom-right") << QPointF(101, 51) << 2;
        QTest::newRow("a point that is no corner") << QPointF(50, 25) << -1;
        QTest::newRow("just out of reach") << QPointF(109, 50) << -1;
    }
    void strokeCornerHandles()
    {
        QFETCH(QPointF, p);
        QFETCH(int, handle);
        ZePen pen;
        pen.pts = {QPointF(0, 0), QPointF(50, 25), QPointF(100, 50)};
        QCOMPARE(pen.isResized(p), handle);
    }

    void strokeGrabBox()
    {
        ZePen pen;
        // Nothing drawn yet: nothing to grab, not even at the origin.
        QVERIFY(!pen.isMoved(QPointF(0, 0)));
        QCOMPARE(pen.isResized(QPointF(0, 0)), -1);
        pen.pts = {QPointF(10, 10), QPointF(60, 40)};
        // The box reaches slightly beyond the points: 2.5 to the left of x = 10 still grabs, 3.1
        // to the left does not.
        QVERIFY(pen.isMoved(QPointF(7.5, 10)));
        QVERIFY(pen.isMoved(QPointF(60, 40)));
        QVERIFY(!pen.isMoved(QPointF(6.9, 10)));
        QVERIFY(!pen.isMoved(QPointF(30, 43.1)));
    }

    void strokeResize_data()
    {
        QTest::addColumn<QList<QPointF>>("start");
        QTest::addColumn<int>("handle");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<QList<QPointF>>("result");
        const QList<QPointF> diag{QPointF(0, 0), QPointF(100, 50)};
        QTest::newRow("0 inward") << diag << 0 << QPointF(50, 25) << QList<QPointF>{QPointF(50, 25), QPointF(100, 50)};
        QTest::newRow("0 past the right: refused") << diag << 0 << QPointF(150, 10) << diag;
        QTest::newRow("0 past the bottom: refused") << diag << 0 << QPointF(10, 60) << diag;
        // The corner opposite the handle stays put, here (0,50). The box becomes 0 to 200 by -50
        // to 50, so (0,0) lands on (0,-50) and (100,50) on (200,50).
        QTest::newRow("1 outward") << diag << 1 << QPointF(200, -50)
                                   << QList<QPointF>{QPointF(0, -50), QPointF(200, 50)};
        // Dragging past the opposite edge drops the whole move, including the axis that was still
        // in range, here y = 10.
        QTest::newRow("1 past the left: refused") << diag << 1 << QPointF(-1, 10) << diag;
        QTest::newRow("2 halves") << diag << 2 << QPointF(50, 25) << QList<QPointF>{QPointF(0, 0), QPointF(50, 25)};
        QTest::newRow("2 past the top: refused") << diag << 2 << QPointF(50, -1) << diag;
        QTest::newRow("3 outward") << diag << 3 << QPointF(-100, 100)
                                   << QList<QPointF>{QPointF(-100, 0), QPointF(100, 100)};
        // A flat box keeps the flat axis; the other still scales.
        const QList<QPointF> flat{QPointF(0, 10), QPointF(100, 10)};
        QTest::newRow("flat, 2") << flat << 2 << QPointF(50, 40) << QList<QPointF>{QPointF(0, 10), QPointF(50, 10)};
        QTest::newRow("flat, 0") << flat << 0 << QPointF(50, 0) << QList<QPointF>{QPointF(50, 10), QPointF(100, 10)};
        const QList<QPointF> upright{QPointF(20, 0), QPointF(20, 80)};
        QTest::newRow("upright, 2") << upright << 2 << QPointF(90, 40)
                                    << QList<QPointF>{QPointF(20, 0), QPointF(20, 40)};
    }
    void strokeResize()
    {
        QFETCH(QList<QPointF>, start);
        QFETCH(int, handle);
        QFETCH(QPointF, to);
        QFETCH(QList<QPointF>, result);
        ZePen pen;
        pen.pts = start;
        pen.resize(handle, to);
        QVERIFY(allFinite(pen.pts));
        QCOMPARE(pen.pts, result);
    }

    void strokeOfOnePlaceStaysFinite()
    {
        ZePen pen;
        pen.pts = {QPointF(5, 5), QPointF(5, 5)};
        // The box has neither width nor height. Handles 0 to 3 go to (20,20), (0,20), (20,0) and
        // (0,0); only finite results are required, not a certain position.
        for (int h = 0; h < 4; ++h)
            pen.resize(h, QPointF(h % 2 ? 0 : 20, h < 2 ? 20 : 0));
        QVERIFY(allFinite(pen.pts));
    }

    void strokeMarksItsBoxCorners()
    {
        ZePen pen;
        pen.selected = true;
        pen.pts = {QPointF(20, 20), QPointF(40, 30), QPointF(60, 60)};
        QImage img = blank(80, 80);
        {
            QPainter p(&img);
            pen.paintShape(p);
        }
        // A mark on the corner (60,20) that no point lies on, none on (40,30).
        QVERIFY(qBlue(img.pixel(60, 20)) > 90);
        // The black canvas and the red stroke have no blue, so blue can only come from a selection
        // mark.
        QCOMPARE(qBlue(img.pixel(40, 30)), 0);
    }
};

QTEST_MAIN(TestLineShapes)
#include "tst_lineshapes.moc"
