#include "zebuffer.h"
#include "zelibloader.h"
#include "zemeasurebuffer.h"
#include "zeucam.h"
#include "zevideoparam.h"

#include "motreltest.h"
#include "simtest.h"
#include "camdevices.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLibrary>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <memory>
#include <set>
#include <thread>

// Recording from the real camera object on the stand-in camera library into
// real files written by the real video library; the files are checked with
// ffprobe and ffmpeg.

namespace {
SimControl g_sim;

// Plugs a device showing the coordinate pattern and returns its record.
bool plugDevice(const char* id, const char* profile, VorlicamDeviceV2* out)
{
    return plugCoordsUCam(g_sim, id, "Record Cam", profile, out);
}

// The measurement context as the display view leaves it for a picture.
void setContext(int w, int h, const QRect& roi = QRect())
{
    ZeMeasureBuffer& mb = ZeMeasureBuffer::instance();
    mb.imgWidth = w;
    mb.imgHeight = h;
    mb.roi = roi;
}

// The first decoded frame of a file as packed RGB24.
QByteArray firstFrame(const QString& path)
{
    return mtest::runFfmpeg({"-i", path, "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
}

// Mean difference between a decoded frame and the coordinate pattern of the
// region starting at (left, top). Pixels next to the wrap of the pattern
// (a jump from 255 to 0 that lossy codecs blur) are left out; blue is the
// frame counter and not compared.
double patternError(const QByteArray& rgb, int w, int h, int left, int top)
{
    if (rgb.size() < qsizetype(w) * h * 3)
        return 1000;
    double sum = 0;
    int n = 0;
    for (int y = 0; y < h; y += 3) {
        const int sy = (top + y) & 0xFF;
        if (sy < 8 || sy > 247)
            continue;
        for (int x = 0; x < w; x += 3) {
            const int sx = (left + x) & 0xFF;
            if (sx < 8 || sx > 247)
                continue;
            const uchar* p = reinterpret_cast<const uchar*>(rgb.constData()) + (size_t(y) * w + x) * 3;
            sum += std::abs(p[0] - sx) + std::abs(p[1] - sy);
            n += 2;
        }
    }
    return n ? sum / n : 1000;
}

VideoParam param(int format, const QString& dir, const QString& name)
{
    VideoParam p;
    p.format = format;
    p.dir = dir;
    p.fileName = name;
    p.bitRate = 10000000;
    p.quality = 90;
    return p;
}
}

class TestRecord : public QObject
{
    Q_OBJECT
    QTemporaryDir m_settingsDir;
    std::unique_ptr<QLibrary> m_simLib;
    VorlicamDeviceV2 m_dev{};

    // Runs the event loop until the writer has pushed n frames.
    static bool recordFrames(ZeUCam& cam, int n)
    {
        QElapsedTimer t;
        t.start();
        while (cam.framesPushed() < n && t.elapsed() < 20000)
            QTest::qWait(10);
        return cam.framesPushed() >= n;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_settingsDir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
        ZeLibLoader::instance().initFrom(ZE_OUT_DIR);
        QVERIFY(ZeLibLoader::instance().Vorlicam_Open);
        QVERIFY(ZeLibLoader::instance().Encoder_Open);
        ZeLibLoader::instance().Motrel_Init();

        QVERIFY(loadStandIn(m_simLib, g_sim, "kelcam"));
    }

    void init()
    {
        g_sim.reset();
        setContext(0, 0);
    }

    void cleanup()
    {
        QCOMPARE(g_sim.openHandles(), 0u);
        setContext(0, 0);
    }

    // --- the frame pool ---

    void poolOrderAndDrop()
    {
        ZeBuffer pool;
        pool.init(64);
        void* b[5];
        for (void*& p : b) {
            p = pool.allocateData();
            QVERIFY(p);
        }
        for (void* p : b)
            pool.addData(p);
        // The fifth frame was dropped and its buffer is the next one handed out.
        QCOMPARE(pool.waitingCount(), 4);
        QCOMPARE(pool.droppedCount(), 1LL);
        QCOMPARE(pool.allocateData(), b[4]);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(pool.getData(), b[i]);
        QVERIFY(!pool.getData());
        for (int i = 0; i < 5; ++i)
            pool.recycleData(b[i]);
    }

    void poolBounds()
    {
        ZeBuffer pool;
        pool.init(16);
        std::vector<void*> taken;
        for (int i = 0; i < 10; ++i)
            taken.push_back(pool.allocateData());
        for (void* p : taken)
            pool.addData(p);
        QCOMPARE(pool.waitingCount(), ZeBuffer::kMaxWaiting);
        QCOMPARE(pool.spareCount(), ZeBuffer::kMaxSpare);
        while (void* p = pool.getData())
            pool.recycleData(p);
        QCOMPARE(pool.spareCount(), ZeBuffer::kMaxSpare);

        // Null and an uninitialised pool are ignored.
        pool.addData(nullptr);
        QCOMPARE(pool.waitingCount(), 0);
        ZeBuffer empty;
        void* p = std::malloc(8);
        empty.addData(p);
        QCOMPARE(empty.waitingCount(), 0);
        std::free(p);

        // clearData empties both queues; init does too.
        pool.addData(pool.allocateData());
        QCOMPARE(pool.waitingCount(), 1);
        pool.clearData();
        QCOMPARE(pool.waitingCount(), 0);
        QCOMPARE(pool.spareCount(), 0);
    }

    void poolNoAllocationWhenReused()
    {
        ZeBuffer pool;
        pool.init(32);
        for (int i = 0; i < 100; ++i) {
            pool.addData(pool.allocateData());
            pool.recycleData(pool.getData());
        }
        QCOMPARE(pool.allocatedCount(), 1LL);
    }

    // Two threads as in a recording; run in the sanitizer build this catches
    // races and leaks.
    void poolTwoThreads()
    {
        ZeBuffer pool;
        pool.init(256);
        std::atomic<bool> run{true};
        std::atomic<long long> consumed{0};
        std::thread writer([&] {
            while (run) {
                void* f = pool.waitData(run);
                if (!f)
                    continue;
                std::memset(f, 0x5a, 256);
                ++consumed;
                pool.recycleData(f);
            }
        });
        const int produced = 20000;
        for (int i = 0; i < produced; ++i) {
            void* p = pool.allocateData();
            QVERIFY(p);
            std::memset(p, i & 0xff, 256);
            pool.addData(p);
            QVERIFY(pool.waitingCount() <= ZeBuffer::kMaxWaiting);
            QVERIFY(pool.spareCount() <= ZeBuffer::kMaxSpare);
        }
        QTRY_COMPARE(pool.waitingCount(), 0);
        run = false;
        pool.wake();
        writer.join();
        QCOMPARE(pool.queuedCount() + pool.droppedCount(), (long long)produced);
        QCOMPARE(consumed.load(), pool.queuedCount());
    }

    void poolWakeEndsWait()
    {
        ZeBuffer pool;
        pool.init(8);
        std::atomic<bool> run{true};
        std::atomic<bool> returned{false};
        std::thread t([&] {
            QVERIFY(!pool.waitData(run));
            returned = true;
        });
        QTest::qWait(50);
        QVERIFY(!returned);
        run = false;
        pool.wake();
        t.join();
        QVERIFY(returned);
    }

    // --- recordings ---

    void startRecord_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("subdir");
        QTest::addColumn<QRect>("crop");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QRect>("expected"); // the part of the frame in the file

        const QRect whole(0, 0, 1280, 720);
        QTest::newRow("mp4, whole frame") << 0 << "" << QRect() << "mp4" << whole;
        QTest::newRow("wmv") << 1 << "" << QRect() << "wmv" << whole;
        QTest::newRow("avi") << 2 << "" << QRect() << "avi" << whole;
        QTest::newRow("unknown format is avi") << 7 << "" << QRect() << "avi" << whole;
        QTest::newRow("missing nested folder is made") << 0 << "a/b/c" << QRect() << "mp4" << whole;
        QTest::newRow("crop") << 0 << "" << QRect(QPoint(100, 50), QPoint(739, 529)) << "mp4"
                              << QRect(100, 50, 640, 480);
        QTest::newRow("crop past the frame is clipped")
            << 2 << "" << QRect(QPoint(1000, 600), QPoint(1499, 899)) << "avi" << QRect(1000, 600, 280, 120);
        QTest::newRow("odd crop is cut to even")
            << 0 << "" << QRect(QPoint(11, 20), QPoint(211, 120)) << "mp4" << QRect(11, 20, 200, 100);
    }

    void startRecord()
    {
        QFETCH(int, format);
        QFETCH(QString, subdir);
        QFETCH(QRect, crop);
        QFETCH(QString, suffix);
        QFETCH(QRect, expected);

        QTemporaryDir out;
        QVERIFY(plugDevice("rec-1", "hd720", &m_dev));
        ZeUCam cam(m_dev);
        QCOMPARE(cam.openDevice(), 0);
        setContext(cam.m_width, cam.m_height, crop);

        const QString dir = subdir.isEmpty() ? out.path() : out.filePath(subdir);
        QVERIFY(cam.startRecord(param(format, dir, "clip")));
        QVERIFY(cam.isRecording());
        QVERIFY(recordFrames(cam, 8));
        cam.stopRecord();
        QVERIFY(!cam.isRecording());
        QVERIFY(!cam.m_buffer);
        QVERIFY(!cam.m_recordThread);
        const long long pushed = cam.framesPushed();
        cam.closeDevice();

        const QString path = dir + "/clip." + suffix;
        QCOMPARE(cam.recordPath(), path);
        QVERIFY2(QFile::exists(path), qPrintable(path));
        const mtest::ProbeInfo info = mtest::probe(path);
        QVERIFY2(info.ok, qPrintable(info.error));
        QCOMPARE(info.width, expected.width());
        QCOMPARE(info.height, expected.height());
        QCOMPARE(qint64(info.packets.size()), pushed);

        const QByteArray rgb = firstFrame(path);
        const double err = patternError(rgb, expected.width(), expected.height(), expected.left(), expected.top());
        QVERIFY2(err < 10, qPrintable(QString("mean error %1").arg(err)));
    }

    void refusedStart_data()
    {
        QTest::addColumn<QString>("dirKind");
        QTest::addColumn<QRect>("crop");
        QTest::newRow("folder below a regular file") << "belowfile" << QRect();
        QTest::newRow("crop outside the frame") << "ok" << QRect(QPoint(2000, 900), QPoint(2100, 1000));
        QTest::newRow("crop of one pixel column") << "ok" << QRect(QPoint(10, 10), QPoint(10, 200));
        QTest::newRow("encoder refuses the file") << "encoder" << QRect();
    }

    void refusedStart()
    {
        QFETCH(QString, dirKind);
        QFETCH(QRect, crop);

        QTemporaryDir out;
        QFile blocker(out.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        QVERIFY(plugDevice("rec-2", "hd720", &m_dev));
        ZeUCam cam(m_dev);
        QCOMPARE(cam.openDevice(), 0);
        setContext(cam.m_width, cam.m_height, crop);

        QString dir = out.path();
        QString name = "clip";
        if (dirKind == "belowfile")
            dir = out.filePath("file/sub");
        else if (dirKind == "encoder")
            name = "no/such/folder/clip"; // the folder exists, the file cannot be made
        QVERIFY(!cam.startRecord(param(0, dir, name)));
        QVERIFY(!cam.isRecording());
        QVERIFY(!cam.m_recording);
        QVERIFY(!cam.m_buffer);
        QVERIFY(!cam.m_recordThread);
        cam.closeDevice();
        const QStringList left = QDir(out.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
        QCOMPARE(left, QStringList{"file"});
    }

    void startWhileRecording()
    {
        QTemporaryDir out;
        QVERIFY(plugDevice("rec-3", "hd720", &m_dev));
        ZeUCam cam(m_dev);
        QCOMPARE(cam.openDevice(), 0);
        setContext(cam.m_width, cam.m_height);
        QVERIFY(cam.startRecord(param(2, out.path(), "first")));
        QVERIFY(recordFrames(cam, 3));
        QVERIFY(!cam.startRecord(param(2, out.path(), "second")));
        QVERIFY(cam.isRecording());
        const long long before = cam.framesPushed();
        QVERIFY(recordFrames(cam, int(before) + 3));
        cam.closeDevice(); // finishes the file
        QVERIFY(!cam.isRecording());
        QVERIFY(!QFile::exists(out.filePath("second.avi")));
        const mtest::ProbeInfo info = mtest::probe(out.filePath("first.avi"));
        QVERIFY2(info.ok, qPrintable(info.error));
        QCOMPARE(qint64(info.packets.size()), cam.framesPushed());
    }

    // The context is shared by every picture view: one laid out while the
    // recording runs must not change what is copied out of the camera frame.
    void contextChangesDuringRecording()
    {
        QTemporaryDir out;
        QVERIFY(plugDevice("rec-4", "hd720", &m_dev));
        ZeUCam cam(m_dev);
        QCOMPARE(cam.openDevice(), 0);
        setContext(cam.m_width, cam.m_height, QRect(QPoint(100, 50), QPoint(739, 529)));
        QVERIFY(cam.startRecord(param(2, out.path(), "ctx")));
        QVERIFY(recordFrames(cam, 3));
        // A bigger picture with a crop reaching past the camera frame.
        setContext(4000, 3000, QRect(QPoint(500, 400), QPoint(3999, 2999)));
        const long long before = cam.framesPushed();
        QVERIFY(recordFrames(cam, int(before) + 5));
        cam.closeDevice();

        const QString path = out.filePath("ctx.avi");
        const mtest::ProbeInfo info = mtest::probe(path);
        QVERIFY2(info.ok, qPrintable(info.error));
        QCOMPARE(info.width, 640);
        QCOMPARE(info.height, 480);
        const QByteArray all = mtest::decodeRgb(path);
        const int frameBytes = 640 * 480 * 3;
        QCOMPARE(qint64(all.size()), qint64(frameBytes) * cam.framesPushed());
        const QByteArray last = all.right(frameBytes);
        QVERIFY(patternError(last, 640, 480, 100, 50) < 10);
    }

    // A context left by another picture (the stored one of the library page)
    // when the recording starts: the whole camera frame is recorded.
    void contextOfAnotherPicture()
    {
        QTemporaryDir out;
        QVERIFY(plugDevice("rec-5", "hd720", &m_dev));
        ZeUCam cam(m_dev);
        QCOMPARE(cam.openDevice(), 0);
        setContext(300, 200, QRect(QPoint(10, 10), QPoint(99, 99)));
        QVERIFY(cam.startRecord(param(2, out.path(), "other")));
        QCOMPARE(cam.recordRect(), QRect(0, 0, 1280, 720));
        QVERIFY(recordFrames(cam, 2));
        cam.closeDevice();
        const mtest::ProbeInfo info = mtest::probe(out.filePath("other.avi"));
        QCOMPARE(info.width, 1280);
        QCOMPARE(info.height, 720);
    }

    // Rows of 1366 × 3 bytes are padded to 4100 in the frame: reading them
    // packed skews every row a little more.
    void paddedRows()
    {
        QTemporaryDir out;
        QVERIFY(plugDevice("rec-6", "wide", &m_dev));
        ZeUCam cam(m_dev);
        QCOMPARE(cam.openDevice(), 0);
        QCOMPARE(cam.m_width, 1366);
        setContext(cam.m_width, cam.m_height);
        QVERIFY(cam.startRecord(param(2, out.path(), "wide")));
        QVERIFY(recordFrames(cam, 3));
        cam.closeDevice();
        const QString path = out.filePath("wide.avi");
        const QByteArray rgb = firstFrame(path);
        QCOMPARE(rgb.size(), 1366 * 768 * 3);
        // The bottom rows, where a skew is largest.
        const QByteArray bottom = rgb.right(1366 * 100 * 3);
        const double err = patternError(bottom, 1366, 100, 0, 668);
        QVERIFY2(err < 10, qPrintable(QString("mean error %1").arg(err)));
    }

    // Frames queued faster than the writer takes them: stop drops them, ends
    // the writer at once and the file holds exactly the frames pushed.
    void stopWithFramesQueued()
    {
        QTemporaryDir out;
        QVERIFY(plugDevice("rec-7", "hd720", &m_dev));
        ZeUCam cam(m_dev);
        QCOMPARE(cam.openDevice(), 0);
        setContext(cam.m_width, cam.m_height);
        QVERIFY(cam.startRecord(param(0, out.path(), "queued")));
        std::memset(cam.m_frameBuf, 0x40, size_t(cam.m_bufSize));
        for (int i = 0; i < 40; ++i)
            cam.doEventRecord(cam.m_frameBuf);
        QVERIFY(cam.m_buffer->waitingCount() > 0);
        QVERIFY(cam.m_buffer->droppedCount() > 0);
        QElapsedTimer t;
        t.start();
        cam.stopRecord();
        // A hung or polling writer would not end; a blocked one is woken.
        QVERIFY2(t.elapsed() < 5000, qPrintable(QString::number(t.elapsed())));
        const long long pushed = cam.framesPushed();
        QVERIFY(pushed >= 1);
        QVERIFY(pushed < 40);
        cam.closeDevice();
        const mtest::ProbeInfo info = mtest::probe(out.filePath("queued.mp4"));
        QVERIFY2(info.ok, qPrintable(info.error));
        QCOMPARE(qint64(info.packets.size()), pushed);
    }

    // The device goes away while recording; closing it (as the camera page
    // does) finishes a file in which every frame decodes.
    void unplugWhileRecording_data()
    {
        QTest::addColumn<bool>("anyFrame");
        QTest::newRow("after frames") << true;
        QTest::newRow("before the first frame") << false;
    }

    void unplugWhileRecording()
    {
        QFETCH(bool, anyFrame);
        QTemporaryDir out;
        QVERIFY(plugDevice("rec-8", "hd720", &m_dev));
        ZeUCam cam(m_dev);
        QCOMPARE(cam.openDevice(), 0);
        setContext(cam.m_width, cam.m_height);
        QVERIFY(cam.startRecord(param(0, out.path(), "unplug")));
        if (anyFrame)
            QVERIFY(recordFrames(cam, 6));
        QCOMPARE(g_sim.unplug("rec-8"), 0);
        cam.closeDevice();
        QVERIFY(!cam.isRecording());
        const QString path = out.filePath("unplug.mp4");
        const mtest::ProbeInfo info = mtest::probe(path);
        QVERIFY2(info.ok, qPrintable(info.error));
        QCOMPARE(qint64(info.packets.size()), cam.framesPushed());
        if (anyFrame)
            QCOMPARE(qint64(mtest::countDecodedFrames(path)), cam.framesPushed());
        else
            QCOMPARE(cam.framesPushed(), 0LL);
    }

    // A file that can take no more: the writer stops, the camera ends the
    // recording, closes what was written and says so.
    void writeFailure()
    {
        QTemporaryDir out;
        QVERIFY(QFile::link("/dev/full", out.filePath("full.avi")));
        QVERIFY(plugDevice("rec-9", "hd720", &m_dev));
        ZeUCam cam(m_dev);
        QCOMPARE(cam.openDevice(), 0);
        setContext(cam.m_width, cam.m_height);
        QSignalSpy failed(&cam, &ZeCam::recordFailed);
        if (!cam.startRecord(param(2, out.path(), "full")))
            QSKIP("the header could not be written to a full device");
        QVERIFY(failed.wait(20000));
        QCOMPARE(failed.first().first().toString(), out.filePath("full.avi"));
        QVERIFY(!cam.isRecording());
        QVERIFY(!cam.m_buffer);
        cam.closeDevice();
    }
};

QTEST_MAIN(TestRecord)
#include "tst_record.moc"
