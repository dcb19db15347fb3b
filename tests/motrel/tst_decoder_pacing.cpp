// Delivery of the player's images in time: pacing by frame rate and speed,
// back-pressure from the three image buffers, step mode and seeking.
#include "decoder_harness.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace dtest;

class TstDecoderPacing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void pacing_data();
    void pacing();
    void backPressure();
    void stepGivesOneImagePerStep();
    void seekWhilePausedRestartsFromTheStart();
    void seekWhileRunningReturnsQuickly();
    void seekLandsOnTheTarget_data();
    void seekLandsOnTheTarget();
    void growingFilePlaysWhatIsAppended();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
    QByteArray m_tail; // bare H.264 pictures 24 to 48, appended to a growing file
};

void TstDecoderPacing::initTestCase()
{
    Motrel_Init();
    QVERIFY(m_dir.isValid());
    QString err;
    const QStringList x264{"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"};
    QVERIFY2(makeClip(path("25.mp4"), testsrc(160, 120, "25"), 80,
                      x264 + QStringList{"-g", "10"}, &err), qPrintable(err));
    // Average rate 1000/1, real rate 30/1: the library's own AVI files look so.
    QVERIFY2(makeClip(path("ms.avi"), testsrc(160, 120, "30"), 40,
                      {"-c:v", "mjpeg", "-pix_fmt", "yuvj420p", "-enc_time_base", "1:1000",
                       "-fps_mode", "passthrough"}, &err), qPrintable(err));
    // Every picture tells its number: all three channels are 3 times it.
    const QString numbered = QStringLiteral("color=c=black:size=160x120:rate=25,format=rgb24,"
                                            "geq=r='3*(N+%1)':g='3*(N+%1)':b='3*(N+%1)'");
    QVERIFY2(makeClip(path("numbered.mp4"), numbered.arg(0), 75, x264 + QStringList{"-g", "10"}, &err),
             qPrintable(err));
    QVERIFY2(makeClip(path("numbered.avi"), numbered.arg(0), 75, {"-c:v", "mjpeg", "-pix_fmt", "yuvj420p"}, &err),
             qPrintable(err));
    QVERIFY2(makeClip(path("grow.h264"), numbered.arg(0), 24, x264 + QStringList{"-g", "10", "-f", "h264"}, &err),
             qPrintable(err));
    QVERIFY2(makeClip(path("tail.h264"), numbered.arg(24), 25, x264 + QStringList{"-g", "10", "-f", "h264"}, &err),
             qPrintable(err));
    QFile tail(path("tail.h264"));
    QVERIFY(tail.open(QIODevice::ReadOnly));
    m_tail = tail.readAll();
    QVERIFY(!m_tail.isEmpty());
    QVERIFY2(makeClip(path("bframes.mp4"), testsrc(160, 120, "25"), 30,
                      {"-c:v", "libx264", "-bf", "2", "-g", "10", "-pix_fmt", "yuv420p"}, &err), qPrintable(err));
}

void TstDecoderPacing::pacing_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("speed");
    QTest::addColumn<double>("intervalMs");
    QTest::addColumn<int>("periods");

    QTest::newRow("25/s at 0") << "25.mp4" << 0 << 40.0 << 15;
    QTest::newRow("25/s at 2") << "25.mp4" << 2 << 13.0 << 30;
    QTest::newRow("25/s at -2") << "25.mp4" << -2 << 120.0 << 7;
    QTest::newRow("25/s at 4") << "25.mp4" << 4 << 8.0 << 40;
    QTest::newRow("ms avi at 0") << "ms.avi" << 0 << 33.0 << 15;
}

void TstDecoderPacing::pacing()
{
    QFETCH(QString, file);
    QFETCH(int, speed);
    QFETCH(double, intervalMs);
    QFETCH(int, periods);

    Recorder rec;
    rec.handle = Decoder_Open(path(file).toUtf8().constData());
    QVERIFY(rec.handle);
    QCOMPARE(Decoder_put_Speed(rec.handle, speed), MOTREL_S_OK);
    QCOMPARE(Decoder_StartWithCallback(rec.handle, &Recorder::callback, &rec), MOTREL_S_OK);
    // The first image goes out at once; the periods after it are measured.
    const bool enough = rec.waitImages(periods + 2, int(intervalMs * (periods + 2) * 3) + 3000);
    rec.close();
    QVERIFY(enough);

    const std::vector<double> p = rec.periodsMs(1);
    QVERIFY(int(p.size()) >= periods);
    double span = 0;
    for (int i = 0; i < periods; ++i)
        span += p[size_t(i)];
    const double med = median(std::vector<double>(p.begin(), p.begin() + periods));
    // No run of periods is shorter than the intervals it holds (less one
    // millisecond for reading the clocks), and the typical period is near the
    // interval: a loaded machine may stretch it, a doubled wait may not pass.
    QVERIFY2(span >= periods * intervalMs - 1.0,
             qPrintable(QStringLiteral("%1 periods took %2 ms").arg(periods).arg(span)));
    QVERIFY2(med >= intervalMs * 0.9 && med <= intervalMs * 1.5,
             qPrintable(QStringLiteral("median period %1 ms").arg(med)));
}

void TstDecoderPacing::backPressure()
{
    // Nobody pulls: the three buffers fill and decoding waits.
    Recorder rec(false);
    rec.handle = Decoder_Open(path("25.mp4").toUtf8().constData());
    QVERIFY(rec.handle);
    Decoder_put_Speed(rec.handle, 4);
    QCOMPARE(Decoder_StartWithCallback(rec.handle, &Recorder::callback, &rec), MOTREL_S_OK);
    QVERIFY(rec.waitImages(3));
    QThread::msleep(300);
    QCOMPARE(rec.images(), 3);

    // Each pulled image frees one buffer, which is filled once more.
    QByteArray buf(stride(160) * 120, '\0');
    int w = 0, h = 0;
    for (int i = 1; i <= 2; ++i) {
        QCOMPARE(Decoder_PullImage(rec.handle, buf.data(), &w, &h), MOTREL_S_OK);
        QVERIFY(rec.waitImages(3 + i));
        QThread::msleep(150);
        QCOMPARE(rec.images(), 3 + i);
    }
    int c[9];
    QCOMPARE(Decoder_Stat(rec.handle, c), MOTREL_S_OK);
    rec.close();
    // Pictures decoded: the five images, plus at most one waiting for a buffer.
    QVERIFY2(c[8] >= 5 && c[8] <= 6, qPrintable(QString::number(c[8])));
    // Packets read stay bounded by the queue while decoding waits.
    QVERIFY2(c[2] <= c[5] + 6, qPrintable(QStringLiteral("%1 read, %2 decoded").arg(c[2]).arg(c[5])));
}

void TstDecoderPacing::stepGivesOneImagePerStep()
{
    // B-frames: the first packet gives no picture, so the decoder pauses by
    // itself right after the start.
    const QString p = path("bframes.mp4");
    const int frames = mtest::countDecodedFrames(p);
    QCOMPARE(frames, 30);
    Recorder rec;
    rec.handle = Decoder_Open(("*" + p).toUtf8().constData());
    QVERIFY(rec.handle);
    QCOMPARE(Decoder_StartWithCallback(rec.handle, &Recorder::callback, &rec), MOTREL_S_OK);
    rec.waitQuiet(150);
    int expected = rec.images();
    QVERIFY2(expected < frames / 2, qPrintable(QString::number(expected)));

    // Every remaining picture, the ones held back by the decoder included,
    // comes out one step at a time.
    while (expected < frames) {
        QCOMPARE(Decoder_Step(rec.handle), MOTREL_S_OK);
        ++expected;
        QVERIFY2(rec.waitImages(expected, 3000), qPrintable(QString::number(expected)));
        QCOMPARE(rec.images(), expected);
    }
    QThread::msleep(100);
    QCOMPARE(rec.images(), frames);
    QCOMPARE(rec.errors(), 0);
    // A step past the end is answered with the end marker's error.
    QCOMPARE(Decoder_Step(rec.handle), MOTREL_S_OK);
    QVERIFY(rec.waitError(3000));
    QThread::msleep(60);
    rec.close();
    QCOMPARE(rec.images(), frames);
    QCOMPARE(rec.pulled(), frames);
}

void TstDecoderPacing::seekWhilePausedRestartsFromTheStart()
{
    const QString p = path("bframes.mp4");
    const int frames = mtest::countDecodedFrames(p);
    Recorder rec(true, true);
    rec.handle = Decoder_Open(p.toUtf8().constData());
    QVERIFY(rec.handle);
    Decoder_put_Speed(rec.handle, 4);
    QCOMPARE(Decoder_StartWithCallback(rec.handle, &Recorder::callback, &rec), MOTREL_S_OK);
    QVERIFY(rec.waitImages(frames));
    QVERIFY(rec.waitEof());
    rec.waitQuiet(100);
    QCOMPARE(rec.images(), frames);

    QCOMPARE(Decoder_Pause(rec.handle, 1), MOTREL_S_OK);
    const qint64 ms = timed([&] { QCOMPARE(Decoder_Seek(rec.handle, 0), MOTREL_S_OK); });
    QVERIFY2(ms < 500, qPrintable(QString::number(ms)));
    int pos = -1;
    QCOMPARE(Decoder_get_Pos(rec.handle, &pos), MOTREL_S_OK);
    QCOMPARE(pos, 0);

    // After the end the decoder was drained; it must take pictures again.
    QCOMPARE(Decoder_Pause(rec.handle, 0), MOTREL_S_OK);
    QVERIFY(rec.waitImages(2 * frames));
    rec.waitQuiet(150);
    rec.close();
    QCOMPARE(rec.images(), 2 * frames);
    // The second pass shows the same pictures as the first.
    const std::vector<QByteArray> px = rec.pixels();
    QCOMPARE(int(px.size()), 2 * frames);
    for (int i = 0; i < frames; ++i)
        QVERIFY2(mtest::psnr(px[size_t(i)], px[size_t(frames + i)]) >= 60, qPrintable(QString::number(i)));
}

void TstDecoderPacing::seekWhileRunningReturnsQuickly()
{
    Recorder rec;
    rec.handle = Decoder_Open(path("25.mp4").toUtf8().constData());
    QVERIFY(rec.handle);
    QCOMPARE(Decoder_StartWithCallback(rec.handle, &Recorder::callback, &rec), MOTREL_S_OK);
    // Right after the start, and again while images flow.
    qint64 ms = timed([&] { QCOMPARE(Decoder_Seek(rec.handle, 1000), MOTREL_S_OK); });
    QVERIFY2(ms < 500, qPrintable(QString::number(ms)));
    QVERIFY(rec.waitImages(3));
    ms = timed([&] { QCOMPARE(Decoder_Seek(rec.handle, 0), MOTREL_S_OK); });
    QVERIFY2(ms < 500, qPrintable(QString::number(ms)));
    const int before = rec.images();
    QVERIFY(rec.waitImages(before + 3));
    rec.close();
}

// The number a picture of the numbered clips shows (its middle pixel).
static int pictureNumber(const QByteArray& rgb, int width, int height)
{
    const uchar* p = reinterpret_cast<const uchar*>(rgb.constData()) + (height / 2) * stride(width) + (width / 2) * 3;
    return (p[1] + 1) / 3;
}

void TstDecoderPacing::seekLandsOnTheTarget_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("targetMs");
    for (const char* f : {"numbered.mp4", "numbered.avi"}) {
        for (int ms : {2000, 400, 1200, 0})
            QTest::addRow("%s to %d ms", f, ms) << QString(f) << ms;
    }
}

// Paused, with everything already read delivered, a seek: the position is
// the target, and the first picture after it is the one at the target (key
// frames fall on every 400 ms, so no decoder has to skip to one).
void TstDecoderPacing::seekLandsOnTheTarget()
{
    QFETCH(QString, file);
    QFETCH(int, targetMs);
    Recorder rec(true, true);
    rec.handle = Decoder_Open(path(file).toUtf8().constData());
    QVERIFY(rec.handle);
    Decoder_put_Speed(rec.handle, 4);
    QCOMPARE(Decoder_StartWithCallback(rec.handle, &Recorder::callback, &rec), MOTREL_S_OK);
    QVERIFY(rec.waitImages(5));
    QCOMPARE(Decoder_Pause(rec.handle, 1), MOTREL_S_OK);
    rec.waitQuiet(150);
    const int before = rec.images();

    QCOMPARE(Decoder_Seek(rec.handle, targetMs), MOTREL_S_OK);
    int pos = -1;
    QCOMPARE(Decoder_get_Pos(rec.handle, &pos), MOTREL_S_OK);
    QCOMPARE(pos, targetMs);
    QCOMPARE(Decoder_Pause(rec.handle, 0), MOTREL_S_OK);
    QVERIFY(rec.waitImages(before + 3));
    rec.close();
    const std::vector<QByteArray> px = rec.pixels();
    QCOMPARE(pictureNumber(px[size_t(before)], rec.width(), rec.height()), targetMs * 25 / 1000);
    QCOMPARE(pictureNumber(px[size_t(before) + 1], rec.width(), rec.height()), targetMs * 25 / 1000 + 1);
}

// A file that grows while it plays: after the end was reached (and the
// decoder drained), what is appended later plays too.
void TstDecoderPacing::growingFilePlaysWhatIsAppended()
{
    Recorder rec(true, true);
    rec.handle = Decoder_Open(path("grow.h264").toUtf8().constData());
    QVERIFY(rec.handle);
    Decoder_put_Speed(rec.handle, 4);
    QCOMPARE(Decoder_StartWithCallback(rec.handle, &Recorder::callback, &rec), MOTREL_S_OK);
    QVERIFY(rec.waitImages(24));
    QVERIFY(rec.waitEof());
    rec.waitQuiet(150);
    QCOMPARE(rec.images(), 24);

    QFile grow(path("grow.h264"));
    QVERIFY(grow.open(QIODevice::Append));
    QCOMPARE(grow.write(m_tail), qint64(m_tail.size()));
    grow.close();
    QVERIFY(rec.waitImages(49));
    rec.waitQuiet(150);
    rec.close();
    QCOMPARE(rec.images(), 49);
    const std::vector<QByteArray> px = rec.pixels();
    for (int i = 0; i < 49; ++i)
        QCOMPARE(pictureNumber(px[size_t(i)], rec.width(), rec.height()), i);
}

QTEST_GUILESS_MAIN(TstDecoderPacing)
#include "tst_decoder_pacing.moc"
