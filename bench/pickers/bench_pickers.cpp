// Figures for the measurement pickers: building the sticker picker (sixty
// SVG drawings) and the compare picker over a library of 500 full-HD
// pictures, with and without EXIF thumbnails, and the cost of one fallback
// (a picture without thumbnail, decoded in full and scaled).
#include "zefont.h"
#include "zeglobal.h"
#include "zemaploader.h"
#include "zemeasurepickers.h"
#include "zethumbmanager.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kPictures = 500;

// A full-HD picture with enough detail to compress like a microscope field.
QImage field()
{
    QImage img(1920, 1080, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 1920, 1080);
    g.setColorAt(0, QColor("#d8e8c0"));
    g.setColorAt(1, QColor("#6a9a50"));
    p.fillRect(img.rect(), g);
    QRandomGenerator rng(7);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 400; ++i) {
        p.setPen(QPen(QColor(40, 80 + rng.bounded(100), 40), 2));
        p.setBrush(QColor(120 + rng.bounded(100), 160, 90, 120));
        p.drawEllipse(QPointF(rng.bounded(1920), rng.bounded(1080)), 20 + rng.bounded(60),
                      15 + rng.bounded(40));
    }
    return img;
}

// Fills the library folder with copies of one picture; newest first does
// not matter for the cost.
void fillLibrary(const QString& folder, const QString& source)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    for (int i = 0; i < kPictures; ++i)
        QFile::copy(source, QString("%1/IMG_%2.jpg").arg(folder).arg(i, 4, 10, QChar('0')));
}

double buildCompare(int rounds)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < rounds; ++i) {
        ZeCompareWidget w;
        if (w.libraryList.size() != kPictures)
            std::printf("unexpected library size %d\n", int(w.libraryList.size()));
    }
    return t.nsecsElapsed() / 1e6 / rounds;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
    QApplication app(argc, argv);
    g_windowRatio = 1.0f;
    ZeFont::instance().init();

    // Stickers: parse all sixty drawings, then paint the picker once.
    {
        const int rounds = 10;
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < rounds; ++i)
            ZeStickerWidget w;
        const double buildMs = t.nsecsElapsed() / 1e6 / rounds;
        ZeStickerWidget w;
        w.resize(ZeScaled(400), ZeScaled(680));
        t.restart();
        const QPixmap shot = w.grab();
        const double paintMs = t.nsecsElapsed() / 1e6;
        std::printf("sticker picker: %d items, build %.1f ms, first paint %.1f ms (%dx%d)\n",
                    int(w.stickerList.size()), buildMs, paintMs, shot.width(), shot.height());
    }

    const QString plain = home.path() + "/plain.jpg";
    const QString thumbed = home.path() + "/thumbed.jpg";
    field().save(plain, "JPG", 90);
    QFile::copy(plain, thumbed);
    if (!ZeThumbManager::instance().setThumbnail(thumbed)) {
        std::printf("could not write a thumbnail\n");
        return 1;
    }
    std::printf("picture 1920x1080: %lld bytes, with thumbnail %lld bytes\n",
                QFileInfo(plain).size(), QFileInfo(thumbed).size());

    // One picture's thumbnail, both ways.
    {
        const int rounds = 20;
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < rounds; ++i)
            ZeThumbManager::instance().getThumbnail(thumbed);
        const double exifMs = t.nsecsElapsed() / 1e6 / rounds;
        t.restart();
        for (int i = 0; i < rounds; ++i)
            ZeThumbManager::instance().getThumbnail(plain);
        const double fallbackMs = t.nsecsElapsed() / 1e6 / rounds;
        std::printf("one thumbnail: from EXIF %.2f ms, fallback (full decode and scale) %.1f ms\n",
                    exifMs, fallbackMs);
    }

    const QString library = ZeCompareWidget::libraryFolder();
    fillLibrary(library, thumbed);
    const double withThumbs = buildCompare(3);
    // The share of the build that is reading thumbnails, not making widgets.
    {
        QElapsedTimer t;
        t.start();
        for (const tagZE_FInfo& f : ZeCompareWidget::readLibrary(library))
            ZeThumbManager::instance().getThumbnail(f.path);
        std::printf("reading the %d thumbnails alone: %.0f ms\n", kPictures, t.nsecsElapsed() / 1e6);
    }
    fillLibrary(library, plain);
    const double without = buildCompare(1);
    std::printf("compare picker over %d library pictures: with thumbnails %.0f ms, without %.0f ms\n",
                kPictures, withThumbs, without);
    return 0;
}
