// Stopping and closing the player: prompt from every state, no thread left
// behind, and no hang or crash when a seek, a stalled network read or a
// long frame interval is under way.
#include "decoder_harness.h"

#include <QTemporaryDir>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

using namespace dtest;

namespace {
// Each value names a state closeIsPrompt brings the decoder into before closing it. NeverStarted
// and SeekPending skip the start call, so they need no wait and fall to the default case of its
// switch.
enum Setup { NeverStarted, NotOpen, FullPool, Paused, AtEnd, StepMode, Slowest, LongInterval, SeekPending };

// Serves the first part of a file on a local TCP port, then keeps the
// connection open without sending anything more.
class StallingServer
{
public:
    // The zeroed address leaves the port at 0, so the system picks a free one and getsockname
    // reads it back. If a socket call fails, port() stays 0 and no thread is started, which the
    // test checks before it connects.
    explicit StallingServer(const QByteArray& data) : m_data(data)
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof(a);
        if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0
            || ::listen(m_listen, 1) != 0 || ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return;
        m_port = ntohs(a.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~StallingServer()
    {
        // The serving thread polls and accepts on m_listen, so it must be joined before that
        // socket is closed.
        hangUp();
        if (m_listen >= 0)
            ::close(m_listen);
    }
    // Drops the connection, which ends any read waiting on it.
    void hangUp()
    {
        // The flag goes up before the join, as each waiting loop in serve() ends on it. A second
        // call finds the thread no longer joinable and does nothing, so the destructor may follow
        // an explicit hangUp().
        m_quit = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    int port() const { return m_port; }
    // True once the send loop is over. The bytes are then with the system, though the client may
    // not have read them all yet.
    bool served() const { return m_served; }

private:
    void serve()
    {
        pollfd p{m_listen, POLLIN, 0};
        // Waits in slices of 50 ms so that m_quit is noticed even if no client ever connects; a
        // plain blocking accept would keep hangUp() in its join.
        while (!m_quit && ::poll(&p, 1, 50) == 0) {
        }
        if (m_quit)
            return;
        const int c = ::accept(m_listen, nullptr, nullptr);
        if (c < 0)
            return;
        qsizetype sent = 0;
        while (sent < m_data.size()) {
            // One send may take only part of the data, so the loop goes on from the count
            // returned. MSG_NOSIGNAL turns a connection closed by the player into an error result
            // instead of a SIGPIPE that would end the test program.
            const ssize_t n = ::send(c, m_data.constData() + sent, size_t(m_data.size() - sent), MSG_NOSIGNAL);
            if (n <= 0)
                break;
            sent += n;
        }
        m_served = true;
        // While this loop runs the socket stays open, so the client sees neither data nor an end
        // of stream.
        while (!m_quit)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ::close(c);
    }

    QByteArray m_data;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_quit{false};
    std::atomic<bool> m_served{false};
    // Stays empty, and so not joinable, when the constructor returns early.
    std::thread m_thread;
};
}
// Makes the enum known to Qt's meta-type system, through which the data table stores and fetches
// it.
Q_DECLARE_METATYPE(Setup)

class TstDecoderShutdown : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void closeIsPrompt_data();
    void closeIsPrompt();
    void seekRacingStop();
    void stalledNetworkRead();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void TstDecoderShutdown::initTestCase()
{
    Motrel_Init();
    QVERIFY(m_dir.isValid());
    QString err;
    const QStringList x264{"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"};
    QVERIFY2(makeClip(path("25.mp4"), testsrc(160, 120, "25"), 20, x264, &err), qPrintable(err));
    QVERIFY2(makeClip(path("bframes.mp4"), testsrc(160, 120, "25"), 20,
                      {"-c:v", "libx264", "-bf", "2", "-pix_fmt", "yuv420p"}, &err), qPrintable(err));
    // One picture a second: five seconds a picture at the slowest speed.
    QVERIFY2(makeClip(path("1.mp4"), testsrc(160, 120, "1"), 10, x264, &err), qPrintable(err));
    // One picture a minute, as the file says.
    QVERIFY2(makeClip(path("perminute.mp4"), testsrc(160, 120, "1/60"), 4, x264, &err), qPrintable(err));
    // 200 pictures at 25 a second are 8 seconds. MPEG-TS needs no index at its end, so the first
    // half can be played on its own.
    QVERIFY2(makeClip(path("stream.ts"), testsrc(160, 120, "25"), 200, x264 + QStringList{"-f", "mpegts"}, &err),
             qPrintable(err));
}

void TstDecoderShutdown::closeIsPrompt_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<bool>("stopFirst");
    const struct {
        const char* name;
        Setup setup;
    } rows[] = {{"never started", NeverStarted}, {"input not open", NotOpen}, {"full pool", FullPool},
                {"paused", Paused}, {"end of file", AtEnd}, {"step mode", StepMode},
                {"slowest speed", Slowest}, {"one picture a minute", LongInterval},
                {"seek pending, never started", SeekPending}};
    // Each of the nine states gives two rows, one that closes directly and one that stops first,
    // 18 in all.
    for (const auto& r : rows) {
        QTest::addRow("%s, close", r.name) << r.setup << false;
        QTest::addRow("%s, stop then close", r.name) << r.setup << true;
    }
}

void TstDecoderShutdown::closeIsPrompt()
{
    QFETCH(Setup, setup);
    QFETCH(bool, stopFirst);

    // Counted before the decoder is opened, so threads started by opening or by playing both have
    // to be gone at the end.
    const int baseline = threadCount();
    {
        const bool pull = setup != FullPool;
        Recorder rec(pull);
        QString file = path(setup == Slowest ? "1.mp4" : setup == LongInterval ? "perminute.mp4" : "25.mp4");
        if (setup == NotOpen)
            file = path("missing.mp4");
        // Step mode is chosen by an asterisk in front of the path, not by a call of its own.
        if (setup == StepMode)
            file = "*" + path("bframes.mp4");
        rec.handle = Decoder_Open(file.toUtf8().constData());
        QVERIFY(rec.handle);
        if (setup == Slowest)
            QCOMPARE(Decoder_put_Speed(rec.handle, -4), MOTREL_S_OK);
        if (setup == AtEnd || setup == FullPool)
            QCOMPARE(Decoder_put_Speed(rec.handle, 4), MOTREL_S_OK);
        // A seek on a decoder that was never started has to return with success, and the close
        // that follows must not wait for it.
        if (setup == SeekPending)
            QCOMPARE(Decoder_Seek(rec.handle, 500), MOTREL_S_OK);
        if (setup != NeverStarted && setup != SeekPending) {
            QCOMPARE(Decoder_StartWithCallback(rec.handle, &Recorder::callback, &rec), MOTREL_S_OK);
            // Shows that playing did add a thread; otherwise the check for leftover threads would
            // prove nothing.
            QVERIFY(threadCount() > baseline);
        }
        // Waits until the state is really reached, so that the time measured below is that of
        // leaving it.
        switch (setup) {
        case NotOpen: QVERIFY(rec.waitError()); break;
        case FullPool: QVERIFY(rec.waitImages(3)); QThread::msleep(100); break;
        case Paused: QVERIFY(rec.waitImages(2)); Decoder_Pause(rec.handle, 1); QThread::msleep(50); break;
        case AtEnd: QVERIFY(rec.waitEof()); break;
        case StepMode: QVERIFY(rec.waitImages(1)); rec.waitQuiet(100); break;
        // The decode thread now waits out a long interval.
        case Slowest: case LongInterval: QVERIFY(rec.waitImages(1)); QThread::msleep(100); break;
        default: break;
        }
        const qint64 ms = timed([&] {
            if (stopFirst)
                QCOMPARE(Decoder_Stop(rec.handle), MOTREL_S_OK);
            rec.close();
        });
        // The limit is far below the 5 and 60 seconds of the two long intervals, so a close that
        // sits one out fails here.
        QVERIFY2(ms < 1000, qPrintable(QStringLiteral("%1 ms").arg(ms)));
    }
    // Checked outside the block, when the recorder is gone as well.
    QVERIFY2(threadsBackTo(baseline), qPrintable(QStringLiteral("%1 threads, %2 before").arg(threadCount()).arg(baseline)));
}

void TstDecoderShutdown::seekRacingStop()
{
    // A seek that is waiting for the reader when the decoder stops returns,
    // and the stopped decoder's events stay valid for it.
    for (int round = 0; round < 5; ++round) {
        Recorder rec;
        rec.handle = Decoder_Open(path("25.mp4").toUtf8().constData());
        QVERIFY(rec.handle);
        QCOMPARE(Decoder_StartWithCallback(rec.handle, &Recorder::callback, &rec), MOTREL_S_OK);
        QVERIFY(rec.waitImages(1));
        std::atomic<bool> stopSeeking{false};
        std::atomic<int> seeks{0};
        // The seeking thread works on this copy of the handle and is joined before rec.close(), so
        // it never seeks on a closed decoder.
        HDecoder h = rec.handle;
        std::thread seeker([&] {
            while (!stopSeeking) {
                Decoder_Seek(h, 0);
                ++seeks;
            }
        });
        // Delays of 20, 27, 34, 41 and 48 ms let Stop meet the seek loop at different points.
        QThread::msleep(20 + round * 7);
        const qint64 ms = timed([&] { QCOMPARE(Decoder_Stop(h), MOTREL_S_OK); });
        // Seeks on the stopped decoder return at once.
        const int before = seeks;
        // More than 10 seeks must finish in these 30 ms, so one that blocked on the stopped
        // decoder would show up as a low count.
        QThread::msleep(30);
        const int after = seeks;
        stopSeeking = true;
        seeker.join();
        rec.close();
        // The checks wait until the seeker is joined: a failing one returns at once, and
        // destroying a thread that is still joinable would end the program.
        QVERIFY(ms < 1000);
        QVERIFY2(after > before + 10, qPrintable(QStringLiteral("%1 seeks in 30 ms").arg(after - before)));
    }
}

void TstDecoderShutdown::stalledNetworkRead()
{
    QFile f(path("stream.ts"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray all = f.readAll();
    // Enough for opening and a few seconds of pictures, then silence.
    StallingServer server(all.left(all.size() / 2));
    QVERIFY(server.port() > 0);

    // Counted after the server has started, since its own thread runs until the end of the test
    // and must not look like a leftover.
    const int baseline = threadCount();
    Recorder rec;
    const QByteArray url = QStringLiteral("tcp://127.0.0.1:%1").arg(server.port()).toUtf8();
    rec.handle = Decoder_Open(url.constData());
    QVERIFY(rec.handle);
    Decoder_put_Speed(rec.handle, 4);
    QCOMPARE(Decoder_StartWithCallback(rec.handle, &Recorder::callback, &rec), MOTREL_S_OK);
    QVERIFY(rec.waitImages(5));
    // Opening may read only part of the data; the rest goes out while playing.
    QTRY_VERIFY_WITH_TIMEOUT(server.served(), 20000);
    // The reader now sits in a network read that never completes.
    rec.waitQuiet(200);

    std::atomic<bool> done{false};
    HDecoder h = rec.handle;
    // Stop runs on a thread of its own, so this one can measure the time and still break the
    // connection if Stop hangs.
    std::thread closer([&] {
        Decoder_Stop(h);
        done = true;
    });
    QElapsedTimer t;
    t.start();
    while (!done && t.elapsed() < 1000)
        QThread::msleep(5);
    // Taken before hangUp(), which lets a hanging Stop return and would then set done as well.
    const bool prompt = done;
    if (!prompt)
        server.hangUp();  // lets the test end
    closer.join();
    rec.close();
    QVERIFY2(prompt, "Stop waited for a stalled network read");
    QVERIFY(threadsBackTo(baseline));
}

QTEST_GUILESS_MAIN(TstDecoderShutdown)
#include "tst_decoder_shutdown.moc"
