#include "zethumbmanager.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <exiv2/exiv2.hpp>

// Thumbnails written into and read from real picture files through Exiv2,
// cross-checked with the exiv2 command-line tool.
namespace {

QStringList g_log;

void captureLog(QtMsgType, const QMessageLogContext&, const QString& msg)
{
    g_log.append(msg);
}

// Collects the Qt log while it lives.
struct LogCapture
{
    QtMessageHandler old;
    LogCapture()
    {
        g_log.clear();
        old = qInstallMessageHandler(captureLog);
    }
    ~LogCapture() { qInstallMessageHandler(old); }
};

// A picture with structure, so that scaling and JPEG coding are realistic;
// its centre has the given colour.
QImage scene(const QSize& size, const QColor& centre = QColor(200, 30, 40))
{
    QImage img(size, QImage::Format_RGB32);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor(20, 60, 160));
    g.setColorAt(1, QColor(240, 220, 120));
    QPainter p(&img);
    p.fillRect(img.rect(), g);
    p.setPen(Qt::NoPen);
    p.setBrush(centre);
    p.drawEllipse(QPointF(size.width() / 2.0, size.height() / 2.0), size.width() / 4.0,
                  size.height() / 4.0);
    return img;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

// The bytes of a JPEG from its first start-of-scan marker on, found by
// walking the segments (an EXIF thumbnail holds markers of its own).
QByteArray scanData(const QByteArray& jpeg)
{
    int pos = 2;
    while (pos + 4 <= jpeg.size() && quint8(jpeg[pos]) == 0xFF) {
        const quint8 marker = quint8(jpeg[pos + 1]);
        if (marker == 0xDA)
            return jpeg.mid(pos);
        const int len = (quint8(jpeg[pos + 2]) << 8) | quint8(jpeg[pos + 3]);
        pos += 2 + len;
    }
    return QByteArray();
}

// Writes raw bytes as the EXIF thumbnail, bypassing our writer.
void embedRawThumbnail(const QString& path, const QByteArray& bytes)
{
    auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
    image->readMetadata();
    Exiv2::ExifData exif = image->exifData();
    Exiv2::ExifThumb(exif).setJpegThumbnail(reinterpret_cast<const Exiv2::byte*>(bytes.constData()),
                                           long(bytes.size()));
    image->setExifData(exif);
    image->writeMetadata();
}

// An uncompressed (TIFF-format) thumbnail: IFD1 with strips instead of a JPEG.
void embedTiffThumbnail(const QString& path)
{
    auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
    image->readMetadata();
    Exiv2::ExifData exif = image->exifData();
    const int w = 8, h = 4;
    QByteArray rgb(w * h * 3, char(0x80));
    exif["Exif.Thumbnail.Compression"] = uint16_t(1);
    exif["Exif.Thumbnail.ImageWidth"] = uint32_t(w);
    exif["Exif.Thumbnail.ImageLength"] = uint32_t(h);
    exif["Exif.Thumbnail.PhotometricInterpretation"] = uint16_t(2);
    exif["Exif.Thumbnail.SamplesPerPixel"] = uint16_t(3);
    exif["Exif.Thumbnail.RowsPerStrip"] = uint32_t(h);
    exif["Exif.Thumbnail.StripByteCounts"] = uint32_t(rgb.size());
    Exiv2::UShortValue bits;
    bits.read("8 8 8");
    exif["Exif.Thumbnail.BitsPerSample"] = bits;
    exif["Exif.Thumbnail.StripOffsets"] = uint32_t(0);
    exif["Exif.Thumbnail.StripOffsets"].setDataArea(
        reinterpret_cast<const Exiv2::byte*>(rgb.constData()), long(rgb.size()));
    image->setExifData(exif);
    image->writeMetadata();
}

// A valid PNG that declares w x h pixels but is tiny on disk.
QByteArray monoPng(int w, int h)
{
    QImage img(w, h, QImage::Format_Mono);
    img.fill(0);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// A small progressive JPEG whose frame header then declares w x h: the
// scans that follow cover only the original 64 x 64.
QByteArray progressiveJpeg(int w, int h)
{
    QImage img(64, 64, QImage::Format_RGB32);
    img.fill(QColor(40, 160, 90));
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    QImageWriter writer(&buf, "jpeg");
    writer.setProgressiveScanWrite(true);
    if (!writer.write(img))
        return QByteArray();
    const int sof = bytes.indexOf("\xFF\xC2");
    if (sof < 0 || sof + 9 > bytes.size())
        return QByteArray();
    bytes[sof + 5] = char(h >> 8);
    bytes[sof + 6] = char(h & 0xFF);
    bytes[sof + 7] = char(w >> 8);
    bytes[sof + 8] = char(w & 0xFF);
    return bytes;
}

} // namespace

class TestThumbManager : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QByteArray m_oldTmp;

    QString file(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_oldTmp = qgetenv("TMPDIR");
    }
    void cleanup()
    {
        if (m_oldTmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_oldTmp);
    }

    void sizesBeforeAndAfter_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("before");
        QTest::addColumn<QSize>("after");
        QTest::newRow("landscape") << QSize(1920, 1080) << "wide.jpg" << QSize(200, 112) << QSize(216, 121);
        QTest::newRow("portrait") << QSize(1080, 1920) << "tall.jpg" << QSize(200, 355) << QSize(216, 384);
        QTest::newRow("small") << QSize(100, 50) << "small.jpg" << QSize(200, 100) << QSize(216, 108);
        QTest::newRow("png without exif") << QSize(640, 480) << "plain.png" << QSize(200, 150) << QSize();
    }
    void sizesBeforeAndAfter()
    {
        QFETCH(QSize, picture);
        QFETCH(QString, name);
        QFETCH(QSize, before);
        QFETCH(QSize, after);
        const QString path = file(name);
        QVERIFY(scene(picture).save(path, nullptr, 90));

        QCOMPARE(ZeThumbManager::instance().getThumbnail(path).size(), before);
        if (!after.isValid())
            return;

        const QByteArray original = readAll(path);
        QVERIFY(ZeThumbManager::instance().setThumbnail(path));
        const QByteArray written = readAll(path);
        // Only the metadata changes: the compressed picture stays as it was.
        QVERIFY(!scanData(original).isEmpty());
        QCOMPARE(scanData(written), scanData(original));

        const QImage thumb = ZeThumbManager::instance().getThumbnail(path);
        QCOMPARE(thumb.size(), after);
        // It shows the picture: the red centre is there.
        const QColor c = thumb.pixelColor(thumb.width() / 2, thumb.height() / 2);
        QVERIFY2(c.red() > 150 && c.green() < 90, qPrintable(c.name()));

        // The exiv2 tool finds the same thumbnail.
        QTemporaryDir out;
        QProcess exiv2;
        exiv2.start("exiv2", {"-q", "-et", "-l", out.path(), path});
        // Its exit status after -et is not meaningful in 0.27; the file is.
        QVERIFY2(exiv2.waitForFinished(20000), "exiv2 tool did not run");
        const QByteArray extracted = readAll(out.filePath(QFileInfo(path).completeBaseName() + "-thumb.jpg"));
        QVERIFY(extracted.startsWith("\xFF\xD8"));
        QCOMPARE(QImage::fromData(extracted).size(), after);
    }

    void aTextFileIsNoPicture()
    {
        const QString path = file("notes.jpg");
        writeAll(path, "These are not the pixels you are looking for.\n");
        {
            LogCapture log;
            QVERIFY(!ZeThumbManager::instance().setThumbnail(path));
            QCOMPARE(g_log, QStringList());
        }
        QCOMPARE(readAll(path), QByteArray("These are not the pixels you are looking for.\n"));
        LogCapture log;
        QVERIFY(ZeThumbManager::instance().getThumbnail(path).isNull());
        QCOMPARE(g_log.size(), 1);
        QVERIFY2(g_log.first().startsWith("Exiv2:"), qPrintable(g_log.first()));
    }

    void exiv2StdExceptionsAreCaught()
    {
        // A WebP header whose RIFF size overflows Exiv2's offset arithmetic:
        // 0.27 throws std::overflow_error rather than one of its own errors.
        const QString path = file("overflow.webp");
        writeAll(path, QByteArray("RIFF\xff\xff\xff\xffWEBPVP8X\x0a\0\0\0", 20) + QByteArray(10, '\0'));
        LogCapture log;
        QVERIFY(ZeThumbManager::instance().getThumbnail(path).isNull());
        QCOMPARE(g_log.size(), 1);
        QVERIFY2(g_log.first().startsWith("Exiv2:"), qPrintable(g_log.first()));
    }

    void aMissingFileGivesNullSilently()
    {
        LogCapture log;
        QVERIFY(ZeThumbManager::instance().getThumbnail(file("gone.jpg")).isNull());
        QVERIFY(!ZeThumbManager::instance().setThumbnail(file("gone.jpg")));
        QCOMPARE(g_log, QStringList());
    }

    void anUnreadableThumbnailFallsBackToThePicture_data()
    {
        QTest::addColumn<bool>("tiff");
        QTest::newRow("corrupt jpeg") << false;
        QTest::newRow("tiff format") << true;
    }
    void anUnreadableThumbnailFallsBackToThePicture()
    {
        QFETCH(bool, tiff);
        const QString path = file(tiff ? "tiffthumb.jpg" : "corrupt.jpg");
        QVERIFY(scene(QSize(1920, 1080)).save(path, nullptr, 90));
        if (tiff)
            embedTiffThumbnail(path);
        else
            embedRawThumbnail(path, QByteArray("\x00\x01garbage, not a JPEG stream", 28));
        // Exiv2 does hand out bytes as the thumbnail ...
        {
            auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
            image->readMetadata();
            QVERIFY(Exiv2::ExifThumbC(image->exifData()).copy().size_ > 0);
        }
        // ... which do not decode, so the card shows the scaled picture.
        QCOMPARE(ZeThumbManager::instance().getThumbnail(path).size(), QSize(200, 112));
    }

    void theTemporaryFolderIsNotUsed()
    {
        const QString path = file("tmp.jpg");
        QVERIFY(scene(QSize(1920, 1080)).save(path, nullptr, 90));

        // A folder that does not exist.
        qputenv("TMPDIR", QFile::encodeName(file("no/such/folder")));
        QVERIFY(ZeThumbManager::instance().setThumbnail(path));
        QCOMPARE(ZeThumbManager::instance().getThumbnail(path).size(), QSize(216, 121));
        QVERIFY(!QFile::exists("/ze_thumb.jpg"));

        // A folder holding a file of the old fixed name: it is neither used
        // nor removed, and nothing else is left there.
        QTemporaryDir tmp;
        qputenv("TMPDIR", QFile::encodeName(tmp.path()));
        const QString planted = tmp.filePath("ze_thumb.jpg");
        QVERIFY(scene(QSize(216, 50), Qt::green).save(planted, "JPG"));
        const QByteArray plantedBytes = readAll(planted);
        const QString other = file("tmp2.jpg");
        QVERIFY(scene(QSize(1920, 1080)).save(other, nullptr, 90));
        QVERIFY(ZeThumbManager::instance().setThumbnail(other));
        QCOMPARE(readAll(planted), plantedBytes);
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"ze_thumb.jpg"});
        const QImage thumb = ZeThumbManager::instance().getThumbnail(other);
        QCOMPARE(thumb.size(), QSize(216, 121));
        QVERIFY(thumb.pixelColor(108, 60).red() > 150);
    }

    // Files of a few kilobytes that declare huge pictures; a decoder would
    // reserve (and for a progressive JPEG, clear) memory for all of it.
    void aHugePictureIsRefusedBeforeDecoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("refused");
        QTest::newRow("png 10001 x 10001") << monoPng(10001, 10001) << true;
        QTest::newRow("progressive jpeg 10000 x 10000") << progressiveJpeg(10000, 10000) << true;
        QTest::newRow("progressive jpeg 8192 x 8192") << progressiveJpeg(8192, 8192) << true;
        QTest::newRow("progressive jpeg, largest camera frame") << progressiveJpeg(3840, 2160) << false;
    }
    void aHugePictureIsRefusedBeforeDecoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, refused);
        QVERIFY(!bytes.isEmpty());
        const QString path = file("huge");
        writeAll(path, bytes);
        QCOMPARE(ZeThumbManager::instance().getThumbnail(path).isNull(), refused);
        QCOMPARE(ZeThumbManager::instance().getThumbnail(bytes, "huge.jpg").isNull(), refused);
        if (refused) {
            QVERIFY(!ZeThumbManager::instance().setThumbnail(path));
            QCOMPARE(readAll(path), bytes);
        }
    }

    void sizeRules_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("thumb");
        QTest::addColumn<QSize>("fallback");
        QTest::newRow("full hd") << QSize(1920, 1080) << QSize(216, 121) << QSize(200, 112);
        QTest::newRow("very wide") << QSize(5000, 2) << QSize(216, 1) << QSize(200, 1);
        QTest::newRow("empty") << QSize(0, 0) << QSize() << QSize();
    }
    void sizeRules()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, thumb);
        QFETCH(QSize, fallback);
        QCOMPARE(ZeThumbManager::thumbSize(picture), thumb);
        QCOMPARE(ZeThumbManager::fallbackSize(picture), fallback);
    }
};

QTEST_GUILESS_MAIN(TestThumbManager)
#include "tst_thumbmanager.moc"
