// Burning annotations into 4K pictures of three formats, and the shape store
// on a 4K JPEG. Prints the median of several runs; not part of the tests.
#include "zeborder.h"
#include "zeexifmanager.h"
#include "zefont.h"
#include "zeglobal.h"
#include "zemeasurebuffer.h"
#include "zepen.h"
#include "zeshapefactory.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

const int kW = 3840, kH = 2160;

// Deterministic positions, so every run draws the same.
quint32 g_seed = 12345;
// Steps a linear congruential generator that wraps at 32 bits. The upper 24 bits are used, as the
// low bits of such generators repeat quickly, and dividing by 2^24 gives a value from 0 up to but
// not including range.
double next(double range)
{
    g_seed = g_seed * 1664525u + 1013904223u;
    return (g_seed >> 8) / double(1u << 24) * range;
}

// The caller owns the shapes. Reseeding on entry makes repeated calls with the same n give the
// same list. For n above 0 a border is appended, so the list holds n + 1 shapes; for 0 it stays
// empty and shows the cost of a burn without shapes.
QList<ZeShape*> mixedShapes(int n)
{
    QList<ZeShape*> shapes;
    g_seed = 12345;
    ShapeProperty prop;
    prop.color = QColor("orange");
    prop.lineWidth = 4;
    prop.fontFamily = FONT_ROBOTO_REGULAR;
    prop.fontSize = 16;
    prop.image = ":/images/measure/sticker/16_microscope.svg";
    for (int i = 0; i < n; ++i) {
        const int kind = i % 13; // kinds 0-12; the frame is added once
        ZeShape* s = ZeShapeFactory::createShape(eShapeType(kind), &prop);
        // Positions are measured from the picture's centre: x lies between -1620 and 1620, y
        // between -880 and 880, so they keep 300 pixels from the sides and 200 from top and
        // bottom.
        s->move(QPointF(next(kW - 600) - kW / 2 + 300, next(kH - 400) - kH / 2 + 200));
        if (kind == SHAPE_PEN) {
            auto* pen = static_cast<ZePen*>(s);
            const QPointF start(next(kW - 300), next(kH - 300));
            // Sixty points 4 pixels apart make a wave 236 pixels wide that swings up to 60 pixels
            // either way.
            for (int k = 0; k < 60; ++k)
                pen->appendPt(start + QPointF(4 * k, 60 * std::sin(k / 6.0)));
        }
        if (kind == SHAPE_TEXT)
            s->text = "Zelle 5 µm";
        shapes << s;
    }
    if (n > 0) {
        auto* border = static_cast<ZeBorder*>(ZeShapeFactory::createShape(SHAPE_BORDER, &prop));
        border->setBorderStyle(BorderSolid);
        shapes << border;
    }
    return shapes;
}

// Filled as RGB32 first, because that format stores one QRgb per pixel and can be written
// directly; other formats are converted from it.
QImage picture(QImage::Format format)
{
    QImage img(kW, kH, QImage::Format_RGB32);
    for (int y = 0; y < kH; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < kW; ++x)
            line[x] = qRgb(x & 255, y & 255, (x ^ y) & 255);
    }
    if (format == QImage::Format_RGB32)
        return img;
    return img.convertToFormat(format);
}

// Takes a copy, so sorting leaves the caller's order alone. The list must not be empty. Seven
// values give the fourth smallest; an even count gives the upper of the middle two.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double burnMs(const QImage& source, const QList<ZeShape*>& shapes, int runs)
{
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        // A deep copy made before the clock starts. With a shared image the first write would copy
        // the pixels inside the measured time.
        QImage img = source.copy(); // the page burns into its own copy
        QElapsedTimer t;
        t.start();
        ZeExifManager::instance().burn(img, shapes);
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    return median(times);
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which reads the variable when it is constructed. A platform
    // set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_windowRatio = 1.0f;
    ZeFont::instance().init();
    ZeMeasureBuffer& mb = ZeMeasureBuffer::instance();
    // Picture size and scale are set before any shape is created or burned; 1600 / 3840 is about
    // 0.417.
    mb.imgWidth = kW;
    mb.imgHeight = kH;
    mb.setScreen2img(1600.0 / kW);
    const int runs = 7;

    const QImage rgb = picture(QImage::Format_RGB32);
    const QImage indexed = picture(QImage::Format_Indexed8);
    const QImage grey = picture(QImage::Format_Grayscale8);

    std::printf("burn into %d x %d (median of %d runs, ms; conversion included)\n", kW, kH, runs);
    std::printf("%8s %10s %10s %12s\n", "shapes", "RGB32", "Indexed8", "Grayscale8");
    for (int n : {0, 1, 10, 50, 100, 200, 500, 1000}) {
        // One list serves all three formats, so a row compares the same shapes.
        const QList<ZeShape*> shapes = mixedShapes(n);
        std::printf("%8d %10.2f %10.2f %12.2f\n", n, burnMs(rgb, shapes, runs), burnMs(indexed, shapes, runs),
                    burnMs(grey, shapes, runs));
        qDeleteAll(shapes);
    }

    // The store on a 4K JPEG.
    QTemporaryDir dir;
    const QString path = dir.filePath("store.jpg");
    {
        QByteArray bytes;
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        rgb.save(&buf, "JPEG", 90);
        // The file object goes out of scope with this block, which flushes and closes it before
        // the store opens the same path.
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    // With the border this makes 201 shapes, the number printed below.
    const QList<ZeShape*> shapes = mixedShapes(200);
    std::vector<double> saves, loads;
    int loaded = 0;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        // The first run saves onto the fresh JPEG, later ones onto the file left by the run
        // before.
        ZeExifManager::instance().save(path, shapes);
        saves.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        const QList<ZeShape*> back = ZeExifManager::instance().load(path);
        loads.push_back(t.nsecsElapsed() / 1e6);
        loaded = back.size();
        // The loaded shapes belong to this loop; they are freed after the clock has been read, so
        // their deletion is not counted as loading.
        qDeleteAll(back);
    }
    std::printf("\nshape store, %d shapes (%d bytes) on a %d x %d JPEG of %lld bytes (median ms)\n",
                shapes.size(), ZeExifManager::instance().getMeasureSize(shapes) + 36, kW, kH,
                QFile(path).size());
    std::printf("%8s %10s %10s\n", "", "save", "load");
    std::printf("%8s %10.2f %10.2f   (%d shapes read back)\n", "", median(saves), median(loads), loaded);
    qDeleteAll(shapes);
    return 0;
}
