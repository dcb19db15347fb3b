// Walks the navigation pages at a given window size and saves a picture of
// each: launch, menu and tab page. Run under a real or virtual X server (or
// offscreen) from scripts/screenshots.sh.
// Usage: ze_screenshots <source dir> <output dir> <width> <height> <ratio>
#include "mainwindow.h"
#include "zefont.h"
#include "zemaploader.h"
#include "zetabwidget.h"

#include <QApplication>
#include <QDir>
#include <QStackedWidget>
#include <QTest>
#include <cstdio>

static bool save(QWidget* w, const QString& path)
{
    QCoreApplication::processEvents();
    QTest::qWait(400);  // card and tab animations settle
    if (!w->grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 6) {
        std::fprintf(stderr, "usage: %s srcdir outdir width height ratio\n", argv[0]);
        return 2;
    }
    const QString src = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    const int width = std::atoi(argv[3]);
    const int height = std::atoi(argv[4]);
    const float ratio = float(std::atof(argv[5]));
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
    const QString tag = QString("%1x%2").arg(width).arg(height);
    bool ok = save(&window, out + "/launch_" + tag + ".png");
    window.onGetStarted();
    ok = save(&window, out + "/menu_" + tag + ".png") && ok;
    window.onMenuItemSelected(3);
    ok = save(&window, out + "/tab_" + tag + ".png") && ok;
    return ok ? 0 : 1;
}
