// Playback through the exported player interface: every picture of a file
// arrives once, in order, with the pixels the ffmpeg tool decodes, in rows
// padded to 4 bytes; damaged and unplayable inputs are reported, not hidden.
#include "decoder_harness.h"

#include <QTemporaryDir>
#include <QtTest>

#include <tuple>

using namespace dtest;

namespace {

quint32 le32(const QByteArray& b, int at)
{
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | uchar(b[at + i]);
    return v;
}

void putLe32(QByteArray& b, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xff);
}

// The AVI file `avi` (one raw video stream, as the ffmpeg tool writes it to a
// pipe) with its padding and video properties cut and a declared picture of
// width x height in an unknown codec; empty when the layout is not as expected.
QByteArray declaredSizeAvi(QByteArray avi, int width, int height)
{
    const int hdrl = avi.indexOf("hdrl") - 8;
    const int strl = avi.indexOf("strl") - 8;
    const int vprp = avi.indexOf("vprp");
    if (hdrl < 0 || strl < 0 || vprp < 0)
        return {};
    const int cut = 8 + int(le32(avi, vprp + 4));
    avi.remove(vprp, cut);
    putLe32(avi, hdrl + 4, le32(avi, hdrl + 4) - quint32(cut));
    putLe32(avi, strl + 4, le32(avi, strl + 4) - quint32(cut));
    const int junk = avi.indexOf("JUNK");
    if (junk < 0)
        return {};
    avi.remove(junk, 8 + int(le32(avi, junk + 4)));
    const int avih = avi.indexOf("avih");
    const int strf = avi.indexOf("strf");
    if (avih < 0 || strf < 0)
        return {};
    putLe32(avi, avih + 8 + 32, quint32(width));   // main header: width, height
    putLe32(avi, avih + 8 + 36, quint32(height));
    putLe32(avi, strf + 8 + 4, quint32(width));    // bitmap header: width, height, compression
    putLe32(avi, strf + 8 + 8, quint32(-height));
    avi.replace(strf + 8 + 16, 4, "ZQXV");
    return avi;
}

} // namespace

class TstDecoderPlayback : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void playsEveryPicture_data();
    void playsEveryPicture();
    void playsOwnRecordings_data();
    void playsOwnRecordings();
    void followsSizeChangeInStream();
    void unplayableInputReportsError_data();
    void unplayableInputReportsError();
    void duration_data();
    void duration();
    void positionFollowsReading();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void TstDecoderPlayback::initTestCase()
{
    Motrel_Init();
    QVERIFY(m_dir.isValid());
    QString err;
    const QStringList x264{"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"};
    // B-frames: the decoder holds two pictures back until it is drained.
    QVERIFY2(makeClip(path("bframes.mp4"), testsrc(320, 240, "25"), 40,
                      {"-c:v", "libx264", "-bf", "2", "-g", "12", "-pix_fmt", "yuv420p"}, &err), qPrintable(err));
    // Taller than 1080 lines: decoded by four frame threads, three pictures late.
    QVERIFY2(makeClip(path("tall.mp4"), testsrc(176, 1088, "25"), 24, x264, &err), qPrintable(err));
    QVERIFY2(makeClip(path("mjpeg.avi"), testsrc(320, 240, "25"), 30,
                      {"-c:v", "mjpeg", "-pix_fmt", "yuvj420p"}, &err), qPrintable(err));
    // A row of 322 pixels is 966 bytes, padded to 968.
    QVERIFY2(makeClip(path("wide.mp4"), testsrc(322, 242, "25"), 20, x264, &err), qPrintable(err));
    // Millisecond time base with empty chunks, as the library's own AVI files.
    QVERIFY2(makeClip(path("ms.avi"), testsrc(160, 120, "30"), 20,
                      {"-c:v", "mjpeg", "-pix_fmt", "yuvj420p", "-enc_time_base", "1:1000",
                       "-fps_mode", "passthrough"}, &err), qPrintable(err));
    // Picture data of an MP4 cut short behind its index.
    QVERIFY2(makeClip(path("whole.mp4"), testsrc(160, 120, "25"), 50,
                      x264 + QStringList{"-movflags", "+faststart"}, &err), qPrintable(err));
    {
        QFile in(path("whole.mp4"));
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray all = in.readAll();
        QFile out(path("truncated.mp4"));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(all.left(all.size() * 6 / 10));
    }
    // Two picture sizes in one stream: 640x480 test pattern, then 160x120 red,
    // as two bare H.264 streams one after the other.
    QVERIFY2(makeClip(path("big.h264"), testsrc(640, 480, "25"), 20,
                      x264 + QStringList{"-f", "h264"}, &err), qPrintable(err));
    QVERIFY2(makeClip(path("small.h264"), "color=c=red:size=160x120:rate=25", 20,
                      x264 + QStringList{"-f", "h264"}, &err), qPrintable(err));
    {
        QFile out(path("tworez.h264"));
        QVERIFY(out.open(QIODevice::WriteOnly));
        for (const char* part : {"big.h264", "small.h264"}) {
            QFile in(path(part));
            QVERIFY(in.open(QIODevice::ReadOnly));
            out.write(in.readAll());
        }
    }
    // Bare H.264 has no duration anywhere.
    QVERIFY2(makeClip(path("raw.h264"), testsrc(160, 120, "25"), 10, x264 + QStringList{"-f", "h264"}, &err),
             qPrintable(err));
    QVERIFY2(!mtest::runFfmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=1", path("audio.wav")}, &err).isNull(),
             qPrintable(err));
    // Tiny AVI files whose header declares a picture size no decoder
    // corrects (the codec is unknown): a 2x2 raw picture written by the
    // ffmpeg tool, its padding cut, with the width, height and codec changed.
    const QByteArray raw = mtest::runFfmpeg({"-f", "lavfi", "-i", "color=c=gray:size=2x2", "-frames:v", "1",
                                             "-c:v", "rawvideo", "-pix_fmt", "bgr24", "-fflags", "+bitexact",
                                             "-f", "avi", "pipe:"}, &err);
    QVERIFY2(!raw.isEmpty(), qPrintable(err));
    for (const auto& f : {std::make_tuple("huge.avi", 654356480, 2), std::make_tuple("toolarge.avi", 12000, 8000)}) {
        const QByteArray avi = declaredSizeAvi(raw, std::get<1>(f), std::get<2>(f));
        QVERIFY(!avi.isEmpty() && avi.size() < 300);
        QFile out(path(std::get<0>(f)));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(avi);
    }
    QFile text(path("notes.txt"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("this is not a video\n");
}

void TstDecoderPlayback::playsEveryPicture_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<double>("minPsnr");
    QTest::addColumn<int>("rowBytes");

    QTest::newRow("h264 with B-frames") << "bframes.mp4" << 320 << 240 << 45.0 << 960;
    QTest::newRow("h264 1088 lines") << "tall.mp4" << 176 << 1088 << 45.0 << 528;
    QTest::newRow("mjpeg avi") << "mjpeg.avi" << 320 << 240 << 45.0 << 960;
    QTest::newRow("322 wide") << "wide.mp4" << 322 << 242 << 45.0 << 968;
    QTest::newRow("millisecond avi") << "ms.avi" << 160 << 120 << 45.0 << 480;
    QTest::newRow("truncated mp4") << "truncated.mp4" << 160 << 120 << 45.0 << 480;
}

void TstDecoderPlayback::playsEveryPicture()
{
    QFETCH(QString, file);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(double, minPsnr);
    QFETCH(int, rowBytes);
    QCOMPARE(stride(width), rowBytes);

    const QString p = path(file);
    const QByteArray ref = referenceRgb(p);
    const int frameBytes = width * height * 3;
    QVERIFY(!ref.isEmpty());
    QCOMPARE(ref.size() % frameBytes, 0);
    const int expected = ref.size() / frameBytes;
    QVERIFY(expected > 0);

    Recorder rec(true, true);
    rec.handle = Decoder_Open(p.toUtf8().constData());
    QVERIFY(rec.handle);
    QCOMPARE(Decoder_put_Speed(rec.handle, 4), MOTREL_S_OK);
    QCOMPARE(Decoder_StartWithCallback(rec.handle, &Recorder::callback, &rec), MOTREL_S_OK);

    int w = 0, h = 0;
    QCOMPARE(Decoder_PullImage(rec.handle, nullptr, &w, &h), MOTREL_S_OK);
    QCOMPARE(w, width);
    QCOMPARE(h, height);

    // The last pictures come out only when the decoder is drained at the end.
    const bool all = rec.waitImages(expected, 15000);
    QVERIFY(rec.waitEof());
    rec.waitQuiet(300);
    rec.close();
    QVERIFY2(all, qPrintable(QStringLiteral("%1 of %2 pictures").arg(rec.images()).arg(expected)));
    QCOMPARE(rec.images(), expected);
    QCOMPARE(rec.pulled(), expected);
    QCOMPARE(rec.pullFailures(), 0);
    QCOMPARE(rec.overruns(), 0);
    QCOMPARE(rec.width(), width);
    QCOMPARE(rec.height(), height);

    const std::vector<QByteArray> pics = rec.pixels();
    QCOMPARE(int(pics.size()), expected);
    const int s = stride(width);
    for (int i = 0; i < expected; ++i) {
        QCOMPARE(pics[size_t(i)].size(), s * height);
        // Strip the row padding and compare with the tool's picture.
        QByteArray packed;
        packed.reserve(frameBytes);
        for (int y = 0; y < height; ++y)
            packed.append(pics[size_t(i)].constData() + y * s, width * 3);
        const double q = mtest::psnr(packed, ref.mid(i * frameBytes, frameBytes));
        QVERIFY2(q >= minPsnr, qPrintable(QStringLiteral("picture %1: %2 dB").arg(i).arg(q)));
    }
}

void TstDecoderPlayback::playsOwnRecordings_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::newRow("mp4") << "mp4";
    QTest::newRow("wmv") << "wmv";
    QTest::newRow("avi") << "avi";
}

void TstDecoderPlayback::playsOwnRecordings()
{
    QFETCH(QString, suffix);
    const int width = 320, height = 240, frames = 30;
    const QString p = path("own." + suffix);
    {
        const int quality = 80;
        const float fps = 30.0f;
        const int64_t bitRate = 4000000;
        HEncoder e = Encoder_Open(p.toUtf8().constData(), &width, &height, &quality, &fps, &bitRate, nullptr);
        QVERIFY(e);
        for (int i = 0; i < frames; ++i)
            QCOMPARE(Encoder_Push(e, mtest::patternFrame(width, height, i).constData(), 1 + i * 33), MOTREL_S_OK);
        Encoder_Close(e);
    }
    const QByteArray ref = referenceRgb(p);
    const int frameBytes = width * height * 3;
    const int expected = mtest::countDecodedFrames(p);
    QCOMPARE(ref.size(), expected * frameBytes);
    QVERIFY(expected >= frames - 1);

    Recorder rec(true, true);
    rec.handle = Decoder_Open(p.toUtf8().constData());
    QVERIFY(rec.handle);
    QCOMPARE(Decoder_put_Speed(rec.handle, 4), MOTREL_S_OK);
    QCOMPARE(Decoder_StartWithCallback(rec.handle, &Recorder::callback, &rec), MOTREL_S_OK);
    rec.waitImages(expected, 15000);
    QVERIFY(rec.waitEof());
    rec.waitQuiet(300);
    rec.close();
    QCOMPARE(rec.images(), expected);
    const std::vector<QByteArray> pics = rec.pixels();
    const int s = stride(width);
    for (int i = 0; i < expected; ++i) {
        QByteArray packed;
        for (int y = 0; y < height; ++y)
            packed.append(pics[size_t(i)].constData() + y * s, width * 3);
        const double q = mtest::psnr(packed, ref.mid(i * frameBytes, frameBytes));
        QVERIFY2(q >= 45, qPrintable(QStringLiteral("picture %1: %2 dB").arg(i).arg(q)));
    }
    // Played at speed 0, a recording keeps its 33 ms a picture, whatever
    // average rate its container reports.
    Recorder paced;
    paced.handle = Decoder_Open(p.toUtf8().constData());
    QVERIFY(paced.handle);
    QCOMPARE(Decoder_StartWithCallback(paced.handle, &Recorder::callback, &paced), MOTREL_S_OK);
    QVERIFY(paced.waitImages(12));
    paced.close();
    const double med = median(paced.periodsMs(1));
    QVERIFY2(med >= 33 * 0.9 && med <= 33 * 1.1, qPrintable(QStringLiteral("median period %1 ms").arg(med)));
}

void TstDecoderPlayback::followsSizeChangeInStream()
{
    const QString p = path("tworez.h264");
    // Both segments were made with 20 pictures each.
    const int expected = 40;

    Recorder rec(true, true);
    rec.handle = Decoder_Open(p.toUtf8().constData());
    QVERIFY(rec.handle);
    Decoder_put_Speed(rec.handle, 4);
    QCOMPARE(Decoder_StartWithCallback(rec.handle, &Recorder::callback, &rec), MOTREL_S_OK);
    rec.waitImages(expected, 15000);
    rec.waitQuiet(300);
    rec.close();

    QCOMPARE(rec.images(), expected);
    QCOMPARE(rec.overruns(), 0);
    // Every image keeps the size announced at the start.
    QCOMPARE(rec.width(), 640);
    QCOMPARE(rec.height(), 480);
    // The small red pictures are scaled up to fill it, not read past their end.
    const QByteArray last = rec.pixels().back();
    const int s = stride(640);
    int red = 0, total = 0;
    for (int y = 0; y < 480; y += 7) {
        for (int x = 0; x < 640; x += 7) {
            const uchar* px = reinterpret_cast<const uchar*>(last.constData()) + y * s + x * 3;
            ++total;
            if (px[0] > 200 && px[1] < 60 && px[2] < 60)
                ++red;
        }
    }
    QVERIFY2(red == total, qPrintable(QStringLiteral("%1 of %2 samples red").arg(red).arg(total)));
}

void TstDecoderPlayback::unplayableInputReportsError_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("missing file") << "nothing-here.mp4";
    QTest::newRow("text file") << "notes.txt";
    QTest::newRow("audio only") << "audio.wav";
    QTest::newRow("declared width of 654 million") << "huge.avi";
    QTest::newRow("declared picture over the image limit") << "toolarge.avi";
}

void TstDecoderPlayback::unplayableInputReportsError()
{
    QFETCH(QString, file);
    Recorder rec;
    rec.handle = Decoder_Open(path(file).toUtf8().constData());
    QVERIFY(rec.handle);
    QCOMPARE(Decoder_StartWithCallback(rec.handle, &Recorder::callback, &rec), MOTREL_S_OK);
    // The failure reaches the caller as an event instead of an endless wait.
    QVERIFY(rec.waitError(3000));
    QThread::msleep(100);
    int w = -1, h = -1;
    QCOMPARE(Decoder_PullImage(rec.handle, nullptr, &w, &h), MOTREL_E_UNEXPECTED);
    QByteArray buf(64, '\0');
    QCOMPARE(Decoder_PullImage(rec.handle, buf.data(), &w, &h), MOTREL_E_UNEXPECTED);
    // A seek has no reader to wait for.
    QVERIFY(timed([&] { QCOMPARE(Decoder_Seek(rec.handle, 0), MOTREL_S_OK); }) < 500);
    QCOMPARE(Decoder_Stop(rec.handle), MOTREL_S_OK);
    rec.close();
    QCOMPARE(rec.images(), 0);
    QCOMPARE(rec.errors(), 1);
}

void TstDecoderPlayback::duration_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("expectedMs");
    QTest::addColumn<int>("toleranceMs");

    QTest::newRow("mp4 40 at 25/s") << "bframes.mp4" << 1600 << 40;
    QTest::newRow("avi 30 at 25/s") << "mjpeg.avi" << 1200 << 40;
    // No duration known: 0 rather than a stray number.
    QTest::newRow("bare h264") << "raw.h264" << 0 << 0;
    QTest::newRow("missing file") << "nothing-here.mp4" << 0 << 0;
}

void TstDecoderPlayback::duration()
{
    QFETCH(QString, file);
    QFETCH(int, expectedMs);
    QFETCH(int, toleranceMs);
    HDecoder d = Decoder_Open(path(file).toUtf8().constData());
    QVERIFY(d);
    int ms = -12345;
    QCOMPARE(Decoder_get_Duration(d, &ms), MOTREL_S_OK);
    Decoder_Close(d);
    QVERIFY2(qAbs(ms - expectedMs) <= toleranceMs, qPrintable(QString::number(ms)));
}

void TstDecoderPlayback::positionFollowsReading()
{
    // Paused at once after the start: nothing is read, the position stays 0;
    // played to the end, it reaches the end of the file.
    Recorder rec;
    rec.handle = Decoder_Open(path("mjpeg.avi").toUtf8().constData());
    QVERIFY(rec.handle);
    int pos = -1;
    QCOMPARE(Decoder_get_Pos(rec.handle, &pos), MOTREL_S_OK);
    QCOMPARE(pos, 0);
    Decoder_put_Speed(rec.handle, 4);
    QCOMPARE(Decoder_StartWithCallback(rec.handle, &Recorder::callback, &rec), MOTREL_S_OK);
    QVERIFY(rec.waitEof());
    QCOMPARE(Decoder_get_Pos(rec.handle, &pos), MOTREL_S_OK);
    rec.close();
    QVERIFY2(pos >= 1160 && pos <= 1240, qPrintable(QString::number(pos)));
}

QTEST_GUILESS_MAIN(TstDecoderPlayback)
#include "tst_decoder_playback.moc"
