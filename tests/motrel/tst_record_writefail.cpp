// A recording whose file can no longer be written: Encoder_Push reports it,
// and what was written before stays readable where the container allows.
// The file size is limited in a child process (RLIMIT_FSIZE with SIGXFSZ
// ignored, so writes past the limit fail with EFBIG instead of killing it).
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "motrel.h"
#include "motreltest.h"

namespace {

struct Outcome
{
    int opened = 0;
    int pushes = 0;      // pushes made
    int firstFail = -1;  // index of the first push that reported E_FAIL
    int failsAfter = 0;  // later pushes that also reported E_FAIL
    int other = 0;       // results that were neither S_OK nor E_FAIL
};

const int kWidth = 320;
const int kHeight = 240;
const int kMaxPushes = 150;

// Noise compresses badly, so every container grows fast.
void noiseFrame(QByteArray& f, unsigned& seed)
{
    for (char& c : f) {
        seed = seed * 1103515245u + 12345u;
        c = char(seed >> 24);
    }
}

// Runs in the child: records until the first failure and three pushes more.
Outcome recordLimited(const QByteArray& path, rlim_t limit)
{
    Outcome o;
    if (limit != RLIM_INFINITY) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit rl{limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &rl) != 0)
            return o;
    }
    const int w = kWidth, h = kHeight, q = 80;
    const float fps = 30.0f;
    const int64_t br = 4000000;
    HEncoder e = Encoder_Open(path.constData(), &w, &h, &q, &fps, &br, nullptr);
    if (!e)
        return o;
    o.opened = 1;
    QByteArray f(w * h * 3, '\0');
    unsigned seed = 7;
    for (int i = 0; i < kMaxPushes; ++i) {
        noiseFrame(f, seed);
        const MOTREL_RESULT r = Encoder_Push(e, f.constData(), (i + 1) * 33);
        ++o.pushes;
        if (r == E_FAIL) {
            if (o.firstFail < 0)
                o.firstFail = i;
            else
                ++o.failsAfter;
        } else if (r != S_OK) {
            ++o.other;
        }
        if (o.firstFail >= 0 && i >= o.firstFail + 3)
            break;
    }
    Encoder_Close(e);
    return o;
}

Outcome inChild(const QByteArray& path, rlim_t limit)
{
    int fds[2];
    if (pipe(fds) != 0)
        return Outcome();
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const Outcome o = recordLimited(path, limit);
        const ssize_t n = write(fds[1], &o, sizeof(o));
        _exit(n == ssize_t(sizeof(o)) ? 0 : 1);
    }
    close(fds[1]);
    Outcome o;
    const ssize_t n = read(fds[0], &o, sizeof(o));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (n != ssize_t(sizeof(o)) || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return Outcome();
    return o;
}

} // namespace

class TstRecordWriteFail : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { Motrel_Init(); }

    void limitedFile_data()
    {
        QTest::addColumn<QString>("ext");
        QTest::addColumn<qint64>("limit"); // bytes, 0 = none
        QTest::addColumn<bool>("playable"); // what was written decodes
        for (const char* ext : {"avi", "wmv", "mp4"}) {
            const bool playable = QByteArray(ext) != "mp4"; // mp4 keeps its index at the end
            QTest::newRow(QByteArray(ext) + ", 300 KB") << QString(ext) << qint64(300 * 1024) << playable;
            QTest::newRow(QByteArray(ext) + ", no limit") << QString(ext) << qint64(0) << true;
        }
    }

    void limitedFile()
    {
        QFETCH(QString, ext);
        QFETCH(qint64, limit);
        QFETCH(bool, playable);
        QTemporaryDir dir;
        const QString path = dir.filePath("clip." + ext);
        const Outcome o = inChild(path.toUtf8(), limit ? rlim_t(limit) : RLIM_INFINITY);
        QCOMPARE(o.opened, 1);
        QCOMPARE(o.other, 0);
        if (!limit) {
            QCOMPARE(o.firstFail, -1);
            QCOMPARE(o.pushes, kMaxPushes);
            QCOMPARE(mtest::countDecodedFrames(path), kMaxPushes);
            return;
        }
        // The failure is reported, and every push after it too.
        QVERIFY2(o.firstFail > 0, qPrintable(QString::number(o.firstFail)));
        QCOMPARE(o.failsAfter, 3);
        QVERIFY(QFileInfo(path).size() <= limit);
        if (playable) {
            const int frames = mtest::countDecodedFrames(path);
            QVERIFY2(frames >= 1, qPrintable(QString::number(frames)));
            QVERIFY(frames <= o.firstFail + 1);
        }
    }
};

QTEST_GUILESS_MAIN(TstRecordWriteFail)
#include "tst_record_writefail.moc"
