// The encoder's own rules: codec choice, key-frame spacing, rate factor,
// time stamps from an injected clock, and the threaded colour conversion.
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>
#include <cmath>
#include <limits>

#include "encoder.h"

extern "C" {
#include <libavutil/cpu.h>
}
#include "motreltest.h"

// Lets QVariant carry the enum, which addColumn and QFETCH need for the codec columns.
Q_DECLARE_METATYPE(AVCodecID)

namespace {

// Readings are taken from the front, one per call, so whatever is left after a test shows how many
// expected clock reads did not happen.
QList<uint> g_clockReadings;
uint32_t scriptedClock()
{
    // takeFirst must not be called on an empty list, so a reading beyond the script yields 0.
    return g_clockReadings.isEmpty() ? 0u : g_clockReadings.takeFirst();
}

// Packed RGB24 with noise on top of the moving pattern, so every filter tap
// of the converter sees different values.
QByteArray noisyFrame(int w, int h, quint32 seed)
{
    QByteArray f = mtest::patternFrame(w, h, int(seed));
    QRandomGenerator rng(seed);
    uchar* p = reinterpret_cast<uchar*>(f.data());
    // bounded(61) gives 0 to 60, so the noise runs from -30 to 30. The clamp keeps bright and dark
    // bytes from wrapping round in uchar, and the fixed seed makes the frame repeatable.
    for (int i = 0; i < f.size(); ++i)
        p[i] = uchar(qBound(0, int(p[i]) + int(rng.bounded(61u)) - 30, 255));
    return f;
}

// Copies packed pixels into a newly allocated frame. The caller owns the result and frees it with
// av_frame_free; null means the buffer could not be allocated.
AVFrame* rgbFrame(const QByteArray& pixels, int w, int h)
{
    AVFrame* f = av_frame_alloc();
    f->format = AV_PIX_FMT_RGB24;
    f->width = w;
    f->height = h;
    if (av_frame_get_buffer(f, 64) < 0) {
        av_frame_free(&f);
        return nullptr;
    }
    // Goes row by row because the frame's linesize may include alignment padding, while the source
    // rows are exactly w * 3 bytes apart.
    for (int y = 0; y < h; ++y)
        memcpy(f->data[0] + y * f->linesize[0], pixels.constData() + y * w * 3, size_t(w) * 3);
    return f;
}

} // namespace

class TstUnitEncoder : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this slot once, before the other tests.
    void initTestCase();

    void chooseCodec_data();
    void chooseCodec();
    void gopSize_data();
    void gopSize();
    void rateFactor_data();
    void rateFactor();
    void frameDuration_data();
    void frameDuration();

    void timestamps_data();
    void timestamps();
    void closeTwiceAndPushAfterClose();

    void converterMatchesSingleThreaded_data();
    void converterMatchesSingleThreaded();
    void largeFramesUseThreads();

private:
    // Holds the video files the tests write; the folder is removed together with the test object.
    QTemporaryDir m_dir;
};

void TstUnitEncoder::initTestCase()
{
    QVERIFY(m_dir.isValid());
    av_log_set_level(AV_LOG_QUIET);
}

void TstUnitEncoder::chooseCodec_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");  // "<null>" for none
    QTest::addColumn<AVCodecID>("containerDefault");
    QTest::addColumn<AVCodecID>("expected");

    const AVCodecID h264 = AV_CODEC_ID_H264, asfDefault = AV_CODEC_ID_MSMPEG4V3, aviDefault = AV_CODEC_ID_MPEG4;
    QTest::newRow(".mp4") << "/v/a.mp4" << "<null>" << h264 << h264;
    // With no codec name, the endings .wmv and .avi override the container's default; the other
    // paths keep it. The match is exact and case sensitive, as the upper-case rows show.
    QTest::newRow(".wmv") << "/v/a.wmv" << "<null>" << asfDefault << AV_CODEC_ID_WMV2;
    QTest::newRow(".avi") << "/v/a.avi" << "<null>" << aviDefault << AV_CODEC_ID_MJPEG;
    QTest::newRow(".WMV keeps the muxer default") << "/v/a.WMV" << "<null>" << asfDefault << asfDefault;
    QTest::newRow(".AVI keeps the muxer default") << "/v/a.AVI" << "<null>" << aviDefault << aviDefault;
    QTest::newRow("only the last dot counts") << "/v/a.wmv.mp4" << "<null>" << h264 << h264;
    QTest::newRow(".wmv then more text") << "/v/a.wmvx" << "<null>" << asfDefault << asfDefault;
    QTest::newRow("dot in a folder only") << "/v.avi/clip" << "<null>" << aviDefault << aviDefault;
    // A name starting with '0' is treated like a null pointer, so the file ending decides and the
    // result is MJPEG, not the muxer's MPEG4.
    QTest::newRow("name \"0\" is absent") << "/v/a.avi" << "0" << aviDefault << AV_CODEC_ID_MJPEG;
    QTest::newRow("name \"0abc\" is absent") << "/v/a.wmv" << "0abc" << asfDefault << AV_CODEC_ID_WMV2;
    QTest::newRow("empty name is not absent") << "/v/a.avi" << "" << aviDefault << aviDefault;
    // A name that is given but not recognised switches off the rule for file endings too: the
    // result is the container default, not the MJPEG an .avi gets without a name.
    QTest::newRow("unknown name") << "/v/a.avi" << "h264" << aviDefault << aviDefault;
    QTest::newRow("names are case sensitive") << "/v/a.avi" << "MJPEG" << aviDefault << aviDefault;
    QTest::newRow("h261") << "/v/a.avi" << "h261" << aviDefault << AV_CODEC_ID_H261;
    QTest::newRow("h263") << "/v/a.avi" << "h263" << aviDefault << AV_CODEC_ID_H263;
    QTest::newRow("mjpeg") << "/v/a.mp4" << "mjpeg" << h264 << AV_CODEC_ID_MJPEG;
    QTest::newRow("mpeg4") << "/v/a.mp4" << "mpeg4" << h264 << AV_CODEC_ID_MPEG4;
    QTest::newRow("mpeg1video") << "/v/a.mpg" << "mpeg1video" << AV_CODEC_ID_MPEG1VIDEO << AV_CODEC_ID_MPEG1VIDEO;
    QTest::newRow("mpeg2video") << "/v/a.mpg" << "mpeg2video" << AV_CODEC_ID_MPEG1VIDEO << AV_CODEC_ID_MPEG2VIDEO;
    QTest::newRow("msmpeg4v1") << "/v/a.avi" << "msmpeg4v1" << aviDefault << AV_CODEC_ID_MSMPEG4V1;
    QTest::newRow("msmpeg4v2") << "/v/a.avi" << "msmpeg4v2" << aviDefault << AV_CODEC_ID_MSMPEG4V2;
    QTest::newRow("msmpeg4v3") << "/v/a.avi" << "msmpeg4v3" << aviDefault << AV_CODEC_ID_MSMPEG4V3;
    QTest::newRow("wmv1") << "/v/a.wmv" << "wmv1" << asfDefault << AV_CODEC_ID_WMV1;
    QTest::newRow("wmv2 named in avi") << "/v/a.avi" << "wmv2" << aviDefault << AV_CODEC_ID_WMV2;
}

void TstUnitEncoder::chooseCodec()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QFETCH(AVCodecID, containerDefault);
    QFETCH(AVCodecID, expected);
    // Both byte arrays must be named locals, because the call below receives raw pointers into
    // them.
    const QByteArray p = path.toUtf8(), n = name.toUtf8();
    QCOMPARE(MtEncoderChooseCodec(p.constData(), name == "<null>" ? nullptr : n.constData(), containerDefault),
             expected);
}

void TstUnitEncoder::gopSize_data()
{
    QTest::addColumn<float>("fps");
    QTest::addColumn<int>("gop");

    QTest::newRow("30") << 30.0f << 60;
    QTest::newRow("25") << 25.0f << 50;
    // The spacing is twice the frame rate, cut to an integer and raised to at least 8: 2 * 7.5 =
    // 15, while 2 * 29.97 = 59.94 gives 59.
    QTest::newRow("7.5") << 7.5f << 15;
    QTest::newRow("4.5") << 4.5f << 9;
    QTest::newRow("4 gives 8") << 4.0f << 8;
    QTest::newRow("3.9 truncates to 7, so 8") << 3.9f << 8;
    QTest::newRow("0") << 0.0f << 8;
    QTest::newRow("negative") << -30.0f << 8;
    // Converting NaN or an out-of-range float to int is undefined in C++, so both cases must be
    // caught before the cast: NaN ends at the minimum, infinity at INT_MAX.
    QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN() << 8;
    QTest::newRow("infinite") << std::numeric_limits<float>::infinity() << INT_MAX;
    QTest::newRow("29.97") << 29.97f << 59;
}

void TstUnitEncoder::gopSize()
{
    QFETCH(float, fps);
    QFETCH(int, gop);
    QCOMPARE(MtEncoderGopSize(fps), gop);
}

void TstUnitEncoder::rateFactor_data()
{
    QTest::addColumn<int>("quality");
    QTest::addColumn<bool>("h264");
    QTest::addColumn<int>("crf");

    // The factor is 40 for H.264 or 45 otherwise, minus quality / 5. Quality 80 gives 40 - 16 = 24
    // and 45 - 16 = 29, so a higher quality means a lower factor.
    QTest::newRow("80 mp4") << 80 << true << 24;
    QTest::newRow("80 avi") << 80 << false << 29;
    QTest::newRow("100 mp4") << 100 << true << 20;
    QTest::newRow("100 avi") << 100 << false << 25;
    QTest::newRow("0 mp4") << 0 << true << 40;
    QTest::newRow("0 avi") << 0 << false << 45;
    QTest::newRow("7 truncates toward zero") << 7 << true << 39;
    QTest::newRow("7 avi") << 7 << false << 44;
    // -7 / 5 is -1 in C++, which gives 41; rounding down would give -2 and 42.
    QTest::newRow("-7 truncates toward zero") << -7 << true << 41;
}

void TstUnitEncoder::rateFactor()
{
    QFETCH(int, quality);
    QFETCH(bool, h264);
    QFETCH(int, crf);
    QCOMPARE(MtEncoderRateFactor(quality, h264), crf);
}

void TstUnitEncoder::frameDuration_data()
{
    QTest::addColumn<float>("fps");
    QTest::addColumn<qint64>("ms");

    QTest::newRow("30") << 30.0f << qint64(33);
    QTest::newRow("25") << 25.0f << qint64(40);
    // 1000 / 60 is 16.67 and becomes 17, so durations are rounded to the nearest millisecond,
    // unlike the key-frame spacing, which truncates.
    QTest::newRow("60") << 60.0f << qint64(17);
    QTest::newRow("2000 is at least 1 ms") << 2000.0f << qint64(1);
    // A rate of 0 or NaN has no usable duration, so the lower limit of 1 ms applies.
    QTest::newRow("0") << 0.0f << qint64(1);
    QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN() << qint64(1);
}

void TstUnitEncoder::frameDuration()
{
    QFETCH(float, fps);
    QFETCH(qint64, ms);
    QCOMPARE(qint64(MtEncoderFrameDuration(fps)), ms);
}

// stamps given to Push (0 = clock), clock readings in the order they are
// taken, and the presentation times sent to the encoder.
void TstUnitEncoder::timestamps_data()
{
    QTest::addColumn<QList<int>>("stamps");
    QTest::addColumn<QList<uint>>("clock");
    QTest::addColumn<QList<qint64>>("pts");

    // The first clock reading becomes time zero, so 1000, 1033 and 1070 turn into 0, 33 and 70.
    // Explicit stamps, as in the next row, are kept as given from the first frame on.
    QTest::newRow("clock 1000, 1033, 1070") << QList<int>{0, 0, 0} << QList<uint>{1000, 1033, 1070}
                                            << QList<qint64>{0, 33, 70};
    QTest::newRow("explicit 500, 540") << QList<int>{500, 540} << QList<uint>{} << QList<qint64>{500, 540};
    // Presentation times must rise strictly, so a repeated reading is moved to one past the last
    // time. The shift does not add up: 2010 still gives 10, counted from the base of 2000.
    QTest::newRow("clock reads one millisecond twice")
        << QList<int>{0, 0, 0, 0} << QList<uint>{2000, 2000, 2000, 2010} << QList<qint64>{0, 1, 2, 10};
    QTest::newRow("equal explicit stamps") << QList<int>{700, 700, 700, 750} << QList<uint>{}
                                           << QList<qint64>{700, 701, 702, 750};
    // Stamps are 32-bit, so 400 after 500 is read as a wrap of the counter, not as a step back:
    // the distance is 2^32 - 100.
    QTest::newRow("a smaller stamp jumps forward")
        << QList<int>{500, 400} << QList<uint>{} << QList<qint64>{500, 500 + (qint64(1) << 32) - 100};
    // 0x10 - 0xFFFFFFF0 is 32 in unsigned 32-bit arithmetic, so the wrap leaves no jump.
    QTest::newRow("clock wraps") << QList<int>{0, 0} << QList<uint>{0xFFFFFFF0u, 0x10u} << QList<qint64>{0, 32};
    // The first clock reading is tied to the last explicit stamp: 9000 stands for 500, which is
    // already used and becomes 501. 9040 is 40 later and gives 540. Two readings serve three
    // frames, as an explicit stamp does not read the clock.
    QTest::newRow("clock after an explicit stamp")
        << QList<int>{500, 0, 0} << QList<uint>{9000, 9040} << QList<qint64>{500, 501, 540};
}

void TstUnitEncoder::timestamps()
{
    QFETCH(QList<int>, stamps);
    QFETCH(QList<uint>, clock);
    QFETCH(QList<qint64>, pts);

    g_clockReadings = clock;
    CEncoder* e = new CEncoder(scriptedClock);
    e->AddRef();
    // The row's tag gives each row a file of its own. Matroska keeps these times in milliseconds,
    // so the values read back can be compared exactly.
    const QString path = m_dir.filePath(QString("ts_%1.mkv").arg(QTest::currentDataTag()).replace(' ', '_'));
    // MJPEG codes each picture by itself, without reordering, so packets can be matched to pushes
    // one to one.
    QVERIFY(e->Open(path.toUtf8().constData(), 32, 16, 80, 1000000, 30.0f, "mjpeg"));
    const QByteArray f = mtest::patternFrame(32, 16, 0);
    for (int i = 0; i < stamps.size(); ++i) {
        e->Push(f.constData(), stamps[i]);
        QCOMPARE(qint64(e->lastPts()), pts[i]);
    }
    QVERIFY2(g_clockReadings.isEmpty(), "the clock was read less often than expected");
    // Closing finishes the file, so it has to happen before the probe below reads it.
    e->Close();
    QCOMPARE(e->Release(), 0);

    const mtest::ProbeInfo info = mtest::probe(path);
    QCOMPARE(info.packets.size(), stamps.size());
    for (int i = 0; i < pts.size(); ++i)
        QCOMPARE(info.packets[i].ptsMs, pts[i]);
}

void TstUnitEncoder::closeTwiceAndPushAfterClose()
{
    CEncoder* e = new CEncoder(scriptedClock);
    e->AddRef();
    const QString path = m_dir.filePath("twice.avi");
    QVERIFY(e->Open(path.toUtf8().constData(), 64, 48, 80, 1000000, 30.0f, nullptr));
    // A null name with an .avi path takes the file-ending rule of MtEncoderChooseCodec, and 30 fps
    // gives a spacing of 2 * 30 = 60.
    QCOMPARE(e->codec()->id, AV_CODEC_ID_MJPEG);
    QCOMPARE(e->context()->gop_size, 60);
    const QByteArray f = mtest::patternFrame(64, 48, 0);
    e->Push(f.constData(), 100);
    QCOMPARE(qint64(e->lastPts()), qint64(100));
    e->Close();
    // Close drops the codec context, so the second Close has to cope with an encoder that has
    // none.
    QVERIFY(!e->context());
    e->Close();
    e->Push(f.constData(), 200);  // a closed encoder takes nothing
    // lastPts stays readable after Close and keeps the time of the last accepted frame.
    QCOMPARE(qint64(e->lastPts()), qint64(100));
    QCOMPARE(e->Release(), 0);
    // Confirms from the file itself that the second Push added no packet.
    QCOMPARE(mtest::probe(path).packets.size(), 1);
}

void TstUnitEncoder::converterMatchesSingleThreaded_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("threads");

    QTest::newRow("322x242, 2 threads") << 322 << 242 << 2;
    // Sizes that do not split evenly put slice borders at awkward rows: 242 rows over 8 threads
    // are 30.25 each, and the chroma planes have 121 rows.
    QTest::newRow("322x242, 8 threads") << 322 << 242 << 8;
    QTest::newRow("640x480, 3 threads") << 640 << 480 << 3;
    QTest::newRow("1920x1080, 4 threads") << 1920 << 1080 << 4;
    QTest::newRow("1920x1080, 8 threads") << 1920 << 1080 << 8;
    QTest::newRow("1920x1080, 15 threads") << 1920 << 1080 << 15;
    QTest::newRow("1366x766, 7 threads") << 1366 << 766 << 7;
    QTest::newRow("3840x2160, 8 threads") << 3840 << 2160 << 8;
    QTest::newRow("the size's own choice, 3840x2160") << 3840 << 2160 << MtConverterThreads(3840, 2160);
    QTest::newRow("the size's own choice, 1920x1080") << 1920 << 1080 << MtConverterThreads(1920, 1080);
}

void TstUnitEncoder::converterMatchesSingleThreaded()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, threads);

    // The seed depends on the size alone, so a failing row fails again with the same pixels.
    const QByteArray pixels = noisyFrame(width, height, quint32(width * 31 + height));
    AVFrame* src = rgbFrame(pixels, width, height);
    QVERIFY(src);

    // The reference converter. Results are compared byte for byte, so its formats and scaling
    // flags must agree with what MtCreateConverter sets up.
    SwsContext* single = sws_getContext(width, height, AV_PIX_FMT_RGB24, width, height, AV_PIX_FMT_YUV420P,
                                        SWS_BILINEAR, nullptr, nullptr, nullptr);
    SwsContext* multi = MtCreateConverter(width, height, AV_PIX_FMT_RGB24, AV_PIX_FMT_YUV420P, threads);
    QVERIFY(single && multi);

    AVFrame* a = av_frame_alloc();
    AVFrame* b = av_frame_alloc();
    for (AVFrame* f : {a, b}) {
        // av_frame_get_buffer works out the planes from format, width and height, so these must be
        // set first.
        f->format = AV_PIX_FMT_YUV420P;
        f->width = width;
        f->height = height;
        QVERIFY(av_frame_get_buffer(f, 64) >= 0);
    }
    sws_scale(single, src->data, src->linesize, 0, height, a->data, a->linesize);
    // libswscale spreads slices over threads through its frame calls; plain sws_scale on this
    // context would not exercise them.
    QVERIFY(sws_scale_frame(multi, b, src) >= 0);

    int differingRows = 0;
    for (int plane = 0; plane < 3; ++plane) {
        // 4:2:0 chroma planes have half the size, rounded up: 322x242 gives 161x121. Only pw bytes
        // per row are compared, as the padding behind them holds nothing defined.
        const int pw = plane ? (width + 1) / 2 : width;
        const int ph = plane ? (height + 1) / 2 : height;
        for (int y = 0; y < ph; ++y)
            if (memcmp(a->data[plane] + y * a->linesize[plane], b->data[plane] + y * b->linesize[plane], pw))
                ++differingRows;
    }
    QCOMPARE(differingRows, 0);

    // Sanity of the comparison: the conversion did write the frame.
    QVERIFY(memcmp(b->data[0], b->data[0] + (height / 2) * b->linesize[0], width) != 0);

    av_frame_free(&a);
    av_frame_free(&b);
    av_frame_free(&src);
    sws_freeContext(single);
    sws_freeContext(multi);
}

// A 4K frame takes about 30 ms on one thread, too slow for 30 frames per
// second; the converter must spread it whenever there is more than one CPU.
void TstUnitEncoder::largeFramesUseThreads()
{
    // The thread counts expected below need at least two CPUs, so a single-CPU machine skips the
    // test instead of failing it.
    if (av_cpu_count() < 2)
        QSKIP("one CPU");
    QVERIFY(MtConverterThreads(3840, 2160) >= 2);
    QVERIFY(MtConverterThreads(1920, 1080) >= 2);
    // A small frame stays on one thread, however many CPUs there are.
    QCOMPARE(MtConverterThreads(160, 120), 1);
}

QTEST_GUILESS_MAIN(TstUnitEncoder)
#include "tst_unit_encoder.moc"
