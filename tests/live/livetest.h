// Helpers shared by the tests of the live pages: answering modal dialogs
// from a timer, frames for the display page, the settings store and clicks.
#ifndef LIVETEST_H
#define LIVETEST_H

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QImage>
#include <QSettings>
#include <QTimer>
#include <QtTest>

#include <functional>

// Owner of the pending watchers, so a test can drop those it left behind.
inline QObject& modalWatchers()
{
    static QObject owner;
    return owner;
}

// Runs fn on the next modal widget of type T once it shows (polled, so a
// dialog opened inside a nested event loop is found too).
template <typename T>
void whenModal(std::function<void(T*)> fn, int timeoutMs = 10000)
{
    auto* timer = new QTimer(&modalWatchers());
    timer->setInterval(10);
    auto* clock = new QElapsedTimer;
    clock->start();
    QObject::connect(timer, &QObject::destroyed, [clock]() { delete clock; });
    QObject::connect(timer, &QTimer::timeout, [timer, clock, fn, timeoutMs]() {
        T* w = dynamic_cast<T*>(QApplication::activeModalWidget());
        if (!w && clock->elapsed() < timeoutMs)
            return;
        timer->stop();
        timer->deleteLater();
        if (w)
            fn(w);
    });
    timer->start();
}

// Drops the watchers whose dialog never came.
inline void dropModalWatchers()
{
    qDeleteAll(modalWatchers().findChildren<QTimer*>());
}

// Accepts the save dialog with its proposed name, or with name when given
// (a bare name goes into the proposed folder). What the dialog proposed is
// left in *proposed.
inline void answerSaveDialog(const QString& name = QString(), QString* proposed = nullptr)
{
    whenModal<QFileDialog>([name, proposed](QFileDialog* dlg) {
        const QStringList files = dlg->selectedFiles();
        if (proposed)
            *proposed = files.value(0);
        if (!name.isEmpty())
            dlg->selectFile(name);
        static_cast<QDialog*>(dlg)->accept();
    });
}

// A frame as the camera delivers it: RGB24 rows, padded to 4 bytes.
inline QImage cameraFrame(int w, int h, const QColor& color)
{
    QImage frame(w, h, QImage::Format_RGB888);
    frame.fill(color);
    return frame;
}

// Red pixels along a horizontal band of the picture.
inline int redAlong(const QImage& img, int y)
{
    int n = 0;
    for (int x = 0; x < img.width(); ++x) {
        const QColor c = img.pixelColor(x, y);
        n += (c.red() > 180 && c.green() < 90 && c.blue() < 90) ? 1 : 0;
    }
    return n;
}

// The program's settings store (in the test's own home).
inline QSettings* openStore()
{
    return new QSettings(QSettings::NativeFormat, QSettings::UserScope, "Orvana",
                         "Orvana Glimmer Education Series");
}

// A left click in the middle of a button, as press and release.
inline void press(QWidget* b)
{
    QTest::mousePress(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
    QTest::mouseRelease(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
}

#endif
