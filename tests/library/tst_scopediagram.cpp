#include "zeglobal.h"
#include "zemakernote.h"
#include "zemaploader.h"
#include "zepngexif.h"
#include "zepopoverwidget.h"
#include "zescopepresentwidget.h"

#include <QBuffer>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QtTest>

#include <cmath>

namespace {
// Filled only while captureLog is installed. It lives across data rows, so a test must clear it
// before capturing.
QStringList g_log;

void captureLog(QtMsgType, const QMessageLogContext&, const QString& msg) { g_log << msg; }

QByteArray pngBytes(const QSize& size)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(QColor("#bfefff"));
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// Five plain points, the last repeating the first, so the outline is closed without a separate
// closing step. Every square runs in the same direction, which matters where one is nested in
// another.
QList<tagSPOINT> square(float x, float y, float side)
{
    return {{x, y, 0}, {x + side, y, 0}, {x + side, y + side, 0}, {x, y + side, 0}, {x, y, 0}};
}

ZeDiagramPart part(int id, QPointF anchor, QList<tagSPOINT> points)
{
    ZeDiagramPart p;
    p.id = id;
    p.anchor = anchor;
    p.points = points;
    return p;
}

QByteArray noteFor(const ZeDiagram& d)
{
    return ZeMakerNote::buildValue(ZeMakerNote::guiddllV5(), ZeScopeDiagram::encodeBody(d));
}

// A test picture of 860 x 900: in a 1920 x 1080 page at scale 1 the picture
// view is exactly that size, so picture and view pixels coincide.
const QSize kPicture(860, 900);

// The file is flushed and closed when f goes out of scope, before the caller loads it. Opening for
// writing truncates, so data rows may reuse one name.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

void move(QWidget* w, QPoint pos)
{
    // No button is held, so QApplication passes the event on only if the widget has mouse tracking
    // switched on. sendEvent is synchronous: signals emitted by the handler have arrived when move
    // returns. The position is in the widget's own coordinates, and the real cursor stays where it
    // is.
    QMouseEvent ev(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &ev);
}

// Where the leader of a bubble with its arrow on the left or right side ends.
QPoint leaderEnd(const ZePopoverWidget* b)
{
    const QRect g = b->geometry();
    const int pos = b->m_arrowPos;
    const int x = pos >= 7 ? g.x() + g.width() : g.x();
    const int along = (pos == 2 || pos == 8) ? g.height() / 2 : b->arrowOffset();
    return QPoint(x, g.y() + along);
}

// Counts paint events as they pass. Returning false hands each event on, so the watched widget
// still paints as usual.
struct PaintCounter : QObject
{
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};
} // namespace

class TestScopeDiagram : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

    // A page of 1920 x 1080 showing the picture at path.
    ZeScopePresentWidget* page(const QString& path, const QString& name = "Scope")
    {
        // Created without a parent: the caller owns the page, and the tests hold it in a
        // QScopedPointer so that a failed check, which returns early, still deletes it.
        auto* w = new ZeScopePresentWidget(name);
        w->resize(1920, 1080);
        w->show();
        // Geometry comes from the layout at show; exposure only settles painting.
        (void)QTest::qWaitForWindowExposed(w);
        // Loaded last, when the layout has already given the picture view its final size.
        w->loadImage(path);
        return w;
    }

private slots:
    void initTestCase()
    {
        // The pixel numbers in the tests assume an unscaled window. The texts must be loaded
        // before a page is built, since the tests look up the expected strings in the same loader.
        g_windowRatio = 1.0f;
        ZeMapLoader::instance().loadXML(ZE_SOURCE_DIR "/i18n/en.xml", false);
        QVERIFY(m_dir.isValid());
    }

    // Our writer's picture read back through Exiv2 by the page: kind, ids,
    // anchors and path elements equal the source.
    void roundTripThroughPage()
    {
        ZeDiagram d;
        d.kind = 1;
        // Between them the three parts cover a cubic edge, an outline of two sub-paths and a plain
        // square. The fractions .5 and .25 survive storage as 32-bit floats, so anchors can be
        // compared directly.
        d.parts << part(3, {120, 140}, {{100, 100, 0}, {130, 80, 1}, {170, 80, 1}, {200, 100, 0},
                                        {200, 200, 0}, {100, 200, 0}, {100, 100, 0}})
                << part(8, {400.5f, 610.25f}, square(300, 500, 200) + QList<tagSPOINT>{{-1, -1, 0}}
                                                + square(350, 550, 50))
                << part(11, {700, 800}, square(650, 750, 100));
        const QString path = writeFile(m_dir, "rt.png", ZePngExif::insertExif(pngBytes(kPicture), noteFor(d)));
        QScopedPointer<ZeScopePresentWidget> w(page(path, "Stereo"));
        QCOMPARE(w->kind(), 1);
        // SCOPE_WHOLE is not in the picture. The page adds it for the microscope as a whole, and
        // as it has no outline there is one object more than there are paths.
        QCOMPARE(w->objects().keys(), (QList<eScopePart>{SCOPE_WHOLE, SCOPE_FOCUS_KNOB, SCOPE_STAGE, SCOPE_BASE}));
        const auto& paths = w->imageView()->graphWidget()->paths();
        QCOMPARE(paths.size(), 3);
        for (const ZeDiagramPart& p : d.parts) {
            const auto id = eScopePart(p.id);
            QCOMPARE(w->objects().value(id).anchor, p.anchor);
            // The expected path comes from the same buildOutline, so this proves that the points
            // arrive intact. The rules for turning points into curves are tested with the outline
            // rows of the maker-note tests.
            const QPainterPath expected = ZeScopeDiagram::buildOutline(p.points);
            QCOMPARE(paths.value(id).elementCount(), expected.elementCount());
            for (int i = 0; i < expected.elementCount(); ++i) {
                QCOMPARE(paths.value(id).elementAt(i).type, expected.elementAt(i).type);
                QCOMPARE(QPointF(paths.value(id).elementAt(i)), QPointF(expected.elementAt(i)));
            }
        }
        QCOMPARE(w->infoWidget()->title(), QString("Stereo"));
        QCOMPARE(w->infoWidget()->content(), ZeMapLoader::instance().value("id_inf_sm"));
        QCOMPARE(w->objects().value(SCOPE_FOCUS_KNOB).content, ZeMapLoader::instance().value("id_inf_sm_fk"));
        QCOMPARE(w->objects().value(SCOPE_FOCUS_KNOB).title, ZeMapLoader::instance().value("id_fk"));
    }

    void rejected_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("logsExiv2");
        QTest::addColumn<bool>("picture");
        const QByteArray png = pngBytes(kPicture);
        ZeDiagram d;
        d.kind = 0;
        d.parts << part(0, {10, 10}, square(0, 0, 800));
        const QByteArray good = noteFor(d);
        // Rows whose picture is sound must show it and log nothing from Exiv2, even though the
        // note is absent or unusable. Only files that are no picture at all produce an Exiv2
        // message and leave the view empty.
        QTest::newRow("no EXIF") << png << false << true;
        QTest::newRow("value of 16 bytes") << ZePngExif::insertExif(png, ZeMakerNote::guidMakerNote()) << false << true;
        // Forty bytes end inside the digest, well before the kind at offset 52.
        QTest::newRow("header cut short") << ZePngExif::insertExif(png, good.left(40)) << false << true;
        QByteArray wrong = good;
        wrong[3] = char(wrong[3] ^ 1);
        QTest::newRow("wrong signature") << ZePngExif::insertExif(png, wrong) << false << true;
        QTest::newRow("garbage") << QByteArray("this is not a picture of anything, just words") << true << false;
        QTest::newRow("empty file") << QByteArray() << true << false;
    }

    // A plain picture: no outline reacts, the card stays empty.
    void rejected()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, logsExiv2);
        QFETCH(bool, picture);
        const QString path = writeFile(m_dir, QString("rej_%1.png").arg(QTest::currentDataTag()).replace(' ', '_'), file);
        g_log.clear();
        // No check may stand between installing the handler and restoring the old one: a failing
        // QCOMPARE returns at once and would leave captureLog in place for all later tests.
        const auto old = qInstallMessageHandler(captureLog);
        QScopedPointer<ZeScopePresentWidget> w(page(path));
        qInstallMessageHandler(old);
        QCOMPARE(w->kind(), -1);
        QCOMPARE(!w->imageView()->image().isNull(), picture);
        QVERIFY(w->objects().isEmpty());
        QVERIFY(w->imageView()->graphWidget()->paths().isEmpty());
        QCOMPARE(w->infoWidget()->title(), QString());
        QCOMPARE(w->infoWidget()->content(), QString());
        const bool logged = !g_log.filter(QRegularExpression("^Exiv2: ")).isEmpty();
        QCOMPARE(logged, logsExiv2);
        QSignalSpy spy(w->imageView()->graphWidget(), &ZeScopeGraphWidget::scopePartSelected);
        // With no outlines the position does not matter; any signal here would mean that a part
        // was found where none exists.
        move(w->imageView()->graphWidget(), QPoint(100, 100));
        QCOMPARE(spy.count(), 0);
    }

    void tolerated_data()
    {
        QTest::addColumn<QByteArray>("note");
        QTest::addColumn<QList<int>>("ids");
        ZeDiagram d;
        d.kind = 0;
        d.parts << part(2, {10, 10}, square(0, 0, 100)) << part(5, {210, 10}, square(200, 0, 100))
                << part(9, {410, 10}, square(400, 0, 100));
        const QByteArray good = noteFor(d);
        QByteArray digest = good;
        // Offset 33 lies in the digest and offset 20, changed further down, in the second
        // identifier. Neither keeps the page from showing all three parts.
        digest[33] = char(digest[33] ^ 0x40);
        QTest::newRow("wrong digest") << digest << QList<int>{-1, 2, 5, 9};
        QByteArray kindSig = good;
        kindSig[20] = 'x';
        QTest::newRow("other kind signature") << kindSig << QList<int>{-1, 2, 5, 9};
        // One missing byte spoils the whole last record, so part 9 disappears while the two before
        // it stay.
        QTest::newRow("last record truncated") << good.left(good.size() - 1) << QList<int>{-1, 2, 5};
        ZeDiagram none;
        none.kind = 0;
        QTest::newRow("no parts") << noteFor(none) << QList<int>{-1};
        ZeDiagram noOutline;
        noOutline.kind = 0;
        noOutline.parts << part(7, {5, 5}, {});
        QTest::newRow("part without outline") << noteFor(noOutline) << QList<int>{-1, 7};
        ZeDiagram strange;
        strange.kind = 0;
        strange.parts << part(12, {5, 5}, square(0, 0, 50)) << part(4, {5, 5}, square(100, 100, 50));
        // Id 12 is not among the known parts. It is passed over without ending the list, so part 4
        // behind it is still read.
        QTest::newRow("unknown id skipped") << noteFor(strange) << QList<int>{-1, 4};
    }

    // Defects the reader lets through keep what could be read.
    void tolerated()
    {
        QFETCH(QByteArray, note);
        QFETCH(QList<int>, ids);
        const QString path = writeFile(m_dir, "tol.png", ZePngExif::insertExif(pngBytes(kPicture), note));
        QScopedPointer<ZeScopePresentWidget> w(page(path, "Compound"));
        QCOMPARE(w->kind(), 0);
        QList<int> got;
        for (eScopePart p : w->objects().keys())
            got << int(p);
        QCOMPARE(got, ids);
        for (int id : ids) {
            // Two ids are exempt: -1 is the microscope as a whole, without an outline, and 7
            // occurs only in the row whose part has no points. That part is still listed as an
            // object.
            if (id >= 0 && id != 7)
                QVERIFY(w->imageView()->graphWidget()->paths().contains(eScopePart(id)));
        }
        QVERIFY(!w->imageView()->graphWidget()->paths().contains(SCOPE_STAGE_CLIPS));
        QCOMPARE(w->infoWidget()->content(), ZeMapLoader::instance().value("id_inf_cm"));
    }

    void hitTest_data()
    {
        QTest::addColumn<QPoint>("picturePoint");
        QTest::addColumn<int>("part");
        QTest::newRow("lower id wins the overlap") << QPoint(75, 75) << 3;
        QTest::newRow("only the higher id") << QPoint(140, 140) << 8;
        QTest::newRow("ring") << QPoint(310, 310) << 5;
        // Both squares run the same way round, so a winding fill would cover the hole as well. It
        // stays open only if the path is filled by the odd-even rule.
        QTest::newRow("hole does not hit") << QPoint(350, 350) << -1;
        QTest::newRow("outside") << QPoint(600, 50) << -1;
        // The straight edge lies at y 300, so (600,255) is hit only if the two controls really
        // bend the outline.
        QTest::newRow("curved bulge") << QPoint(600, 255) << 10;
    }

    // Scale 2 and offset (10, 20): picture points map to widget points.
    void hitTest()
    {
        QFETCH(QPoint, picturePoint);
        QFETCH(int, part);
        ZeScopeGraphWidget g;
        g.resize(1400, 1000);
        // The stage is added before the focus knob, yet the knob wins where they overlap from 50
        // to 100. The lower id decides, not the order of adding.
        g.addPath(SCOPE_STAGE, square(50, 50, 100));
        g.addPath(SCOPE_FOCUS_KNOB, square(0, 0, 100));
        g.addPath(SCOPE_OBJECTIVE, square(300, 300, 100) + QList<tagSPOINT>{{-1, -1, 0}} + square(325, 325, 50));
        // A line across the top at y 300 and a cubic bulge below it to about y 270.
        g.addPath(SCOPE_ARM, {{500, 300, 0}, {700, 300, 0}, {700, 260, 1}, {500, 220, 1}, {500, 300, 0}});
        g.setMapping(2.0, QPointF(10, 20));
        QSignalSpy spy(&g, &ZeScopeGraphWidget::scopePartSelected);
        // Picture to widget is scale times point plus offset: (75,75) becomes (160,170).
        move(&g, QPoint(10 + 2 * picturePoint.x(), 20 + 2 * picturePoint.y()));
        QCOMPARE(int(g.highlighted()), part);
        // The highlight starts at -1, so a miss on the first move is no change and emits nothing.
        QCOMPARE(spy.count(), part == -1 ? 0 : 1);
        if (part != -1)
            QCOMPARE(int(spy.at(0).at(0).value<eScopePart>()), part);
    }

    void emitsAndRepaintsOnlyOnChange()
    {
        ZeScopeGraphWidget g;
        g.resize(400, 400);
        g.addPath(SCOPE_EYEPIECE, square(0, 0, 100));
        g.addPath(SCOPE_BASE, square(200, 200, 100));
        PaintCounter counter;
        g.installEventFilter(&counter);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        // Paints still pending from showing the widget are worked off before the counter is reset,
        // otherwise they would be charged to the first move.
        QCoreApplication::processEvents();
        QSignalSpy spy(&g, &ZeScopeGraphWidget::scopePartSelected);
        counter.paints = 0;
        // Three moves within the first square, two within the second, two outside both. Each group
        // may emit once, on entry. Leaving all parts counts as a change too and reports
        // SCOPE_WHOLE.
        const QList<QPoint> path = {{10, 10}, {20, 20}, {50, 60}, {250, 250}, {260, 255}, {150, 150}, {160, 150}};
        const QList<int> expectedEmits = {1, 1, 1, 2, 2, 3, 3};
        QList<int> paintsAfter;
        for (int i = 0; i < path.size(); ++i) {
            move(&g, path[i]);
            // A repaint requested with update() is only queued, so the event loop has to run
            // before the count is read.
            QCoreApplication::processEvents();
            QCOMPARE(spy.count(), expectedEmits[i]);
            paintsAfter << counter.paints;
        }
        QCOMPARE(spy.at(0).at(0).value<eScopePart>(), SCOPE_EYEPIECE);
        QCOMPARE(spy.at(1).at(0).value<eScopePart>(), SCOPE_BASE);
        QCOMPARE(spy.at(2).at(0).value<eScopePart>(), SCOPE_WHOLE);
        // A move that changes nothing paints nothing.
        QCOMPARE(paintsAfter[1], paintsAfter[0]);
        QCOMPARE(paintsAfter[2], paintsAfter[0]);
        QVERIFY(paintsAfter[3] > paintsAfter[2]);
        QCOMPARE(paintsAfter[4], paintsAfter[3]);
        QCOMPARE(paintsAfter[6], paintsAfter[5]);
    }

    void bubble_data()
    {
        QTest::addColumn<QPoint>("anchor");
        QTest::addColumn<int>("arrowPos");
        QTest::addColumn<QRect>("rect");
        // w 150, h 54, leader 60, L 60.5, margin 6, view 860 x 900.
        QTest::newRow("left half, room") << QPoint(300, 400) << 8 << QRect(90, 373, 210, 54);
        QTest::newRow("left half, just room") << QPoint(220, 400) << 8 << QRect(10, 373, 210, 54);
        QTest::newRow("left edge shortens leader") << QPoint(200, 400) << 8 << QRect(6, 373, 194, 54);
        QTest::newRow("left half, just fits without leader") << QPoint(156, 400) << 8 << QRect(6, 373, 150, 54);
        // No room left of the tip: the bubble goes right of it, leader and all.
        QTest::newRow("at the left edge, other side") << QPoint(100, 400) << 2 << QRect(100, 373, 210, 54);
        QTest::newRow("right half, room") << QPoint(500, 400) << 2 << QRect(500, 373, 210, 54);
        QTest::newRow("right edge shortens leader") << QPoint(700, 400) << 2 << QRect(700, 373, 154, 54);
        QTest::newRow("at the right edge, other side") << QPoint(800, 400) << 8 << QRect(590, 373, 210, 54);
        // Near the top or bottom the bubble stays inside and its leader still
        // leaves level with the tip, from nearer that end.
        QTest::newRow("near the top") << QPoint(300, 10) << 7 << QRect(90, 6, 210, 54);
        QTest::newRow("near the bottom") << QPoint(500, 880) << 1 << QRect(500, 840, 210, 54);
    }

    void bubble()
    {
        QFETCH(QPoint, anchor);
        QFETCH(int, arrowPos);
        QFETCH(QRect, rect);
        ZeDiagram d;
        d.kind = 0;
        d.parts << part(5, anchor, square(10, 10, 100));
        const QString path = writeFile(m_dir, "bubble.png", ZePngExif::insertExif(pngBytes(kPicture), noteFor(d)));
        QScopedPointer<ZeScopePresentWidget> w(page(path));
        ZeScopeImageView* view = w->imageView();
        QCOMPARE(view->size(), kPicture);
        QCOMPARE(view->viewScale(), 1.0);
        QCOMPARE(view->viewOffset(), QPointF(0, 0));
        QVERIFY(!w->bubble());
        move(view->graphWidget(), QPoint(50, 50));
        QPointer<ZePopoverWidget> b = w->bubble();
        QVERIFY(b);
        QCOMPARE(b->parentWidget(), view);
        QCOMPARE(b->m_arrowPos, arrowPos);
        QVERIFY(b->m_arrowSpace >= 0);
        QCOMPARE(b->geometry(), rect);
        QVERIFY(view->rect().adjusted(6, 6, -6, -6).contains(b->geometry()));
        QCOMPARE(leaderEnd(b), anchor);
        QCOMPARE(w->infoWidget()->title(), ZeMapLoader::instance().value("id_ol"));
        QCOMPARE(w->infoWidget()->content(), ZeMapLoader::instance().value("id_inf_ol"));
        QVERIFY(b->testAttribute(Qt::WA_TransparentForMouseEvents));
        // Off the part: the bubble goes (it deletes itself), the whole-microscope texts return.
        move(view->graphWidget(), QPoint(600, 600));
        QTRY_VERIFY(b.isNull());
        QVERIFY(!w->bubble());
        QCOMPARE(w->infoWidget()->title(), QString("Scope"));
        QCOMPARE(w->infoWidget()->content(), ZeMapLoader::instance().value("id_inf_cm"));
    }

    void lessonBubbles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<float>("ratio");
        QTest::addColumn<QSize>("pageSize");
        const QString cm = ":/images/microscope/Compound Microscope.png";
        const QString sm = ":/images/microscope/Stereo Microscope.png";
        QTest::newRow("compound, 1") << cm << 1.0f << QSize(1920, 1080);
        QTest::newRow("compound, 2/3") << cm << 0.6666667f << QSize(1280, 720);
        QTest::newRow("stereo, 1") << sm << 1.0f << QSize(1920, 1080);
        QTest::newRow("stereo, 2/3") << sm << 0.6666667f << QSize(1280, 720);
    }

    // Every part's bubble of the real pictures lies inside the view with the
    // edge margin, and its leader ends on the part's anchor.
    void lessonBubbles()
    {
        QFETCH(QString, file);
        QFETCH(float, ratio);
        QFETCH(QSize, pageSize);
        g_windowRatio = ratio;
        auto restore = qScopeGuard([] { g_windowRatio = 1.0f; });
        QScopedPointer<ZeScopePresentWidget> w(new ZeScopePresentWidget("Lesson"));
        w->resize(pageSize);
        w->show();
        (void)QTest::qWaitForWindowExposed(w.data());
        w->loadImage(file);
        ZeScopeImageView* view = w->imageView();
        const int m = int(6 * double(ratio) + 0.5);
        const QRect inside = view->rect().adjusted(m, m, -m, -m);
        const double s = view->viewScale();
        const QPointF o = view->viewOffset();
        QVERIFY(w->objects().size() > 9);
        for (auto it = w->objects().cbegin(); it != w->objects().cend(); ++it) {
            if (it.key() == SCOPE_WHOLE)
                continue;
            emit view->graphWidget()->scopePartSelected(it.key());
            ZePopoverWidget* b = w->bubble();
            QVERIFY(b);
            const QString where = QString("part %1: bubble %2,%3 %4x%5 in %6x%7")
                                      .arg(int(it.key())).arg(b->x()).arg(b->y()).arg(b->width())
                                      .arg(b->height()).arg(view->width()).arg(view->height());
            QVERIFY2(inside.contains(b->geometry()), qPrintable(where));
            const QPoint tip(int(std::lround(it->anchor.x() * s + o.x())), int(std::lround(it->anchor.y() * s + o.y())));
            QCOMPARE(leaderEnd(b), tip);
        }
    }

    void lessonPictures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("probes");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<QString>("whole");
        QTest::newRow("compound") << ":/images/microscope/Compound Microscope.png" << "compound" << QSize(2000, 2532)
                                  << 0 << QList<int>{0, 2, 3, 4, 5, 7, 8, 9, 10, 11} << "id_inf_cm";
        QTest::newRow("stereo") << ":/images/microscope/Stereo Microscope.png" << "stereo" << QSize(1800, 1800) << 1
                                << QList<int>{0, 3, 4, 5, 7, 8, 9, 10, 11} << "id_inf_sm";
    }

    // The real pictures: size, kind, parts; each part's probe point, hovered,
    // selects that part.
    void lessonPictures()
    {
        QFETCH(QString, file);
        QFETCH(QString, probes);
        QFETCH(QSize, size);
        QFETCH(int, kind);
        QFETCH(QList<int>, ids);
        QFETCH(QString, whole);
        QCOMPARE(QImage(file).size(), size);
        QScopedPointer<ZeScopePresentWidget> w(page(file, "Lesson"));
        QCOMPARE(w->kind(), kind);
        QList<int> got;
        for (eScopePart p : w->imageView()->graphWidget()->paths().keys())
            got << int(p);
        QCOMPARE(got, ids);
        QCOMPARE(w->objects().size(), ids.size() + 1);
        for (int id : ids) {
            const QPointF a = w->objects().value(eScopePart(id)).anchor;
            QVERIFY(a.x() >= 0 && a.y() >= 0 && a.x() <= size.width() && a.y() <= size.height());
        }

        // The probe file maps each part id, written as a string, to one [x, y] pair in picture
        // pixels. Its size must equal the number of parts, so a part without a probe fails here.
        QFile pf(QString(ZE_TEST_BIN_DIR "/../../res/lessons/%1.probes.json").arg(probes));
        QVERIFY2(pf.open(QIODevice::ReadOnly), qPrintable(pf.fileName()));
        const QJsonObject obj = QJsonDocument::fromJson(pf.readAll()).object();
        QCOMPARE(obj.size(), ids.size());
        ZeScopeGraphWidget* g = w->imageView()->graphWidget();
        const double s = w->imageView()->viewScale();
        const QPointF o = w->imageView()->viewOffset();
        // Both pictures are larger than the view, so they have to be scaled down.
        QVERIFY(s > 0.2 && s < 1.0);
        QSignalSpy spy(g, &ZeScopeGraphWidget::scopePartSelected);
        for (int id : ids) {
            const QJsonArray p = obj.value(QString::number(id)).toArray();
            QCOMPARE(p.size(), 2);
            // Step off every part first, so each probe is a change.
            move(g, QPoint(2, 2));
            QCOMPARE(int(g->highlighted()), -1);
            QCOMPARE(w->infoWidget()->title(), QString("Lesson"));
            QCOMPARE(w->infoWidget()->content(), ZeMapLoader::instance().value(whole.toLatin1().constData()));
            QVERIFY(!w->bubble());
            // Rounding moves the point by up to half a widget pixel, which is more than half a
            // picture pixel when scaled down. Probes therefore need to lie a little inside their
            // outline.
            move(g, QPoint(qRound(p[0].toDouble() * s + o.x()), qRound(p[1].toDouble() * s + o.y())));
            QCOMPARE(int(g->highlighted()), id);
            QCOMPARE(spy.last().at(0).value<eScopePart>(), eScopePart(id));
            QVERIFY(w->bubble());
            QVERIFY(!w->infoWidget()->content().isEmpty());
        }
    }
};

// QTEST_MAIN sets up the application object that the widgets need before any test slot runs.
QTEST_MAIN(TestScopeDiagram)
#include "tst_scopediagram.moc"
