// Figures for the lesson diagrams: reading a lesson picture's outlines
// (file, Exiv2, parse), presenting a lesson page, and the cost of one hit
// test on a pointer move over the real outlines.
#include "zeglobal.h"
#include "zemakernote.h"
#include "zescopepresentwidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

// Times three jobs for two built-in pictures and prints one line for each picture. The file is
// read into memory once before the clock starts, so the first figure covers extracting and
// decoding the value, not file access. The second builds a new page in every round, and the third
// keeps one page open and walks its picture on a grid of 7-pixel steps. The results are averages
// over rounds, pages and test points.
int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this has to come first.
    // The offscreen plugin needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_windowRatio = 1.0f;
    for (const char* file : {":/images/microscope/Compound Microscope.png", ":/images/microscope/Stereo Microscope.png"}) {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        const QByteArray bytes = f.readAll();
        const int rounds = 50;
        QElapsedTimer t;
        t.start();
        int parts = 0;
        qint64 valueSize = 0;
        for (int i = 0; i < rounds; ++i) {
            QByteArray value;
            ZeMakerNote::readValue(bytes, &value);
            ZeDiagram d;
            ZeScopeDiagram::decodePayload(ZeMakerNote::payloadOf(value), &d);
            parts = d.parts.size();
            valueSize = value.size();
        }
        const double readMs = t.nsecsElapsed() / 1e6 / rounds;

        t.restart();
        const int pages = 5;
        for (int i = 0; i < pages; ++i) {
            ZeScopePresentWidget page("bench");
            page.resize(1920, 1080);
            page.show();
            // Handles the pending show and resize events, so the page has been shown at its size
            // before the picture loads.
            QCoreApplication::processEvents();
            page.loadImage(file);
        }
        const double pageMs = t.nsecsElapsed() / 1e6 / pages;

        ZeScopePresentWidget page("bench");
        page.resize(1920, 1080);
        page.show();
        QCoreApplication::processEvents();
        page.loadImage(file);
        ZeScopeGraphWidget* g = page.imageView()->graphWidget();
        const QSize size = page.imageView()->image().size();
        int tests = 0, hits = 0;
        t.restart();
        for (int y = 0; y < size.height(); y += 7) {
            for (int x = 0; x < size.width(); x += 7) {
                // The comparison counts as 0 or 1, so hits grows by one for a point on a part.
                hits += g->partAt(QPointF(x, y)) != SCOPE_WHOLE;
                ++tests;
            }
        }
        const double hitUs = t.nsecsElapsed() / 1e3 / tests;
        std::printf("%s: %lld-byte MakerNote, %d parts; read+parse %.2f ms; page with picture %.1f ms; "
                    "hit test %.2f us (%d points, %d on a part)\n",
                    file, valueSize, parts, readMs, pageMs, hitUs, tests, hits);
    }
    return 0;
}
