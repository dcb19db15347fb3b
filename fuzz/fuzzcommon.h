// Shared by the fuzz targets: a headless Qt application for the readers that
// decode pictures or paint, and quiet logs (the readers warn on every bad file).
#ifndef FUZZCOMMON_H
#define FUZZCOMMON_H

#include <QByteArray>
#include <QGuiApplication>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace fuzz {

inline void quietMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

inline void startGuiApp()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qgetenv("ZE_FUZZ_VERBOSE").toInt())
        qInstallMessageHandler(quietMessages);
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

inline QByteArray bytesOf(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), int(size));
}

} // namespace fuzz

#endif
