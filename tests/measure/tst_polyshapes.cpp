/*
 * Checks the closed shapes: circle, square, rectangle, triangle, pentagon, star, ellipse and
 * rounded rectangle. Tests shared by several kinds build them with makeKind; the others construct
 * one class directly. Most tests overwrite pts with simple coordinates, call resize or a hit test,
 * and compare the result with hand-worked numbers, while a few paint and read pixels. The
 * measuring context supplies the start position, picture limits and scale, so init() resets it
 * first, and tests that need a crop or another scale set it before they build the shape.
 */
#include "measuretest.h"
#include "zecircle.h"
#include "zeellipse.h"
#include "zepentagon.h"
#include "zerect.h"
#include "zeroundrect.h"
#include "zesquare.h"
#include "zestar.h"
#include "zetriangle.h"

#include <QPainter>
#include <QtTest>

#include <memory>

using namespace MeasureTest;

// The data tables hold point lists, and QTest columns need a type known to Qt's meta-type system.
// The macro has to stand at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(QList<QPointF>)

namespace {
// Corners come clockwise from top left, then the left, top, right and bottom middles. The values
// are not sorted, so (300, 0, 200, 100) gives an inside-out rectangle with its middle at x = 250,
// which rectResize_data relies on.
QList<QPointF> rectPts(double x1, double y1, double x2, double y2)
{
    const double mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
    return {QPointF(x1, y1), QPointF(x2, y1), QPointF(x2, y2), QPointF(x1, y2),
            QPointF(x1, my), QPointF(mx, y1), QPointF(x2, my), QPointF(mx, y2)};
}

// Returns a new shape that the caller owns, placed by the context in force at that moment. An
// unlisted kind gives nullptr, and the tests use the result unchecked, so a data row may only name
// a kind from this switch.
std::unique_ptr<ZeShape> makeKind(int kind)
{
    switch (kind) {
    case SHAPE_CIRCLE: return std::make_unique<ZeCircle>();
    case SHAPE_SQUARE: return std::make_unique<ZeSquare>();
    case SHAPE_RECT: return std::make_unique<ZeRect>();
    case SHAPE_TRIANGLE: return std::make_unique<ZeTriangle>();
    case SHAPE_PENTAGON: return std::make_unique<ZePentagon>();
    case SHAPE_STAR: return std::make_unique<ZeStar>();
    case SHAPE_ELLIPSE: return std::make_unique<ZeEllipse>();
    case SHAPE_ROUNDRECT: return std::make_unique<ZeRoundRect>();
    }
    return nullptr;
}
} // namespace

// The slots run as Qt tests; each _data slot supplies rows to the slot of the same name, and
// init() runs again before every row.
class TestPolyShapes : public QObject
{
    Q_OBJECT

private slots:
    void init() { resetContext(); }

    // 1000 x 800 at scale 1: centre (499,399), S = 100.
    void startGeometry_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::addColumn<QPointF>("point");
        QTest::newRow("circle centre") << 2 << "CIRCLE" << 0 << QPointF(499, 399);
        // The circle keeps two points, its centre and one on the rim, here 499 + 50 to the right.
        QTest::newRow("circle rim") << 2 << "CIRCLE" << 1 << QPointF(549, 399);
        QTest::newRow("square P0") << 3 << "SQUARE" << 0 << QPointF(449, 349);
        QTest::newRow("square P2") << 3 << "SQUARE" << 2 << QPointF(549, 449);
        // The rectangle starts twice as wide as high: 2S x S, so 399 to 599 by 349 to 449.
        QTest::newRow("rect P0") << 4 << "RECT" << 0 << QPointF(399, 349);
        QTest::newRow("rect P2") << 4 << "RECT" << 2 << QPointF(599, 449);
        QTest::newRow("rect P5") << 4 << "RECT" << 5 << QPointF(499, 349);
        QTest::newRow("rect P6") << 4 << "RECT" << 6 << QPointF(599, 399);
        QTest::newRow("triangle apex") << 5 << "TRIANGLE" << 0 << QPointF(499, 349);
        QTest::newRow("triangle P2") << 5 << "TRIANGLE" << 2 << QPointF(549, 449);
        QTest::newRow("pentagon apex") << 6 << "PENTAGON" << 0 << QPointF(499, 349);
        // The corners run from the apex to the left. With radius 50 the next one is 72 degrees on:
        // 499 - 50 * sin 72 = 451.447 and 399 - 50 * cos 72 = 383.549.
        QTest::newRow("pentagon P1") << 6 << "PENTAGON" << 1 << QPointF(451.447, 383.549);
        QTest::newRow("star tip") << 7 << "STAR" << 0 << QPointF(499, 349);
        // Even indices are tips and odd ones inner corners. Index 3 lies 25 left of the centre,
        // half the tip distance of 50.
        QTest::newRow("star inner left") << 7 << "STAR" << 3 << QPointF(474, 399);
        QTest::newRow("star bottom tip") << 7 << "STAR" << 6 << QPointF(499, 449);
        QTest::newRow("ellipse P7") << 8 << "ELLIPSE" << 7 << QPointF(499, 449);
        QTest::newRow("roundrect P4") << 9 << "ROUNDRECT" << 4 << QPointF(399, 399);
    }
    void startGeometry()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(int, index);
        QFETCH(QPointF, point);
        const auto s = makeKind(kind);
        QCOMPARE(int(s->type), kind);
        QCOMPARE(s->name, name);
        // A failed QVERIFY leaves the slot, so a list that is too short is reported before it is
        // indexed.
        QVERIFY(index < s->pts.size());
        // The tolerance of 1e-3 matches the three decimals to which the pentagon row is rounded.
        QVERIFY2(pointNear(s->pts[index], point, 1e-3),
                 qPrintable(QString("%1,%2").arg(s->pts[index].x()).arg(s->pts[index].y())));
    }

    // The start is a 100 x 100 square at the origin. In the first row the fixed corner is
    // (100,100) and the pointer is 80 and 50 away, so the side is 50 and P0 lands on (50,50), not
    // under the pointer.
    void squareResize_data()
    {
        QTest::addColumn<int>("handle");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<QList<QPointF>>("result");
        // Side = the smaller distance; the opposite corner stays.
        QTest::newRow("0 to (20,50)") << 0 << QPointF(20, 50)
                                      << QList<QPointF>{QPointF(50, 50), QPointF(100, 50), QPointF(100, 100),
                                                        QPointF(50, 100)};
        // Measured from the fixed corner (0,0) the distances are 30 and 100, so the side is 30, to
        // the left and down. The points keep their numbers, which leaves P0 to the right of P2; a
        // sticker would refuse this drag.
        QTest::newRow("2 flips to (-30,100)") << 2 << QPointF(-30, 100)
                                              << QList<QPointF>{QPointF(0, 0), QPointF(-30, 0), QPointF(-30, 30),
                                                                QPointF(0, 30)};
        // The fixed corner is P3 at (0,100). The distances 150 and 110 give side 110, so P1 ends
        // at (110,-10).
        QTest::newRow("1 to (150,-10)") << 1 << QPointF(150, -10)
                                        << QList<QPointF>{QPointF(0, -10), QPointF(110, -10), QPointF(110, 100),
                                                          QPointF(0, 100)};
        // The fixed corner is P1 at (100,0). The distances 60 and 160 give side 60, so P3 ends at
        // (40,60).
        QTest::newRow("3 to (40,160)") << 3 << QPointF(40, 160)
                                       << QList<QPointF>{QPointF(40, 0), QPointF(100, 0), QPointF(100, 60),
                                                         QPointF(40, 60)};
    }
    void squareResize()
    {
        QFETCH(int, handle);
        QFETCH(QPointF, to);
        QFETCH(QList<QPointF>, result);
        ZeSquare sq;
        sq.pts = {QPointF(0, 0), QPointF(100, 0), QPointF(100, 100), QPointF(0, 100)};
        sq.resize(handle, to);
        QCOMPARE(sq.pts, result);
    }

    // The points are those left by a flip to the left, so P0 is the right-hand corner. The box
    // must still start at -30 with a positive width.
    void squareBoxIsNormalised()
    {
        ZeSquare sq;
        sq.pts = {QPointF(0, 0), QPointF(-30, 0), QPointF(-30, 30), QPointF(0, 30)};
        QCOMPARE(sq.boundingRect(), QRectF(-30, 0, 30, 30));
    }

    // The start is 200 x 100. Corner handles move two edges, middle handles one, ignoring the
    // pointer's other coordinate: 999 and 777 have no effect. The expected lists also check that
    // the middles are worked out afresh; after (20,10) the top middle is at x = 110.
    void rectResize_data()
    {
        QTest::addColumn<int>("handle");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<QList<QPointF>>("result");
        QTest::newRow("0 corner") << 0 << QPointF(20, 10) << rectPts(20, 10, 200, 100);
        QTest::newRow("1 corner") << 1 << QPointF(240, -20) << rectPts(0, -20, 240, 100);
        QTest::newRow("2 corner") << 2 << QPointF(100, 60) << rectPts(0, 0, 100, 60);
        QTest::newRow("3 corner") << 3 << QPointF(-40, 140) << rectPts(-40, 0, 200, 140);
        QTest::newRow("4 left, x only") << 4 << QPointF(50, 999) << rectPts(50, 0, 200, 100);
        QTest::newRow("5 top keeps every x") << 5 << QPointF(777, 30) << rectPts(0, 30, 200, 100);
        QTest::newRow("6 right, x only") << 6 << QPointF(260, -5) << rectPts(0, 0, 260, 100);
        QTest::newRow("7 bottom, y only") << 7 << QPointF(-3, 80) << rectPts(0, 0, 200, 80);
        // Not re-sorted: the left edge dragged past the right stays inside out.
        QTest::newRow("4 past the right") << 4 << QPointF(300, 0) << rectPts(300, 0, 200, 100);
        // An index past the last handle must leave the points alone.
        QTest::newRow("8 does nothing") << 8 << QPointF(1, 1) << rectPts(0, 0, 200, 100);
    }
    void rectResize()
    {
        QFETCH(int, handle);
        QFETCH(QPointF, to);
        QFETCH(QList<QPointF>, result);
        // The rectangle, ellipse and rounded rectangle have the same eight points and must answer
        // a drag identically.
        for (int kind : {int(SHAPE_RECT), int(SHAPE_ELLIPSE), int(SHAPE_ROUNDRECT)}) {
            const auto r = makeKind(kind);
            r->pts = rectPts(0, 0, 200, 100);
            r->resize(handle, to);
            QCOMPARE(r->pts, result);
        }
    }

    void rectGrabIncludesTolerance_data()
    {
        QTest::addColumn<QPointF>("p");
        QTest::addColumn<bool>("grabs");
        QTest::newRow("inside") << QPointF(100, 50) << true;
        // The tolerance is 3 at scale 1 and includes its own edge: -3 grabs, -3.1 does not.
        QTest::newRow("on the tolerance edge") << QPointF(-3, 50) << true;
        QTest::newRow("past it") << QPointF(-3.1, 50) << false;
        QTest::newRow("below") << QPointF(100, 103.5) << false;
    }
    void rectGrabIncludesTolerance()
    {
        QFETCH(QPointF, p);
        QFETCH(bool, grabs);
        ZeRect r;
        r.pts = rectPts(0, 0, 200, 100);
        ZeSquare sq;
        // These four points are not a square on purpose: the hit test works from the box alone, so
        // both classes must agree on the same 200 x 100 area.
        sq.pts = {QPointF(0, 0), QPointF(200, 0), QPointF(200, 100), QPointF(0, 100)};
        QCOMPARE(r.isMoved(p), grabs);
        QCOMPARE(sq.isMoved(p), grabs);
    }

    // The centre point is no handle although it is in pts. Pressing there moves the circle, and
    // only the rim point resizes it.
    void circleHandleIsTheRimOnly()
    {
        ZeCircle c;
        c.pts = {QPointF(100, 100), QPointF(150, 100)};
        QCOMPARE(c.isResized(QPointF(100, 100)), -1);
        QVERIFY(c.isMoved(QPointF(100, 100)));
        QCOMPARE(c.isResized(QPointF(151, 101)), 1);
        QVERIFY(c.isMoved(QPointF(152.9, 100)));
        // The reach is radius 50 plus 3, but unlike the rectangle's it leaves out the edge: a
        // distance of 52.9 grabs, exactly 53 does not.
        QVERIFY(!c.isMoved(QPointF(153, 100)));
        // The new radius is the distance from the centre to the pointer, 80, so the box is 100 -
        // 80 = 20 to 180 on both axes.
        c.resize(1, QPointF(100, 20));
        QCOMPARE(c.pts[0], QPointF(100, 100));
        QCOMPARE(c.boundingRect(), QRectF(20, 20, 160, 160));
    }

    void labels_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<QPointF>>("points");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QPointF>("root");
        // Values are rounded, not cut off: the area is 7853.98 and shows as 7854. The label sits
        // at the top of the circle, (100,50), although the rim point is at the bottom.
        QTest::newRow("circle r 50") << 2 << QList<QPointF>{QPointF(100, 100), QPointF(100, 150)}
                                     << QStringList{"Diameter 100 px", "Perimeter 314 px", "Area 7854 px"}
                                     << QPointF(100, 50);
        QTest::newRow("square 30") << 3
                                   << QList<QPointF>{QPointF(0, 0), QPointF(30, 0), QPointF(30, 30), QPointF(0, 30)}
                                   << QStringList{"Width 30 px", "Perimeter 120 px", "Area 900 px"}
                                   << QPointF(15, 0);
        QTest::newRow("rect 200x100") << 4 << rectPts(0, 0, 200, 100)
                                      << QStringList{"Width 200 px", "Height 100 px", "Perimeter 600 px",
                                                     "Area 20000 px"}
                                      << QPointF(100, 0);
        // Perimeter and area are those of the surrounding rectangle, 2 * (20 + 10) = 60 and 20 *
        // 10 = 200, not of the curve.
        QTest::newRow("ellipse reports its frame") << 8 << rectPts(0, 0, 20, 10)
                                                   << QStringList{"Width 20 px", "Height 10 px", "Perimeter 60 px",
                                                                  "Area 200 px"}
                                                   << QPointF(10, 0);
        // The sides are 30, 40 and 50, so the perimeter is 120 and the area 30 * 40 / 2 = 600.
        QTest::newRow("triangle 3-4-5") << 5 << QList<QPointF>{QPointF(0, 0), QPointF(0, 30), QPointF(40, 30)}
                                        << QStringList{"Perimeter 120 px", "Area 600 px"} << QPointF(0, 0);
        // A pentagon has no label lines, and its label root stays at (0,0) even though its corners
        // lie around (100,100).
        QTest::newRow("pentagon none") << 6 << ZePentagon::corners(QPointF(100, 100), 50) << QStringList()
                                       << QPointF(0, 0);
    }
    void labels()
    {
        QFETCH(int, kind);
        QFETCH(QList<QPointF>, points);
        QFETCH(QStringList, lines);
        QFETCH(QPointF, root);
        const auto s = makeKind(kind);
        s->pts = points;
        QCOMPARE(s->labelStringList(), lines);
        QCOMPARE(s->labelRoot(), root);
    }

    void triangleGrab_data()
    {
        QTest::addColumn<QList<QPointF>>("points");
        QTest::addColumn<QPointF>("p");
        QTest::addColumn<bool>("grabs");
        const QList<QPointF> t{QPointF(50, 0), QPointF(0, 100), QPointF(100, 100)};
        QTest::newRow("inside") << t << QPointF(50, 50) << true;
        QTest::newRow("on a corner") << t << QPointF(0, 100) << true;
        QTest::newRow("outside, no tolerance") << t << QPointF(50, 101) << false;
        // At y = 10 the triangle spans only x = 45 to 55. This point is in its bounding box but
        // not in the triangle, so a box test would fail here.
        QTest::newRow("beside the apex") << t << QPointF(30, 10) << false;
        const QList<QPointF> flat{QPointF(0, 0), QPointF(50, 0), QPointF(100, 0)};
        // A triangle without area is never hit, even at its own points, whereas a corner of a real
        // triangle counts as inside.
        QTest::newRow("no area, on it") << flat << QPointF(50, 0) << false;
        const QList<QPointF> dot{QPointF(5, 5), QPointF(5, 5), QPointF(5, 5)};
        QTest::newRow("one place") << dot << QPointF(5, 5) << false;
    }
    void triangleGrab()
    {
        QFETCH(QList<QPointF>, points);
        QFETCH(QPointF, p);
        QFETCH(bool, grabs);
        ZeTriangle t;
        t.pts = points;
        QCOMPARE(t.isMoved(p), grabs);
    }

    // The centre is (100,60) and the start radius 50, so the apex is at y = 10. The pointer is
    // projected onto the ray from centre to apex: (130,5) counts as (100,5), radius 55. Radius 60
    // just touches the picture's top and is allowed. Going further, or past the centre, changes
    // nothing.
    void pentagonFollowsTheApexInsideThePicture_data()
    {
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<double>("apexY");
        QTest::newRow("R 55") << QPointF(100, 5) << 5.0;
        QTest::newRow("R 60 is the limit") << QPointF(100, 0) << 0.0;
        QTest::newRow("beyond: refused") << QPointF(100, -1) << 10.0;
        QTest::newRow("off the ray, R 55") << QPointF(130, 5) << 5.0;
        QTest::newRow("past the centre: refused") << QPointF(100, 70) << 10.0;
    }
    void pentagonFollowsTheApexInsideThePicture()
    {
        QFETCH(QPointF, to);
        QFETCH(double, apexY);
        // The limit is the whole picture, also with a crop in force.
        resetContext(1000, 800, 1.0, QRect(QPoint(200, 200), QPoint(400, 400)));
        ZePentagon pg;
        // The pentagon lies entirely outside the crop set above, so the accepted rows show that
        // the crop does not limit it.
        pg.pts = ZePentagon::corners(QPointF(100, 60), 50);
        QCOMPARE(pg.pts[0], QPointF(100, 10));
        pg.resize(0, to);
        QVERIFY(qAbs(pg.pts[0].y() - apexY) < 1e-9);
        QVERIFY(qAbs(pg.pts[0].x() - 100) < 1e-9);
        // The centre stays.
        const double c = pg.pts[0].y() + (pg.pts[2].y() - pg.pts[0].y()) / 1.8090169943749475;
        // The divisor is 1 + cos 36 degrees, the height of a pentagon in units of its radius, and
        // corner 2 is on the base. For radius 55 the base is at 104.5 and the apex at 5, so 5 +
        // 99.5 / 1.809 gives 60 again.
        QVERIFY(qAbs(c - 60) < 1e-9);
    }

    void pentagonCornerSideAndGrab()
    {
        ZePentagon pg;
        pg.pts = ZePentagon::corners(QPointF(300, 300), 50);
        // Corner 3 (bottom right) pulled outward along its ray.
        const QPointF c(300, 300);
        // 1.2 times the radius of 50 along the same ray puts the target 60 from the centre.
        const QPointF out = c + (pg.pts[3] - c) * 1.2;
        pg.resize(3, out);
        QVERIFY(qAbs(ZeShape::calcDistance(pg.pts[3], c) - 60) < 1e-6);
        const QList<QPointF> before = pg.pts;
        // Mirrors the corner through the centre. Its distance along the ray is then negative,
        // which must be refused, not turned into a positive radius.
        pg.resize(3, c - (pg.pts[3] - c)); // the foot on the far side
        QCOMPARE(pg.pts, before);
        QVERIFY(pg.isMoved(c));
        // The radius is now 60, so the apex is at y = 240 and this point is 3 above it.
        QVERIFY(!pg.isMoved(QPointF(300, 237)));
    }

    void starTips()
    {
        ZeStar st;
        st.pts = ZeStar::corners(QPointF(300, 300), 100);
        QCOMPARE(st.isResized(st.pts[4]), 4);
        QCOMPARE(st.isResized(st.pts[3]), -1); // inner corners are no handles
        const QList<QPointF> before = st.pts;
        // Tip 0 starts at (300,200), so y = 350 lies on the far side of the centre.
        st.resize(0, QPointF(300, 350)); // tip 0 dragged across the centre
        QCOMPARE(st.pts, before);
        // The pointer is projected onto the vertical ray of tip 6, so its sideways offset of 10 is
        // lost. All tips follow, and tip 0 moves up to 300 - 120 = 180.
        st.resize(6, QPointF(310, 420)); // bottom tip outward: R 120
        QVERIFY(pointNear(st.pts[6], QPointF(300, 420), 1e-9));
        QVERIFY(pointNear(st.pts[0], QPointF(300, 180), 1e-9));
        // This would need radius 501 and leave the 800 high picture, so the radius of 120 is kept.
        st.resize(6, QPointF(300, 801)); // past the picture's bottom
        QVERIFY(pointNear(st.pts[6], QPointF(300, 420), 1e-9));
    }

    void starGrab_data()
    {
        QTest::addColumn<QPointF>("p");
        QTest::addColumn<bool>("grabs");
        QTest::newRow("centre") << QPointF(300, 300) << true;
        QTest::newRow("inside a tip") << QPointF(300, 215) << true;
        // The point is about 81 from the centre, less than the tip radius of 100, but lies in the
        // notch between two tips. The test must therefore follow the outline, not a circle.
        QTest::newRow("between two tips") << QPointF(340, 230) << false;
        // Tip 0 is at y = 200. One unit above it already misses, so the star has no tolerance.
        QTest::newRow("outside") << QPointF(300, 199) << false;
    }
    void starGrab()
    {
        QFETCH(QPointF, p);
        QFETCH(bool, grabs);
        ZeStar st;
        st.pts = ZeStar::corners(QPointF(300, 300), 100);
        QCOMPARE(st.isMoved(p), grabs);
    }

    void starMarksOnlyItsTips()
    {
        ZeStar st;
        st.pts = ZeStar::corners(QPointF(100, 100), 80);
        st.selected = true;
        // A black outline on a black image disappears, so whatever green is found belongs to a
        // handle mark.
        st.color = Qt::black;
        QImage img = blank(200, 200, Qt::black);
        {
            // The inner block ends the painter before the image is read.
            QPainter p(&img);
            st.paintShape(p);
        }
        const QPoint tip = st.pts[0].toPoint(), inner = st.pts[1].toPoint();
        // Sampled 3 pixels below the point: a tip has a mark there, an inner corner must not.
        QVERIFY(qGreen(img.pixel(tip.x(), tip.y() + 3)) > 90);
        QVERIFY(qGreen(img.pixel(inner.x(), inner.y() + 3)) < 10);
    }

    // Corner radius (w + 10) / s: 12 at width 2 and scale 1, 6 at scale 2.
    void roundRectRadiusOnPixels_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("edgeAtX14");
        QTest::addColumn<bool>("arcAt14_13");
        QTest::newRow("s1 radius 12") << 1.0 << false << true;
        QTest::newRow("s2 radius 6") << 2.0 << true << false;
    }
    void roundRectRadiusOnPixels()
    {
        QFETCH(double, scale);
        QFETCH(bool, edgeAtX14);
        QFETCH(bool, arcAt14_13);
        resetContext(1000, 800, scale);
        // (2 + 10) / 1 = 12 and (2 + 10) / 2 = 6: the radius is given in picture units and shrinks
        // as the view scale grows.
        QCOMPARE(ZeRoundRect::cornerRadius(2), scale == 1.0 ? 12 : 6);
        ZeRoundRect rr;
        rr.pts = rectPts(10, 10, 110, 70);
        QImage img = blank(130, 90);
        {
            QPainter p(&img);
            rr.paintShape(p);
        }
        QCOMPARE(near(img.pixel(14, 10), Qt::red, 90), edgeAtX14);
        // At radius 12 the arc is centred on (22,22). (14,13) is sqrt(64 + 81) = 12.04 away and so
        // on the line, while (14,10) is 14.4 away and outside. At radius 6 the centre is (16,16):
        // (14,10) is 6.3 away, on the line, and (14,13) only 3.6, inside.
        QCOMPARE(near(img.pixel(14, 13), Qt::red, 90), arcAt14_13);
        // The middle of the top edge is straight at either radius, which shows that the outline
        // was painted at all.
        QVERIFY(near(img.pixel(60, 10), Qt::red, 90));
    }
};

// Supplies main() with an application object. The moc output is included below because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestPolyShapes)
#include "tst_polyshapes.moc"
