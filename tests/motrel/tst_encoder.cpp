// The encoder through the exported C interface of libmotrel.so, checked
// against what ffprobe and ffmpeg read back from the written files.
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <dlfcn.h>

#include "motrel.h"
#include "motreltest.h"

namespace {

// Marks a null pointer in the data tables. An empty string cannot do that job, because an empty
// codec name is a case of its own with another result.
const char* kNull = "<null>";

// Encoder_Open takes its numbers by address, so they are kept together here; a test changes the
// fields it cares about and leaves the rest at these defaults.
struct OpenArgs
{
    int width = 322;  // rows of 966 bytes: neither a multiple of 4 nor of 64
    int height = 242;
    int quality = 80;
    float fps = 30.0f;
    int64_t bitRate = 4000000;
};

// The two byte arrays hold the UTF-8 text until the call is over. Only the marker becomes a null
// codec pointer; an empty name is passed as an empty string.
HEncoder open(const QString& path, const QString& codec, const OpenArgs& a = OpenArgs())
{
    const QByteArray p = path.toUtf8();
    const QByteArray c = codec.toUtf8();
    return Encoder_Open(p.constData(), &a.width, &a.height, &a.quality, &a.fps, &a.bitRate,
                        codec == kNull ? nullptr : c.constData());
}

QString describe(const mtest::ProbeInfo& info)
{
    // The first three texts are filled in together, so a percent sign inside one of them is not
    // taken for a later placeholder.
    return QString("format %1, codec %2 %3 level %4, %5x%6 %7, %8 packets %9")
        .arg(info.formatName, info.codecName, info.profile)
        .arg(info.level)
        .arg(info.width)
        .arg(info.height)
        .arg(info.pixFmt)
        .arg(info.packets.size())
        .arg(info.error);
}

// Gives positions in the packet list, not time stamps, so the result can be compared with frame
// numbers such as 0, 60, 120.
QList<int> keyIndices(const mtest::ProbeInfo& info)
{
    QList<int> keys;
    for (int i = 0; i < info.packets.size(); ++i)
        if (info.packets[i].key)
            keys << i;
    return keys;
}

QByteArray swapRedBlue(QByteArray f)
{
    // The frame came in by value and data() detaches it, so the caller's picture keeps its channel
    // order.
    char* d = f.data();
    for (int i = 0; i + 2 < f.size(); i += 3)
        std::swap(d[i], d[i + 2]);
    return f;
}

} // namespace

class TstEncoder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void roundTrip_data();
    void roundTrip();

    void keyFrameSpacing_data();
    void keyFrameSpacing();

    void clockTimestamps();
    void equalTimestamps_data();
    void equalTimestamps();

    void openFailures_data();
    void openFailures();

    void zeroPushes_data();
    void zeroPushes();

    void nullHandleAndPixels();
    void qualityReachesH264();
    void exportsOnlyTheInterface();

private:
    QTemporaryDir m_dir;
};

void TstEncoder::initTestCase()
{
    QVERIFY(m_dir.isValid());
    Motrel_Init();
    Motrel_Init();  // a second call is harmless
    QString err;
    // Fails here with a clear message when ffprobe cannot be run, instead of in each test that
    // reads a file back.
    QVERIFY2(!mtest::runTool("ffprobe", {"-version"}, &err).isNull(), qPrintable(err));
}

void TstEncoder::roundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("codec");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("codecName");
    QTest::addColumn<QString>("profile");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("firstPts");  // AVI stores no start time: its first frame is at 0
    QTest::addColumn<double>("minPsnr");

    // name, codec name, format, codec, profile ("" unchecked), level (-1 unchecked), first pts, min dB
    QTest::newRow(".mp4 H.264") << "a.mp4" << kNull << "mp4" << "h264" << "Constrained Baseline" << 42 << 500
                                << 30.0;
    QTest::newRow(".wmv WMV2 in ASF") << "a.wmv" << kNull << "asf" << "wmv2" << "" << -1 << 500 << 28.0;
    QTest::newRow(".avi Motion JPEG") << "a.avi" << kNull << "avi" << "mjpeg" << "Baseline" << -1 << 0 << 28.0;
    // The upper-case extension does not count as .wmv: the container is the same, but the codec is
    // msmpeg4v3 rather than wmv2.
    QTest::newRow(".WMV ASF default") << "b.WMV" << kNull << "asf" << "msmpeg4v3" << "" << -1 << 500 << 28.0;
    QTest::newRow(".mkv H.264") << "a.mkv" << kNull << "matroska" << "h264" << "Constrained Baseline" << 42
                                << 500 << 30.0;
    // The names "0" and "0x" must give the same codec as a null pointer, mjpeg for .avi and wmv2
    // for .wmv.
    QTest::newRow("codec \"0\" like null") << "c.avi" << "0" << "avi" << "mjpeg" << "Baseline" << -1 << 0
                                           << 28.0;
    QTest::newRow("codec \"0x\" like null") << "c.wmv" << "0x" << "asf" << "wmv2" << "" << -1 << 500 << 28.0;
    // An empty name is not the same as null: it gives mpeg4 in .avi, where null gives mjpeg.
    QTest::newRow("codec \"\" container default") << "d.avi" << "" << "avi" << "mpeg4" << "Simple Profile" << -1
                                                  << 0 << 28.0;
    QTest::newRow("codec wmv1 in avi") << "e.avi" << "wmv1" << "avi" << "wmv1" << "" << -1 << 0 << 28.0;
    QTest::newRow("codec mpeg4 in mp4") << "f.mp4" << "mpeg4" << "mp4" << "mpeg4" << "Simple Profile" << -1
                                        << 500 << 28.0;
    QTest::newRow("codec mjpeg in mov") << "g.mov" << "mjpeg" << "mov" << "mjpeg" << "Baseline" << -1 << 500
                                        << 28.0;
}

void TstEncoder::roundTrip()
{
    QFETCH(QString, name);
    QFETCH(QString, codec);
    QFETCH(QString, format);
    QFETCH(QString, codecName);
    QFETCH(QString, profile);
    QFETCH(int, level);
    QFETCH(int, firstPts);
    QFETCH(double, minPsnr);

    const OpenArgs a;
    // 75 frames go past the second key frame, which keyFrameSpacing expects at frame 60 for .mp4
    // and .wmv at this rate.
    const int n = 75;
    const QString path = m_dir.filePath(name);
    HEncoder h = open(path, codec, a);
    QVERIFY(h);
    // Every pushed picture is kept, as the decoded ones are compared with them after the close.
    QVector<QByteArray> pushed;
    for (int i = 0; i < n; ++i) {
        pushed << mtest::patternFrame(a.width, a.height, i);
        // The stamps run from 500 to 500 + 74 * 33 = 2942 ms.
        QCOMPARE(Encoder_Push(h, pushed.last().constData(), 500 + i * 33), S_OK);
    }
    Encoder_Close(h);

    const mtest::ProbeInfo info = mtest::probe(path);
    QVERIFY2(info.ok, qPrintable(describe(info)));
    // ffprobe may give a list of names for one container, such as mov,mp4,m4a, so one whole entry
    // has to match.
    QVERIFY2(info.formatName.split(',').contains(format), qPrintable(describe(info)));
    QCOMPARE(info.codecName, codecName);
    if (!profile.isEmpty())
        QCOMPARE(info.profile, profile);
    if (level >= 0)
        QCOMPARE(info.level, level);
    QCOMPARE(info.width, a.width);
    QCOMPARE(info.height, a.height);
    QCOMPARE(info.pixFmt, QString("yuv420p"));

    // Every frame is in the file, with its own time stamp and a duration.
    QCOMPARE(info.packets.size(), n);
    QVERIFY(info.packets.first().key);
    for (int i = 0; i < n; ++i) {
        // Only the first stamp depends on the container. In .avi it reads 0 while the second is
        // still 533, so the later frames keep their pushed times.
        QCOMPARE(info.packets[i].ptsMs, qint64(i ? 500 + i * 33 : firstPts));
        QVERIFY2(info.packets[i].size > 0, qPrintable(QString("packet %1 empty").arg(i)));
        QVERIFY2(!info.packets[i].discard, qPrintable(QString("packet %1 marked discard").arg(i)));
    }
    // The last frame lasts its nominal 33 ms too; without it MP4 readers
    // drop that frame.
    const qint64 end = info.packets.last().ptsMs + 33;
    // With the last frame at 2942 ms the file has to end at 2975, give or take 1 ms for rounding.
    QVERIFY2(qAbs(info.durationMs - end) <= 1,
             qPrintable(QString("file lasts %1 ms, last frame ends at %2").arg(info.durationMs).arg(end)));
    // Packets that are present may still fail to decode or be dropped by a reader, so the pictures
    // are counted separately.
    QCOMPARE(mtest::countDecodedFrames(path), n);

    // The decoded pictures are the pushed ones, in order.
    const QByteArray decoded = mtest::decodeRgb(path);
    const int frameBytes = a.width * a.height * 3;
    QCOMPARE(decoded.size(), n * frameBytes);
    // Samples the first two frames, the middle one and the last; comparing all 75 is not needed to
    // notice a shift in order.
    for (int i : {0, 1, 37, n - 1}) {
        const QByteArray got = decoded.mid(i * frameBytes, frameBytes);
        const double p = mtest::psnr(got, pushed[i]);
        QVERIFY2(p >= minPsnr, qPrintable(QString("frame %1: %2 dB").arg(i).arg(p)));
        // The comparison would catch a channel swap, a shifted row or a
        // frame out of order.
        QVERIFY(mtest::psnr(got, swapRedBlue(pushed[i])) < minPsnr - 8);
        // Moves the first row to the end, which is the picture shifted up by one line.
        QVERIFY(mtest::psnr(got.mid(a.width * 3) + got.left(a.width * 3), pushed[i]) < minPsnr);
        // Compares with a frame 20 places on, wrapping at the end: frame 74 is held against frame
        // 19.
        QVERIFY(mtest::psnr(got, pushed[(i + 20) % n]) < minPsnr);
    }
}

// Key frames come every twice the frame rate, at least every 8 frames.
void TstEncoder::keyFrameSpacing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<float>("fps");
    QTest::addColumn<int>("frames");
    QTest::addColumn<QList<int>>("keys");

    // 130 frames reach the third key frame at 120 and go on a little, so an extra one after it
    // would be seen.
    QTest::newRow("mp4 30 fps") << "k30.mp4" << 30.0f << 130 << QList<int>{0, 60, 120};
    QTest::newRow("wmv 30 fps") << "k30.wmv" << 30.0f << 130 << QList<int>{0, 60, 120};
    QTest::newRow("mp4 7.5 fps") << "k7.mp4" << 7.5f << 40 << QList<int>{0, 15, 30};
    // Twice 3.9 is 7.8, below the lower limit, so the spacing is 8.
    QTest::newRow("mp4 3.9 fps") << "k3.mp4" << 3.9f << 20 << QList<int>{0, 8, 16};
    // A rate of 0 must still open, and the lower limit alone then sets the spacing.
    QTest::newRow("wmv 0 fps") << "k0.wmv" << 0.0f << 20 << QList<int>{0, 8, 16};
    // Motion JPEG codes each picture by itself, so each packet is a key frame.
    QTest::newRow("avi every frame") << "k30.avi" << 30.0f << 5 << QList<int>{0, 1, 2, 3, 4};
}

void TstEncoder::keyFrameSpacing()
{
    QFETCH(QString, name);
    QFETCH(float, fps);
    QFETCH(int, frames);
    QFETCH(QList<int>, keys);

    OpenArgs a;
    a.width = 160;
    a.height = 120;
    a.fps = fps;
    const QString path = m_dir.filePath(name);
    HEncoder h = open(path, kNull, a);
    QVERIFY(h);
    for (int i = 0; i < frames; ++i) {
        const QByteArray f = mtest::patternFrame(a.width, a.height, i);
        // The stamps are 33 ms apart whatever rate was given, so the spacing is shown to be
        // counted in frames and not in time. At 7.5 fps the key frames lie 15 frames but only 495
        // ms apart.
        Encoder_Push(h, f.constData(), 100 + i * 33);
    }
    Encoder_Close(h);
    const mtest::ProbeInfo info = mtest::probe(path);
    // With one packet for each pushed frame, packet positions and frame numbers are the same.
    QCOMPARE(info.packets.size(), frames);
    QCOMPARE(keyIndices(info), keys);
}

// Time stamp 0 takes the monotonic clock: the first frame is at 0, later
// ones at the milliseconds since then.
void TstEncoder::clockTimestamps()
{
    OpenArgs a;
    a.width = 160;
    a.height = 120;
    const QString path = m_dir.filePath("clock.mkv");
    HEncoder h = open(path, kNull, a);
    QVERIFY(h);
    const QByteArray f = mtest::patternFrame(a.width, a.height, 0);
    QElapsedTimer t;
    // This timer brackets each push with a reading before and after it, because the moment at
    // which the library reads its own clock cannot be seen from here.
    t.start();
    QVector<qint64> before, after;
    for (int i = 0; i < 4; ++i) {
        if (i)
            QTest::qSleep(30 + 10 * i);
        before << t.elapsed();
        Encoder_Push(h, f.constData(), 0);
        after << t.elapsed();
    }
    Encoder_Close(h);

    const mtest::ProbeInfo info = mtest::probe(path);
    QCOMPARE(info.packets.size(), 4);
    QCOMPARE(info.packets[0].ptsMs, qint64(0));
    for (int i = 1; i < 4; ++i) {
        const qint64 pts = info.packets[i].ptsMs;
        // The clock was read somewhere inside each push.
        const qint64 lo = before[i] - after[0] - 1, hi = after[i] - before[0] + 1;
        QVERIFY2(pts >= lo && pts <= hi,
                 qPrintable(QString("frame %1 at %2 ms, expected %3..%4").arg(i).arg(pts).arg(lo).arg(hi)));
        QVERIFY(pts > info.packets[i - 1].ptsMs);
    }
}

// Equal stamps (given, or read from the clock within one millisecond) must
// not make the encoder or the muxer refuse frames.
void TstEncoder::equalTimestamps_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("stamp");

    for (const char* ext : {"mp4", "wmv", "avi"}) {
        // The stamp also selects the mode: 700 is given as it is, while 0 asks for the clock. Each
        // row writes a file of its own.
        QTest::addRow("%s explicit", ext) << QString("eq.%1").arg(ext) << 700;
        QTest::addRow("%s clock", ext) << QString("eqclock.%1").arg(ext) << 0;
    }
}

void TstEncoder::equalTimestamps()
{
    QFETCH(QString, name);
    QFETCH(int, stamp);

    OpenArgs a;
    a.width = 32;  // small frames: many pushes within one millisecond
    a.height = 16;
    const QString path = m_dir.filePath(name);
    HEncoder h = open(path, kNull, a);
    QVERIFY(h);
    const int n = 12;
    for (int i = 0; i < n; ++i) {
        const QByteArray f = mtest::patternFrame(a.width, a.height, i);
        QCOMPARE(Encoder_Push(h, f.constData(), stamp), S_OK);
    }
    // A later, distinct stamp is kept as it is.
    const QByteArray f = mtest::patternFrame(a.width, a.height, n);
    // Only for given stamps, since the clock offers no later value known in advance. The 12 frames
    // stamped 700 must be spread out without pushing this one away from 800.
    if (stamp)
        Encoder_Push(h, f.constData(), stamp + 100);
    Encoder_Close(h);

    const mtest::ProbeInfo info = mtest::probe(path);
    QVERIFY2(info.ok, qPrintable(describe(info)));
    QCOMPARE(info.packets.size(), stamp ? n + 1 : n);
    // All frames went in with the same stamp or nearly so, yet each must come out later than the
    // one before it.
    for (int i = 1; i < info.packets.size(); ++i)
        QVERIFY2(info.packets[i].ptsMs > info.packets[i - 1].ptsMs,
                 qPrintable(QString("packet %1 at %2 after %3").arg(i).arg(info.packets[i].ptsMs)
                                .arg(info.packets[i - 1].ptsMs)));
    if (stamp) {
        // As in roundTrip, .avi reads its first frame at 0.
        QCOMPARE(info.packets.first().ptsMs, qint64(name.endsWith(".avi") ? 0 : stamp));
        QCOMPARE(info.packets.last().ptsMs, qint64(stamp + 100));
    }
    QCOMPARE(mtest::countDecodedFrames(path), info.packets.size());
}

void TstEncoder::openFailures_data()
{
    QTest::addColumn<QString>("name");  // in the temporary folder; "<null>" for a null path
    QTest::addColumn<QString>("codec");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");

    // The marker stands for a null path here, which openFailures() handles on its own.
    QTest::newRow("null path") << kNull << kNull << 320 << 240;
    QTest::newRow("no muxer for the extension") << "x.xyz" << kNull << 320 << 240;
    QTest::newRow("no extension") << "noext" << kNull << 320 << 240;
    QTest::newRow("container without video") << "x.wav" << kNull << 320 << 240;
    QTest::newRow("folder missing") << "missing/dir/x.mp4" << kNull << 320 << 240;
    QTest::newRow("path is a folder") << "folder.mp4" << kNull << 320 << 240;
    QTest::newRow("odd width mp4") << "o.mp4" << kNull << 321 << 240;
    QTest::newRow("odd height mp4") << "o2.mp4" << kNull << 320 << 241;
    QTest::newRow("odd width wmv") << "o.wmv" << kNull << 321 << 240;
    // Bad sizes are tried with both .avi and .mp4, as these use different encoders by default.
    QTest::newRow("zero width") << "z.avi" << kNull << 0 << 240;
    QTest::newRow("negative height") << "n.avi" << kNull << 320 << -2;
    QTest::newRow("zero width mp4") << "z.mp4" << kNull << 0 << 240;
    QTest::newRow("negative height mp4") << "n.mp4" << kNull << 320 << -2;
    QTest::newRow("beyond H.264's size") << "big.mp4" << kNull << 32768 << 16;
    // Plain H.263 knows only a few fixed picture sizes, and 640x480 is not among them.
    QTest::newRow("h263 refuses its size") << "h.avi" << "h263" << 640 << 480;
    QTest::newRow("no encoder for msmpeg4v1") << "m.avi" << "msmpeg4v1" << 320 << 240;
    // MPEG-1 video allows only a short list of frame rates, which a time base of one millisecond
    // does not fit.
    QTest::newRow("mpeg1video refuses ms time base") << "p.mpg" << "mpeg1video" << 320 << 240;
    QTest::newRow("wmv2 has no mp4 tag") << "w.mp4" << "wmv2" << 320 << 240;
}

void TstEncoder::openFailures()
{
    QFETCH(QString, name);
    QFETCH(QString, codec);
    QFETCH(int, width);
    QFETCH(int, height);

    // Prepares the row whose path is a folder. It runs for each row and succeeds as well when the
    // folder is already there.
    QVERIFY(QDir(m_dir.path()).mkpath("folder.mp4"));
    OpenArgs a;
    a.width = width;
    a.height = height;
    // The helper turns only the codec marker into a null pointer, so a null path needs a direct
    // call.
    if (name == kNull) {
        QVERIFY(!Encoder_Open(nullptr, &a.width, &a.height, &a.quality, &a.fps, &a.bitRate, nullptr));
        return;
    }
    const QString path = m_dir.filePath(name);
    // Noted before the call, because the folder made above is there already and must not count as
    // a leftover.
    const bool existed = QFileInfo::exists(path);
    QVERIFY(!open(path, codec, a));
    if (!existed && name != "w.mp4")  // the mp4 muxer only refuses at its header
        QVERIFY2(!QFileInfo::exists(path), "a failed open left a file");
}

void TstEncoder::zeroPushes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("codecName");  // "" when the container leaves out an empty track

    // With no frames the MP4 file shows no codec at all, while the other two containers still name
    // theirs.
    QTest::newRow("mp4") << "zero.mp4" << "mp4" << "";
    QTest::newRow("wmv") << "zero.wmv" << "asf" << "wmv2";
    QTest::newRow("avi") << "zero.avi" << "avi" << "mjpeg";
}

void TstEncoder::zeroPushes()
{
    QFETCH(QString, name);
    QFETCH(QString, format);
    QFETCH(QString, codecName);

    const QString path = m_dir.filePath(name);
    HEncoder h = open(path, kNull);
    QVERIFY(h);
    // Null pixels on a valid handle are accepted and add nothing, so the file is closed without a
    // single frame.
    QCOMPARE(Encoder_Push(h, nullptr, 0), S_OK);
    Encoder_Close(h);
    const mtest::ProbeInfo info = mtest::probe(path);
    // Even then the close has to leave a file that ffprobe can read.
    QVERIFY2(info.ok, qPrintable(describe(info)));
    QVERIFY(info.formatName.split(',').contains(format));
    QCOMPARE(info.codecName, codecName);
    QCOMPARE(info.packets.size(), 0);
}

void TstEncoder::nullHandleAndPixels()
{
    const QByteArray f = mtest::patternFrame(64, 48, 0);
    QCOMPARE(Encoder_Push(nullptr, f.constData(), 0), E_INVALIDARG);
    // The handle counts first: null pixels alone give S_OK, but with a null handle the call is
    // refused.
    QCOMPARE(Encoder_Push(nullptr, nullptr, 0), E_INVALIDARG);
    Encoder_Close(nullptr);

    // Null parameter pointers are refused rather than read.
    const QByteArray p = m_dir.filePath("nullargs.avi").toUtf8();
    int w = 64, h = 48, q = 80;
    float fps = 30;
    int64_t rate = 1000000;
    // Each call leaves out one pointer and keeps the others valid, so each check is tested alone.
    // The last argument, the codec, may be null.
    QVERIFY(!Encoder_Open(p, nullptr, &h, &q, &fps, &rate, nullptr));
    QVERIFY(!Encoder_Open(p, &w, nullptr, &q, &fps, &rate, nullptr));
    QVERIFY(!Encoder_Open(p, &w, &h, nullptr, &fps, &rate, nullptr));
    QVERIFY(!Encoder_Open(p, &w, &h, &q, nullptr, &rate, nullptr));
    QVERIFY(!Encoder_Open(p, &w, &h, &q, &fps, nullptr, nullptr));

    // Null pixels change nothing, not even the clock bookkeeping.
    const QString path = m_dir.filePath("nullpix.mkv");
    OpenArgs a;
    a.width = 64;
    a.height = 48;
    HEncoder e = open(path, kNull, a);
    QVERIFY(e);
    // The two pushes without pixels sit between real frames, one with a stamp and one asking for
    // the clock. If either left a trace, there would be a third packet or the stamps would not be
    // exactly 200 and 300.
    QCOMPARE(Encoder_Push(e, f.constData(), 200), S_OK);
    QCOMPARE(Encoder_Push(e, nullptr, 250), S_OK);
    QCOMPARE(Encoder_Push(e, nullptr, 0), S_OK);
    QCOMPARE(Encoder_Push(e, f.constData(), 300), S_OK);
    Encoder_Close(e);
    const mtest::ProbeInfo info = mtest::probe(path);
    QCOMPARE(info.packets.size(), 2);
    QCOMPARE(info.packets[0].ptsMs, qint64(200));
    QCOMPARE(info.packets[1].ptsMs, qint64(300));
}

// The quality becomes x264's rate factor for .mp4; it has no effect on .avi.
void TstEncoder::qualityReachesH264()
{
    auto write = [this](const QString& name, int quality) {
        OpenArgs a;
        a.quality = quality;
        const QString path = m_dir.filePath(name);
        HEncoder h = open(path, kNull, a);
        // QVERIFY cannot be used in a lambda that returns a value, so a failed open is reported as
        // a size of -1.
        if (!h)
            return qint64(-1);
        for (int i = 0; i < 10; ++i) {
            const QByteArray f = mtest::patternFrame(a.width, a.height, i);
            Encoder_Push(h, f.constData(), 40 + i * 33);
        }
        Encoder_Close(h);
        return QFileInfo(path).size();
    };
    const qint64 mp4Low = write("q0.mp4", 0), mp4High = write("q100.mp4", 100);
    QVERIFY(mp4Low > 0 && mp4High > 0);
    // Asks for at least half as much again, a gap too large to come from small differences in the
    // container.
    QVERIFY2(mp4High > mp4Low * 3 / 2, qPrintable(QString("%1 vs %2 bytes").arg(mp4High).arg(mp4Low)));
    // The same frames at quality 0 and 100 must give .avi files of equal size.
    QCOMPARE(write("q0.avi", 0), write("q100.avi", 100));
}

// Only the C interface leaves the library; it loads and binds by name as
// the program does.
void TstEncoder::exportsOnlyTheInterface()
{
    // These names may be exported. Only the four checked further down have to be.
    const QStringList all = {
        "Motrel_Init", "Encoder_Open", "Encoder_Push", "Encoder_Close", "Decoder_Open",
        "Decoder_StartWithCallback", "Decoder_PullImage", "Decoder_Pause", "Decoder_Step", "Decoder_Seek",
        "Decoder_get_Duration", "Decoder_get_Pos", "Decoder_get_Speed", "Decoder_put_Speed", "Decoder_Stat",
        "Decoder_Stop", "Decoder_Close"};
    QString err;
    const QByteArray out = mtest::runTool("nm", {"-D", "--defined-only", mtest::libraryPath()}, &err);
    QVERIFY2(!out.isNull(), qPrintable(err));
    QStringList exported;
    for (const QByteArray& line : out.split('\n')) {
        // A symbol line of nm has an address, a type letter and a name; lines with another number
        // of fields, such as the empty last one, are passed over.
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() == 3)
            exported << QString::fromLatin1(f[2]);
    }
    for (const QString& s : exported)
        QVERIFY2(all.contains(s), qPrintable("exported: " + s));
    for (const char* s : {"Motrel_Init", "Encoder_Open", "Encoder_Push", "Encoder_Close"})
        QVERIFY2(exported.contains(s), s);

    // RTLD_NOW resolves the library's symbols while loading, so one that is missing shows up here
    // and not at a later call.
    void* lib = dlopen(qPrintable(mtest::libraryPath()), RTLD_NOW | RTLD_LOCAL);
    QVERIFY2(lib, dlerror());
    auto init = reinterpret_cast<PFN_Motrel_Init>(dlsym(lib, "Motrel_Init"));
    auto openFn = reinterpret_cast<PFN_Encoder_Open>(dlsym(lib, "Encoder_Open"));
    auto closeFn = reinterpret_cast<PFN_Encoder_Close>(dlsym(lib, "Encoder_Close"));
    // Encoder_Push is only looked up; the other three are also called through their pointers.
    QVERIFY(init && openFn && closeFn && dlsym(lib, "Encoder_Push"));
    init();
    const QByteArray p = m_dir.filePath("dl.avi").toUtf8();
    const OpenArgs a;
    HEncoder h = openFn(p, &a.width, &a.height, &a.quality, &a.fps, &a.bitRate, nullptr);
    QVERIFY(h);
    // The encoder is closed before the library is released, since the function pointers may not be
    // used after that.
    closeFn(h);
    dlclose(lib);
}

QTEST_GUILESS_MAIN(TstEncoder)
#include "tst_encoder.moc"
