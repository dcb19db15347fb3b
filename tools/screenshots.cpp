// Walks the pages at a given window size and saves a picture of each: the
// launch, menu and tab pages, the lesson cards, a highlighted part on each
// microscope, the camera how-to and the glossary. Run under a real or virtual
// X server (or offscreen) from scripts/screenshots.sh.
// Usage: ze_screenshots <source dir> <output dir> <probe dir> <width> <height> <ratio>
#include "mainwindow.h"
#include "zefont.h"
#include "zeglossarywidget.h"
#include "zemaploader.h"
#include "zescopepresentwidget.h"
#include "zescopewidget.h"
#include "zetabwidget.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QTest>
#include <cstdio>

// Drives the real main window through its own slots, and after each step lets it settle and grabs
// it into a PNG. The map loader and fonts are set up before the window is built, and the window
// must be exposed before the first picture. For the microscope parts, a probe file supplies a
// point, a mouse move is sent there, and the picture is taken only if the graph reports that part
// as highlighted. A failed picture or a missed part lets the run go on but makes it exit with 1,
// while a page of an unexpected type ends it at once.
static bool save(QWidget* w, const QString& path)
{
    QCoreApplication::processEvents();
    QTest::qWait(700); // card zoom, tab and bubble animations settle
    if (!w->grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// Hovers the probe point of a part, as the pointer would.
static bool hover(ZeScopePresentWidget* page, const QString& probes, int part)
{
    QFile f(probes);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // The file maps a part number, as a string key, to an [x, y] pair. Bad JSON or an absent key
    // gives an empty array, which the size check turns into a miss.
    const QJsonArray p = QJsonDocument::fromJson(f.readAll()).object().value(QString::number(part)).toArray();
    if (p.size() != 2)
        return false;
    ZeScopeGraphWidget* g = page->imageView()->graphWidget();
    const double s = page->imageView()->viewScale();
    const QPointF o = page->imageView()->viewOffset();
    // Probe points are stored unscaled, so they follow the view's current scale and offset: x =
    // 400 at scale 0.5 with offset 20 lands on 220.
    const QPoint pos(qRound(p[0].toDouble() * s + o.x()), qRound(p[1].toDouble() * s + o.y()));
    QMouseEvent ev(QEvent::MouseMove, pos, g->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent returns only after the widget has handled the move, so the highlight can be read
    // right after it.
    QApplication::sendEvent(g, &ev);
    return g->highlighted() == part;
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 7) {
        std::fprintf(stderr, "usage: %s srcdir outdir probedir width height ratio\n", argv[0]);
        return 2;
    }
    const QString src = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    const QString probes = QString::fromLocal8Bit(argv[3]);
    const int width = std::atoi(argv[4]);
    const int height = std::atoi(argv[5]);
    const float ratio = float(std::atof(argv[6]));
    QDir().mkpath(out);
    ZeMapLoader::instance().initFrom(src, "en");
    ZeFont::instance().init();

    MainWindow window(ratio, nullptr);
    window.setMinimumSize(width, height);
    window.resize(width, height);
    window.move(0, 0);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    // The size goes into each file name, such as menu_1280x800.png, so runs at other sizes can
    // share the output folder.
    const QString tag = QString("%1x%2").arg(width).arg(height);
    bool ok = save(&window, out + "/launch_" + tag + ".png");
    window.onGetStarted();
    // save stands before ok so that it still runs after an earlier failure; the other order would
    // skip the remaining pictures.
    ok = save(&window, out + "/menu_" + tag + ".png") && ok;
    window.onMenuItemSelected(3);
    ok = save(&window, out + "/tab_" + tag + ".png") && ok;

    window.onMenuItemSelected(1);
    QCoreApplication::processEvents();
    auto* lessons = qobject_cast<ZeScopeWidget*>(window.m_tabWidget->currentPage());
    if (!lessons)
        return 1;
    ok = save(&window, out + "/lessons_cards_" + tag + ".png") && ok;

    struct Shot { int lesson; const char* probes; int part; const char* name; };
    const Shot shots[] = {
        {0, "compound", 5, "lesson_compound_objective"},
        {0, "compound", 3, "lesson_compound_focus"},
        {2, "stereo", 0, "lesson_stereo_eyepiece"},
        {2, "stereo", 8, "lesson_stereo_stage"},
    };
    for (const Shot& s : shots) {
        lessons->presentAt(s.lesson);
        QTest::qWait(100);
        // The page is fetched again after every presentAt, and a null result counts as a miss
        // before hover can use it.
        auto* page = qobject_cast<ZeScopePresentWidget*>(lessons->lessonPage());
        const bool hit = page && hover(page, probes + "/" + s.probes + ".probes.json", s.part);
        if (!hit)
            std::fprintf(stderr, "%s: the part was not hit\n", s.name);
        // Here hit comes first: a picture without its highlight is not written, and the miss still
        // clears ok.
        ok = hit && save(&window, out + "/" + s.name + "_" + tag + ".png") && ok;
    }
    lessons->presentAt(1);
    ok = save(&window, out + "/lesson_camera_" + tag + ".png") && ok;

    window.onGlossaryTriggered();
    QCoreApplication::processEvents();
    auto* glossary = qobject_cast<ZeGlossaryWidget*>(window.m_tabWidget->currentPage());
    if (!glossary)
        return 1;
    ok = save(&window, out + "/glossary_compound_" + tag + ".png") && ok;
    glossary->setCurGlossaryIndex(1);
    ok = save(&window, out + "/glossary_camera_" + tag + ".png") && ok;
    return ok ? 0 : 1;
}
