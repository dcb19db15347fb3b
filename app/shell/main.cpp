/*
 * Brings the program up in a fixed order, then runs the event loop. The font, string and library
 * singletons are initialised before the window, because MainWindow's constructor already builds
 * the launch page from them and calls through the library pointers. The screens decide the
 * window's ratio and minimum size.
 */
#include "mainwindow.h"
#include "zeallocator.h"
#include "zefont.h"
#include "zelibloader.h"
#include "zemaploader.h"
#include "zescreenlayout.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QTimer>

int main(int argc, char** argv)
{
    ZeTuneAllocator();
    QApplication app(argc, argv);

    ZeMapLoader::instance().init();
    ZeFont::instance().init();
    ZeLibLoader::instance().init();

    QVector<ZeScreenInfo> screens;
    for (QScreen* s : QGuiApplication::screens())
        screens.append({s->size(), s->availableSize()});
    const ZeWindowLayout layout = ZeComputeWindowLayout(
        screens, QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight));

    MainWindow window(layout.ratio, nullptr);
    window.setMinimumSize(layout.width, layout.height);
    if (QScreen* primary = QGuiApplication::primaryScreen()) {
        const QRect avail = primary->availableGeometry();
        // Centred across the available width but flush with its top: with 1920 available and a
        // layout 1600 wide, the window starts 160 in from the left edge.
        window.move(avail.left() + (avail.width() - layout.width) / 2, avail.top());
    }
    window.show();

    // For unattended runs (smoke tests, screenshots): close after a while.
    const int quitAfter = qEnvironmentVariableIntValue("LUMERIN_QUIT_AFTER_MS");
    if (quitAfter > 0)
        QTimer::singleShot(quitAfter, &window, &QWidget::close);

    return app.exec();
}
