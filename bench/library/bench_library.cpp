// Figures for the library page: from building the page to its first page of
// cards painted, over 500 saved pictures, once with their EXIF thumbnails and
// once with the thumbnails erased (every card then decodes its picture).
//
//   bench_library [COUNT]     pictures are made once and kept next to the
//                             benchmark (bench/bin/library-data)
#include "simcore.h"
#include "zebrowserules.h"
#include "zefont.h"
#include "zeglobal.h"
#include "zelibrarywidget.h"
#include "zethumbitem.h"
#include "zethumbmanager.h"
#include "zethumbwidget.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QSet>

#include <exiv2/exiv2.hpp>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

const char kFolder[] = "/Pictures/Orvana Glimmer Education Series";

// A specimen field as the camera page saves it: 1920 x 1080, JPEG quality
// 100, then its thumbnail. Fields are rendered at half size and enlarged to
// keep making 500 of them affordable; each has its own seed.
QImage specimenPicture(int i)
{
    const int w = 960, h = 540;
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    kelsim::renderSpecimen(kelsim::Specimen(i % 4), w, h, 1000u + uint32_t(i), rgb.data());
    QImage half(rgb.data(), w, h, w * 3, QImage::Format_RGB888);
    QImage full = half.scaled(1920, 1080, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Sensor noise, so the files compress like camera pictures do.
    uint32_t s = 0x9e3779b9u * uint32_t(i + 1);
    for (int y = 0; y < full.height(); ++y) {
        uchar* line = full.scanLine(y);
        for (int x = 0; x < full.width() * 3; ++x) {
            s ^= s << 13;
            s ^= s >> 17;
            s ^= s << 5;
            line[x] = uchar(qBound(0, int(line[x]) + int(s % 9) - 4, 255));
        }
    }
    return full;
}

bool makeSet(const QString& withThumbs, const QString& erased, int count)
{
    QDir().mkpath(withThumbs);
    QDir().mkpath(erased);
    const QStringList have = QDir(erased).entryList({"*.JPG"}, QDir::Files);
    if (have.size() == count && QDir(withThumbs).entryList({"*.JPG"}, QDir::Files).size() == count)
        return true;
    std::printf("making %d pictures (once)...\n", count);
    std::fflush(stdout);
    // In batches: 500 full pictures at once would need gigabytes.
    const int batch = 16;
    for (int first = 0; first < count; first += batch) {
        const int n = std::min(batch, count - first);
        std::vector<QImage> images(static_cast<size_t>(n));
        std::atomic<int> next{0};
        std::vector<std::thread> pool;
        for (int t = 0; t < 4; ++t)
            pool.emplace_back([&] {
                for (int k; (k = next++) < n;)
                    images[size_t(k)] = specimenPicture(first + k);
            });
        for (auto& t : pool)
            t.join();
        for (int k = 0; k < n; ++k) {
            const int i = first + k;
            const QString name = QString("IMG_%1.JPG").arg(20270102080000LL + i);
            const QString a = withThumbs + "/" + name, b = erased + "/" + name;
            QImageWriter writer(a, "jpeg");
            writer.setQuality(100);
            if (!writer.write(images[size_t(k)]) || !ZeThumbManager::instance().setThumbnail(a))
                return false;
            QFile::remove(b);
            QFile::copy(a, b);
            auto image = Exiv2::ImageFactory::open(QFile::encodeName(b).toStdString());
            image->readMetadata();
            Exiv2::ExifThumb(image->exifData()).erase();
            image->writeMetadata();
        }
    }
    return true;
}

void warm(const QString& folder)
{
    for (const QString& f : QDir(folder).entryList(QDir::Files)) {
        QFile file(folder + "/" + f);
        if (file.open(QIODevice::ReadOnly))
            file.readAll();
    }
}

double rssMb(const char* field)
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// Counts the cards that have been painted.
class PaintWatch : public QObject
{
public:
    QSet<QObject*> painted;
    bool eventFilter(QObject* obj, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && qobject_cast<ZeThumbItem*>(obj))
            painted.insert(obj);
        return false;
    }
};

// Builds the page over the pictures in home's library folder, shows it and
// waits until the cards of its first page have been painted, as they reach
// the screen. (QWidget::grab would also lay out and polish every hidden
// page first, which showing the page does not.)
double pageMs(const QString& home, int expected)
{
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + "/.config"));
    PaintWatch watch;
    qApp->installEventFilter(&watch);
    QElapsedTimer t;
    t.start();
    ZeLibraryWidget page;
    const double built = t.nsecsElapsed() / 1e6;
    page.resize(1920, 1080);
    page.show();
    const double shown = t.nsecsElapsed() / 1e6;
    const int firstPage = std::min(8, expected);
    QElapsedTimer wait;
    wait.start();
    while (watch.painted.size() < firstPage && wait.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double ms = t.nsecsElapsed() / 1e6;
    qApp->removeEventFilter(&watch);
    if (getenv("ZE_BENCH_STEPS"))
        std::printf("  built %.1f, shown %.1f, first page painted %.1f ms\n", built, shown, ms);
    if (page.files().size() != expected || watch.painted.size() < firstPage)
        std::printf("unexpected: %d pictures listed, %d cards painted\n", int(page.files().size()),
                    int(watch.painted.size()));
    return ms;
}

// Where the time of one page goes, for ZE_BENCH_STEPS.
void steps(const QString& home)
{
    const QString folder = home + kFolder;
    QElapsedTimer t;
    t.start();
    const QList<tagZE_FInfo> files = ZeBrowseRules::listFiles(folder, false);
    const double listed = t.nsecsElapsed() / 1e6;
    t.restart();
    for (const tagZE_FInfo& f : files)
        ZeThumbManager::instance().getThumbnail(f.path);
    const double thumbs = t.nsecsElapsed() / 1e6;
    t.restart();
    {
        QWidget parent;
        for (int i = 0; i < files.size(); ++i)
            new ZeThumbItem(false, &parent);
    }
    const double cards = t.nsecsElapsed() / 1e6;
    std::printf("  parts: listing %.1f, thumbnails %.1f, %d empty cards %.1f ms\n", listed, thumbs,
                int(files.size()), cards);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_windowRatio = 1.0f;
    ZeFont::instance().init();
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 500;
    const QString root = QCoreApplication::applicationDirPath() + "/library-data";
    const QString homeA = root + "/with-thumbnails", homeB = root + "/thumbnails-erased";
    if (!makeSet(homeA + kFolder, homeB + kFolder, count)) {
        std::printf("could not make the pictures\n");
        return 1;
    }
    qint64 bytes = 0;
    for (const QFileInfo& f : QDir(homeA + kFolder).entryInfoList(QDir::Files))
        bytes += f.size();
    warm(homeA + kFolder);
    warm(homeB + kFolder);
    pageMs(homeA, count); // first use of fonts, plugins and styles
    if (getenv("ZE_BENCH_STEPS"))
        steps(homeA);

    // For profiling one side: ZE_BENCH_ONLY=thumbnails runs only that case.
    if (qgetenv("ZE_BENCH_ONLY") == "thumbnails") {
        for (int r = 0; r < 10; ++r)
            pageMs(homeA, count);
        return 0;
    }
    const int rounds = 3;
    std::vector<double> a, b;
    for (int r = 0; r < rounds; ++r) {
        a.push_back(pageMs(homeA, count));
        b.push_back(pageMs(homeB, count));
    }
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    const double ma = a[a.size() / 2], mb = b[b.size() / 2];
    std::printf("library page, %d pictures of 1920 x 1080 (JPEG quality 100, %.2f MB each), "
                "median of %d alternating runs, warm cache:\n",
                count, bytes / 1048576.0 / count, rounds);
    std::printf("  with EXIF thumbnails : %8.1f ms total, %6.3f ms per picture\n", ma, ma / count);
    std::printf("  thumbnails erased    : %8.1f ms total, %6.3f ms per picture\n", mb, mb / count);
    std::printf("  ratio                : %8.1f x\n", mb / ma);
    std::printf("  RSS now %.0f MB, peak %.0f MB\n", rssMb("VmRSS:"), rssMb("VmHWM:"));
    return 0;
}
