/*
 * Checks the finished sample pictures on disk, then the tool that makes them. The first two tests
 * read the sample folder as it stands: names and count first, then each picture's format, size,
 * embedded thumbnail and contrast. The last runs the generator into a temporary folder and
 * compares its output byte for byte with the stored sample, so the folder must be filled before
 * the tests run.
 */
#include "zethumbmanager.h"

#include <QDir>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <exiv2/exiv2.hpp>

// The sample pictures the build puts next to the program.
namespace {
const QString kSampleDir = ZE_OUT_DIR "/sample";
const QString kTool = ZE_TEST_BIN_DIR "/../../tools/ze_samplegen";

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestSamples : public QObject
{
    Q_OBJECT

private slots:
    void theFolderHoldsOnlyNamedPictures()
    {
        const QDir dir(kSampleDir);
        QVERIFY(dir.exists());
        // Hidden and system entries are listed too, so a stray dot file or subfolder fails the
        // checks below instead of going unnoticed.
        const QStringList all = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        QVERIFY2(all.size() >= 9, qPrintable(all.join(' ')));
        // Two-digit order, words joined by "_", no other "." in the name.
        const QRegularExpression name("^[0-9]{2}_[A-Za-z0-9]+(_[A-Za-z0-9]+)*\\.jpg$");
        for (const QString& f : all) {
            QVERIFY2(name.match(f).hasMatch(), qPrintable(f));
            QVERIFY(QFileInfo(dir.filePath(f)).isFile());
        }
        for (const char* specimen : {"Onion_Epidermis", "Blood_Smear", "Pond_Water", "Cheek_Cells"})
            QVERIFY2(all.filter(specimen).size() >= 2, specimen);
    }

    void eachIsFullHdWithAnExifThumbnail()
    {
        const QDir dir(kSampleDir);
        const QStringList files = dir.entryList({"*.jpg"}, QDir::Files);
        QVERIFY(!files.isEmpty());
        for (const QString& f : files) {
            const QString path = dir.filePath(f);
            QImageReader reader(path);
            QCOMPARE(reader.format(), QByteArray("jpeg"));
            QCOMPARE(reader.size(), QSize(1920, 1080));
            auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
            image->readMetadata();
            const Exiv2::DataBuf thumb = Exiv2::ExifThumbC(image->exifData()).copy();
            QVERIFY2(thumb.size_ > 0, qPrintable(f));
            // The size tells where the image came from: an embedded thumbnail is 216 wide (216 *
            // 1080 / 1920 = 121.5, cut to 121), while a picture scaled as fallback would be 200 x
            // 112.
            QCOMPARE(ZeThumbManager::instance().getThumbnail(path).size(), QSize(216, 121));
            // Not a blank field: the specimen shows.
            const QImage small = ZeThumbManager::instance().getThumbnail(path).convertToFormat(QImage::Format_Grayscale8);
            // Starting at the opposite ends lets the first pixel set both bounds. Grey levels from
            // 90 to 150 differ by 60 and still fail; 151 would pass.
            int lo = 255, hi = 0;
            for (int y = 0; y < small.height(); ++y)
                for (int x = 0; x < small.width(); ++x) {
                    lo = qMin(lo, int(small.pixel(x, y) & 0xff));
                    hi = qMax(hi, int(small.pixel(x, y) & 0xff));
                }
            QVERIFY2(hi - lo > 60, qPrintable(f));
        }
    }

    void theGeneratorIsDeterministic()
    {
        // value(0) yields an empty string when nothing matches, which the next check reports.
        const QString first = QDir(kSampleDir).entryList({"01_*.jpg"}, QDir::Files).value(0);
        QVERIFY(!first.isEmpty());
        QTemporaryDir out;
        QProcess tool;
        // The two-digit prefix, "01", selects the one picture to generate; exactly that file may
        // appear in the output folder.
        tool.start(kTool, {out.path(), first.left(2)});
        QVERIFY(tool.waitForFinished(120000));
        QCOMPARE(tool.exitCode(), 0);
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{first});
        QCOMPARE(readAll(out.filePath(first)), readAll(QDir(kSampleDir).filePath(first)));
    }
};

QTEST_GUILESS_MAIN(TestSamples)
#include "tst_samples.moc"
