// Arguments and states of the exported player functions.
#include "decoder_harness.h"

#include <QTemporaryDir>
#include <QtTest>

#include <climits>

using namespace dtest;

// Lets the type travel through the data tables' columns and QFETCH.
Q_DECLARE_METATYPE(MOTREL_RESULT)

namespace {
// The states prepare() can bring a decoder into. StartedNotOpen is a decoder that was started on a
// missing file and has reported its error.
enum State { Created, Started, StartedNotOpen, Stopped };
}
Q_DECLARE_METATYPE(State)

class TstDecoderApi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void nullHandle_data();
    void nullHandle();
    void nullOutput_data();
    void nullOutput();
    void speed_data();
    void speed();
    void stateTable_data();
    void stateTable();
    void startTwiceKeepsFirstCallback();
    void stopTwice();
    void pullFasterThanImages();
    void freshCounters();

private:
    HDecoder prepare(State state, Recorder& rec);
    QString clip() const { return m_dir.filePath("clip.mp4"); }
    // Deleted with its contents when the test object goes. Only clip.mp4 is made in it, so
    // missing.mp4 is sure to be absent.
    QTemporaryDir m_dir;
};

// Makes the one clip the tests share: 25 pictures of 160x120 at 25 per second, so one second with
// an image every 40 ms. If a check fails here, Qt Test does not run the test functions.
void TstDecoderApi::initTestCase()
{
    Motrel_Init();
    QVERIFY(m_dir.isValid());
    QString err;
    QVERIFY2(makeClip(clip(), testsrc(160, 120, "25"), 25,
                      {"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"}, &err),
             qPrintable(err));
    // A null path gives a null handle, and closing a null handle must simply return.
    QCOMPARE(Decoder_Open(nullptr), HDecoder(nullptr));
    Decoder_Close(nullptr);
}

void TstDecoderApi::nullHandle_data()
{
    QTest::addColumn<int>("which");
    // The position in this list is the case number in nullHandle(), so both must be kept in the
    // same order.
    const char* names[] = {"StartWithCallback", "PullImage size", "PullImage buffer", "Pause", "Step",
                           "Seek", "get_Duration", "get_Pos", "get_Speed", "put_Speed", "Stat", "Stop"};
    for (int i = 0; i < int(sizeof(names) / sizeof(names[0])); ++i)
        QTest::newRow(names[i]) << i;
}

void TstDecoderApi::nullHandle()
{
    QFETCH(int, which);
    // The output arguments are valid, which leaves the null handle as the only reason to refuse
    // the call.
    int a = 0, b = 0;
    int counters[9] = {};
    char buf[16];
    // Starting from success makes a row without a matching case fail instead of pass.
    MOTREL_RESULT r = MOTREL_S_OK;
    switch (which) {
    case 0: r = Decoder_StartWithCallback(nullptr, &Recorder::callback, nullptr); break;
    case 1: r = Decoder_PullImage(nullptr, nullptr, &a, &b); break;
    case 2: r = Decoder_PullImage(nullptr, buf, &a, &b); break;
    case 3: r = Decoder_Pause(nullptr, 1); break;
    case 4: r = Decoder_Step(nullptr); break;
    case 5: r = Decoder_Seek(nullptr, 0); break;
    case 6: r = Decoder_get_Duration(nullptr, &a); break;
    case 7: r = Decoder_get_Pos(nullptr, &a); break;
    case 8: r = Decoder_get_Speed(nullptr, &a); break;
    case 9: r = Decoder_put_Speed(nullptr, 0); break;
    case 10: r = Decoder_Stat(nullptr, counters); break;
    case 11: r = Decoder_Stop(nullptr); break;
    }
    QCOMPARE(r, MOTREL_E_INVALIDARG);
}

void TstDecoderApi::nullOutput_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<MOTREL_RESULT>("expected");
    QTest::newRow("get_Duration") << 0 << MOTREL_E_POINTER;
    QTest::newRow("get_Pos") << 1 << MOTREL_E_POINTER;
    QTest::newRow("get_Speed") << 2 << MOTREL_E_POINTER;
    QTest::newRow("Stat") << 3 << MOTREL_E_POINTER;
    // A null buffer asks for the size alone. A missing width or height is then a bad argument, not
    // a bad pointer as for the getters above.
    QTest::newRow("size query without width") << 4 << MOTREL_E_INVALIDARG;
    QTest::newRow("size query without height") << 5 << MOTREL_E_INVALIDARG;
}

void TstDecoderApi::nullOutput()
{
    QFETCH(int, which);
    QFETCH(MOTREL_RESULT, expected);
    HDecoder d = Decoder_Open(clip().toUtf8().constData());
    QVERIFY(d);
    int v = 0;
    MOTREL_RESULT r = MOTREL_S_OK;
    switch (which) {
    case 0: r = Decoder_get_Duration(d, nullptr); break;
    case 1: r = Decoder_get_Pos(d, nullptr); break;
    case 2: r = Decoder_get_Speed(d, nullptr); break;
    case 3: r = Decoder_Stat(d, nullptr); break;
    // The decoder was never started, and a complete size query would give MOTREL_E_UNEXPECTED in
    // that state (see stateTable). The arguments must therefore be checked before the state.
    case 4: r = Decoder_PullImage(d, nullptr, nullptr, &v); break;
    case 5: r = Decoder_PullImage(d, nullptr, &v, nullptr); break;
    }
    // Closed before the comparison, because a failed QCOMPARE returns from the function and would
    // leave the decoder open.
    Decoder_Close(d);
    QCOMPARE(r, expected);
}

void TstDecoderApi::speed_data()
{
    QTest::addColumn<int>("speed");
    QTest::addColumn<MOTREL_RESULT>("expected");
    // The speed read back afterwards. Refused values must leave the 2 that speed() sets first, and
    // the accepted range is -4 to 4.
    QTest::addColumn<int>("after");
    QTest::newRow("-4") << -4 << MOTREL_S_OK << -4;
    QTest::newRow("0") << 0 << MOTREL_S_OK << 0;
    QTest::newRow("4") << 4 << MOTREL_S_OK << 4;
    QTest::newRow("5") << 5 << MOTREL_E_INVALIDARG << 2;
    QTest::newRow("-5") << -5 << MOTREL_E_INVALIDARG << 2;
    // INT_MIN has no positive counterpart in an int, so a range check that negates the value would
    // go wrong on it.
    QTest::newRow("INT_MIN") << INT_MIN << MOTREL_E_INVALIDARG << 2;
}

void TstDecoderApi::speed()
{
    QFETCH(int, speed);
    QFETCH(MOTREL_RESULT, expected);
    QFETCH(int, after);
    HDecoder d = Decoder_Open(clip().toUtf8().constData());
    QVERIFY(d);
    // Lies outside the valid speeds, so an output that was never written shows up.
    int s = -99;
    QCOMPARE(Decoder_get_Speed(d, &s), MOTREL_S_OK);
    QCOMPARE(s, 0);
    // Differs from the initial 0, so a refused call that resets the speed is told apart from one
    // that leaves it alone.
    QCOMPARE(Decoder_put_Speed(d, 2), MOTREL_S_OK);
    const MOTREL_RESULT r = Decoder_put_Speed(d, speed);
    QCOMPARE(Decoder_get_Speed(d, &s), MOTREL_S_OK);
    Decoder_Close(d);
    QCOMPARE(r, expected);
    QCOMPARE(s, after);
}

// Opens a decoder and brings it into the given state; returns null if a step fails. The handle is
// stored in rec at once, so rec's destructor closes it even then, and rec must outlive the use of
// the returned handle.
HDecoder TstDecoderApi::prepare(State state, Recorder& rec)
{
    // Opening a missing file still has to give a handle; the failure is reported as an error event
    // after the start.
    const QByteArray url = state == StartedNotOpen ? m_dir.filePath("missing.mp4").toUtf8()
                                                   : clip().toUtf8();
    rec.handle = Decoder_Open(url.constData());
    if (!rec.handle)
        return nullptr;
    if (state == Started || state == StartedNotOpen) {
        if (Decoder_StartWithCallback(rec.handle, &Recorder::callback, &rec) != MOTREL_S_OK)
            return nullptr;
        // Settle: an image is ready (input open) or the failure was reported.
        if (state == Started ? !rec.waitImages(1) : !rec.waitError())
            return nullptr;
        // Pausing keeps the clip from running on during the test. stateTable's recorder does not
        // pull, so the announced image is still there for the pull actions.
        Decoder_Pause(rec.handle, 1);
    }
    // Reached straight from the created state, so this also relies on stopping a decoder that
    // never started.
    if (state == Stopped && Decoder_Stop(rec.handle) != MOTREL_S_OK)
        return nullptr;
    return rec.handle;
}

void TstDecoderApi::stateTable_data()
{
    QTest::addColumn<State>("state");
    QTest::addColumn<int>("action");
    QTest::addColumn<MOTREL_RESULT>("expected");

    // The values 0 to 7 are the case numbers in stateTable().
    enum { PullSize, PullBuffer, Start, Stop, Pause, Step, Seek0, SeekMinus1 };
    const struct {
        const char* name;
        State state;
    } states[] = {{"created", Created}, {"started", Started}, {"not open", StartedNotOpen}, {"stopped", Stopped}};
    const struct {
        const char* name;
        int action;
        // The order must match the states array, since one index s picks both: s = 3 with "stop"
        // expects MOTREL_S_FALSE, as the decoder is already stopped.
        MOTREL_RESULT expected[4];  // created, started, started not open, stopped
    } actions[] = {
        {"pull size", PullSize, {MOTREL_E_UNEXPECTED, MOTREL_S_OK, MOTREL_E_UNEXPECTED, MOTREL_E_UNEXPECTED}},
        {"pull image", PullBuffer, {MOTREL_E_UNEXPECTED, MOTREL_S_OK, MOTREL_E_UNEXPECTED, MOTREL_E_UNEXPECTED}},
        {"start", Start, {MOTREL_S_OK, MOTREL_E_UNEXPECTED, MOTREL_E_UNEXPECTED, MOTREL_E_UNEXPECTED}},
        {"stop", Stop, {MOTREL_S_OK, MOTREL_S_OK, MOTREL_S_OK, MOTREL_S_FALSE}},
        {"pause", Pause, {MOTREL_S_OK, MOTREL_S_OK, MOTREL_S_OK, MOTREL_S_OK}},
        {"step", Step, {MOTREL_S_OK, MOTREL_S_OK, MOTREL_S_OK, MOTREL_S_OK}},
        {"seek 0", Seek0, {MOTREL_S_OK, MOTREL_S_OK, MOTREL_S_OK, MOTREL_S_OK}},
        {"seek -1", SeekMinus1, {MOTREL_E_INVALIDARG, MOTREL_E_INVALIDARG, MOTREL_E_INVALIDARG, MOTREL_E_INVALIDARG}},
    };
    for (int s = 0; s < 4; ++s)
        for (const auto& a : actions)
            QTest::addRow("%s, %s", states[s].name, a.name) << states[s].state << a.action << a.expected[s];
}

void TstDecoderApi::stateTable()
{
    QFETCH(State, state);
    QFETCH(int, action);
    QFETCH(MOTREL_RESULT, expected);

    Recorder rec(false);
    HDecoder d = prepare(state, rec);
    QVERIFY(d);
    Recorder other(false);
    int w = 0, h = 0;
    // stride(160) is (3840 + 31) / 32 * 4 = 480 bytes, so the image takes 57600.
    QByteArray buf(stride(160) * 120, '\0');
    MOTREL_RESULT r = MOTREL_S_OK;
    // Every call returns promptly, whatever the state.
    const qint64 ms = timed([&] {
        switch (action) {
        case 0: r = Decoder_PullImage(d, nullptr, &w, &h); break;
        case 1: r = Decoder_PullImage(d, buf.data(), &w, &h); break;
        case 2: r = Decoder_StartWithCallback(d, &Recorder::callback, &other); break;
        case 3: r = Decoder_Stop(d); break;
        case 4: r = Decoder_Pause(d, 1); break;
        case 5: r = Decoder_Step(d); break;
        case 6: r = Decoder_Seek(d, 0); break;
        case 7: r = Decoder_Seek(d, -1); break;
        }
    });
    // In the created state the start action registers `other`, which is destroyed before rec.
    // Closing here ends the callbacks while both recorders still exist.
    rec.close();
    QCOMPARE(r, expected);
    QVERIFY2(ms < 1000, qPrintable(QString::number(ms)));
    if ((action == 0 || action == 1) && r == MOTREL_S_OK) {
        QCOMPARE(w, 160);
        QCOMPARE(h, 120);
    }
}

void TstDecoderApi::startTwiceKeepsFirstCallback()
{
    Recorder first(false), second(false);
    HDecoder d = Decoder_Open(clip().toUtf8().constData());
    QVERIFY(d);
    first.handle = d;
    QCOMPARE(Decoder_StartWithCallback(d, &Recorder::callback, &first), MOTREL_S_OK);
    QCOMPARE(Decoder_StartWithCallback(d, &Recorder::callback, &second), MOTREL_E_UNEXPECTED);
    // Nobody pulls, and there are three image buffers, so a fourth image would never be announced.
    QVERIFY(first.waitImages(3));
    // Longer than one 40 ms image interval, to give a stray event to the second recorder time to
    // arrive.
    QThread::msleep(50);
    first.close();
    QCOMPARE(second.images() + second.errors() + second.eofs(), 0);
}

void TstDecoderApi::stopTwice()
{
    // This recorder pulls, which keeps freeing buffers. Otherwise images would dry up by
    // themselves and the silence after the stop would prove nothing.
    Recorder rec;
    rec.handle = Decoder_Open(clip().toUtf8().constData());
    QVERIFY(rec.handle);
    QCOMPARE(Decoder_StartWithCallback(rec.handle, &Recorder::callback, &rec), MOTREL_S_OK);
    QVERIFY(rec.waitImages(2));
    QCOMPARE(Decoder_Stop(rec.handle), MOTREL_S_OK);
    // Counted as soon as the stop has returned, so a callback that is still to come after it fails
    // the test.
    const int seen = rec.images() + rec.eofs() + rec.errors();
    QCOMPARE(Decoder_Stop(rec.handle), MOTREL_S_FALSE);
    QThread::msleep(60);
    // Nothing is reported after the stop, and the decoder cannot start again.
    QCOMPARE(rec.images() + rec.eofs() + rec.errors(), seen);
    QCOMPARE(Decoder_StartWithCallback(rec.handle, &Recorder::callback, &rec), MOTREL_E_UNEXPECTED);
    rec.close();
}

void TstDecoderApi::pullFasterThanImages()
{
    // Only the images announced can be pulled; between them the call says
    // there is none, and never anything worse.
    Recorder rec(false);
    rec.handle = Decoder_Open(clip().toUtf8().constData());
    QVERIFY(rec.handle);
    QCOMPARE(Decoder_StartWithCallback(rec.handle, &Recorder::callback, &rec), MOTREL_S_OK);
    // The loop below is the only one pulling, as the recorder was told not to.
    QByteArray buf(stride(160) * 120, '\0');
    int ok = 0, none = 0, other = 0;
    QElapsedTimer t;
    t.start();
    // Ten images at 40 ms apart take roughly 0.4 s, and the clip holds 25. Polling about every
    // half millisecond finds no image most of the time, which is what none > 0 relies on. The 5 s
    // limit ends the loop if images stop coming.
    while (ok < 10 && t.elapsed() < 5000) {
        int w = 0, h = 0;
        const MOTREL_RESULT r = Decoder_PullImage(rec.handle, buf.data(), &w, &h);
        if (r == MOTREL_S_OK)
            ++ok;
        else if (r == MOTREL_E_UNEXPECTED)
            ++none;
        else
            ++other;
        QThread::usleep(500);
    }
    // May be higher than ok, since images can be waiting unpulled, but never lower.
    const int announced = rec.images();
    rec.close();
    QCOMPARE(ok, 10);
    QVERIFY(none > 0);
    QCOMPARE(other, 0);
    QVERIFY(announced >= ok);
}

void TstDecoderApi::freshCounters()
{
    HDecoder d = Decoder_Open(clip().toUtf8().constData());
    QVERIFY(d);
    int c[9];
    // With -1 in all nine places, a counter that Decoder_Stat leaves unwritten differs from the
    // expected 0.
    for (int& v : c)
        v = -1;
    // The query must succeed on a decoder that was opened but never started.
    QCOMPARE(Decoder_Stat(d, c), MOTREL_S_OK);
    Decoder_Close(d);
    for (int i = 0; i < 9; ++i)
        QCOMPARE(c[i], 0);
}

// Runs under a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TstDecoderApi)
#include "tst_decoder_api.moc"
