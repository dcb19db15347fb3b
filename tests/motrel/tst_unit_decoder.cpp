// The player's timing arithmetic: frame interval from the stream's rates,
// the interval per picture at each speed and the wait before each picture.
#include "decoder.h"

#include <QtTest>

#include <climits>

class TstUnitDecoder : public QObject
{
    Q_OBJECT

private slots:
    void frameInterval_data();
    void frameInterval();
    void pacedInterval_data();
    void pacedInterval();
    void stride_data();
    void stride();
    void pictureSize_data();
    void pictureSize();
    void pacer_data();
    void pacer();
    void pacerStartsAfresh();
};

void TstUnitDecoder::frameInterval_data()
{
    QTest::addColumn<int>("avgNum");
    QTest::addColumn<int>("avgDen");
    QTest::addColumn<int>("realNum");
    QTest::addColumn<int>("realDen");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("fromStamps");

    QTest::newRow("25/1") << 25 << 1 << 25 << 1 << 40 << false;
    // 1000 * 1001 / 30000 is 33.37, and the fraction is dropped.
    QTest::newRow("30000/1001") << 30000 << 1001 << 30000 << 1001 << 33 << false;
    // The real rate is not consulted when the average is missing: 30/1 would give 33, but the
    // fallback of 40 is expected.
    QTest::newRow("no average rate") << 0 << 1 << 30 << 1 << 40 << false;
    QTest::newRow("average 0/0") << 0 << 0 << 0 << 0 << 40 << false;
    // Millisecond AVI: the average says 1000/s, the stream really has 30/s.
    QTest::newRow("1000/1, real 30/1") << 1000 << 1 << 30 << 1 << 33 << false;
    // Neither rate is believable here, so the interval falls back to 40 and the flag tells the
    // caller to go by the time stamps.
    QTest::newRow("1000/1, real 1000/1") << 1000 << 1 << 1000 << 1 << 40 << true;
    QTest::newRow("1000/1, no real rate") << 1000 << 1 << 0 << 1 << 40 << true;
    QTest::newRow("240/1 is believable") << 240 << 1 << 240 << 1 << 4 << false;
    // Long intervals are cut, and a large denominator does not overflow.
    QTest::newRow("1/60") << 1 << 60 << 1 << 60 << 10000 << false;
    // 1000 * 2147483647 does not fit in 32 bits, so the product has to be formed in a wider type
    // before the cut to 10000.
    QTest::newRow("3/2147483647") << 3 << INT_MAX << 3 << INT_MAX << 10000 << false;
    QTest::newRow("7/3000001") << 7 << 3000001 << 7 << 3000001 << 10000 << false;
    QTest::newRow("1/9") << 1 << 9 << 1 << 9 << 9000 << false;
}

void TstUnitDecoder::frameInterval()
{
    QFETCH(int, avgNum);
    QFETCH(int, avgDen);
    QFETCH(int, realNum);
    QFETCH(int, realDen);
    QFETCH(int, expected);
    QFETCH(bool, fromStamps);
    // Starts as the opposite of the expected value, so a call that leaves the flag untouched fails
    // in both directions.
    bool stamps = !fromStamps;
    QCOMPARE(CDecoder::FrameInterval(AVRational{avgNum, avgDen}, AVRational{realNum, realDen}, &stamps), expected);
    QCOMPARE(stamps, fromStamps);
}

void TstUnitDecoder::pacedInterval_data()
{
    QTest::addColumn<int>("frame");
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("expected");

    QTest::newRow("40 at 0") << 40 << 0 << 40;
    // A positive speed divides by speed + 1, here 40 / 5 = 8. A negative one multiplies by 1 -
    // speed, so -4 gives 40 * 5 = 200.
    QTest::newRow("40 at 4") << 40 << 4 << 8;
    QTest::newRow("40 at -4") << 40 << -4 << 200;
    QTest::newRow("40 at 2") << 40 << 2 << 13;
    QTest::newRow("40 at -2") << 40 << -2 << 120;
    QTest::newRow("33 at 1") << 33 << 1 << 16;
    // 4 / 5 is 0 in integers, and an interval of 0 is replaced by 10.
    QTest::newRow("4 at 4 rounds to nothing") << 4 << 4 << 10;
    QTest::newRow("10000 at -4") << 10000 << -4 << 50000;
}

void TstUnitDecoder::pacedInterval()
{
    QFETCH(int, frame);
    QFETCH(int, speed);
    QFETCH(int, expected);
    // QCOMPARE wants both sides to have the same type, hence the cast to the 64-bit result type.
    QCOMPARE(CDecoder::PacedInterval(frame, speed), int64_t(expected));
}

void TstUnitDecoder::stride_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("stride");
    // A row is 3 bytes per pixel rounded up to a multiple of 4: 1 gives 3, then 4; 322 gives 966,
    // then 968.
    QTest::newRow("1") << 1 << 4;
    QTest::newRow("320") << 320 << 960;
    QTest::newRow("322") << 322 << 968;
    QTest::newRow("1921") << 1921 << 5764;
}

void TstUnitDecoder::stride()
{
    QFETCH(int, width);
    QFETCH(int, stride);
    QCOMPARE(CDecoder::Stride(width), int64_t(stride));
    // The pooled rows hold the output row and swscale's rounded-up blocks.
    QVERIFY(CDecoder::PoolStride(width) >= stride);
    QVERIFY(CDecoder::PoolStride(width) >= ((width + 7) / 8) * 8 * 3);
}

void TstUnitDecoder::pictureSize_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("4K") << 3840 << 2160 << true;
    QTest::newRow("8K") << 7680 << 4320 << true;
    QTest::newRow("one pixel") << 1 << 1 << true;
    QTest::newRow("no width") << 0 << 480 << false;
    QTest::newRow("negative height") << 640 << -480 << false;
    // Beyond what FFmpeg accepts for any picture; its stride overflows 32 bits.
    QTest::newRow("width of 654 million") << 654356480 << 2 << false;
    QTest::newRow("widest int") << INT_MAX << 1 << false;
    // Accepted by FFmpeg, but its RGB24 image is larger than the pool allows.
    QTest::newRow("96 MP") << 12000 << 8000 << false;
}

void TstUnitDecoder::pictureSize()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, allowed);
    QCOMPARE(CDecoder::PictureSizeAllowed(width, height), allowed);
    if (width > 0)
        QVERIFY(CDecoder::Stride(width) >= int64_t(width) * 3);
}

void TstUnitDecoder::pacer_data()
{
    QTest::addColumn<int>("intervalMs");
    QTest::addColumn<int>("decodeMs");
    QTest::addColumn<int>("periodMs");
    QTest::newRow("25/s, decoding costs nothing") << 40 << 0 << 40;
    QTest::newRow("25/s, 30 ms to decode") << 40 << 30 << 40;
    QTest::newRow("25/s, 39 ms to decode") << 40 << 39 << 40;
    QTest::newRow("25/s, decoding slower than the rate") << 40 << 55 << 55;
    QTest::newRow("speed 4, 5 ms to decode") << 8 << 5 << 8;
    QTest::newRow("speed -4, 30 ms to decode") << 200 << 30 << 200;
}

// On a clock of the test's own: each picture is ready decodeMs after the
// previous one went out, waits what the pacer says, and goes out.
void TstUnitDecoder::pacer()
{
    QFETCH(int, intervalMs);
    QFETCH(int, decodeMs);
    QFETCH(int, periodMs);
    using Clock = CPicturePacer::Clock;
    CPicturePacer pacer;
    Clock::time_point t{};
    QCOMPARE(pacer.Remaining(t, intervalMs), Clock::duration::zero());
    pacer.Delivered(t);
    for (int i = 0; i < 10; ++i) {
        const Clock::time_point ready = t + std::chrono::milliseconds(decodeMs);
        const Clock::duration wait = pacer.Remaining(ready, intervalMs);
        QVERIFY(wait >= Clock::duration::zero());
        const Clock::time_point out = ready + wait;
        // The decode time is part of the period, never added to it.
        QCOMPARE(std::chrono::duration_cast<std::chrono::milliseconds>(out - t).count(), qint64(periodMs));
        pacer.Delivered(out);
        t = out;
    }
}

void TstUnitDecoder::pacerStartsAfresh()
{
    using Clock = CPicturePacer::Clock;
    CPicturePacer pacer;
    const Clock::time_point t{};
    pacer.Delivered(t);
    QCOMPARE(pacer.Remaining(t + std::chrono::milliseconds(15), 40), Clock::duration(std::chrono::milliseconds(25)));
    // After a restart (a new decode thread) the first picture goes out at once.
    pacer.Reset();
    QCOMPARE(pacer.Remaining(t + std::chrono::milliseconds(15), 40), Clock::duration::zero());
}

QTEST_GUILESS_MAIN(TstUnitDecoder)
#include "tst_unit_decoder.moc"
