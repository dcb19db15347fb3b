// The library frame: counted handles, the auto-reset event, the rate meter
// and the clock.
#include <QElapsedTimer>
#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>

#include "mtbase.h"
#include "motreltest.h"

namespace {

// A plain int is enough: tests zero it before creating an object, and the threaded test expects
// the deletion on the main thread, after the joins.
int g_deleted = 0;

class Counted : public dorv_smartptr_mtbase
{
public:
    ~Counted() override { ++g_deleted; }
};

// A clock the tests move by hand.
uint32_t g_fakeNow = 0;
// Handed to CRateMeter as a plain function, so the time it returns has to live in a global. The
// meter tests set that global before they call Tick.
uint32_t fakeClock() { return g_fakeNow; }

} // namespace

class TstUnitBase : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the slot of the same name plus _data and runs it once per table
    // row, so the two names must stay in step.
    void counted_data();
    void counted();
    void countedReleaseFromManyThreads();

    void eventSetBeforeWaitIsKept();
    void eventSetsCollapse();
    void eventResetClears();
    void eventWakesWaiter();
    void nullEventIsSkipped();

    void meter_data();
    void meter();
    void meterRingKeepsTenSamples();
    void meterClockWrap();

    void tickCountIsMilliseconds();
};

// Steps: '+' AddRef, '-' Release; the count after each step and whether the
// object was deleted at the end.
void TstUnitBase::counted_data()
{
    QTest::addColumn<QString>("steps");
    // Needs one entry per character of steps, because counted() indexes both with the same i.
    QTest::addColumn<QList<int>>("counts");
    QTest::addColumn<bool>("deleted");

    QTest::newRow("open and close") << "+-" << QList<int>{1, 0} << true;
    QTest::newRow("extra reference keeps it") << "++-" << QList<int>{1, 2, 1} << false;
    QTest::newRow("three up, three down") << "+++---" << QList<int>{1, 2, 3, 2, 1, 0} << true;
    QTest::newRow("interleaved") << "++-+--" << QList<int>{1, 2, 1, 2, 1, 0} << true;
}

void TstUnitBase::counted()
{
    QFETCH(QString, steps);
    QFETCH(QList<int>, counts);
    QFETCH(bool, deleted);

    g_deleted = 0;
    Counted* c = new Counted;
    // A new object starts at 0, not 1, so whoever creates it must call AddRef before a Release can
    // be balanced.
    QCOMPARE(c->RefCount(), 0);
    bool gone = false;
    for (int i = 0; i < steps.size(); ++i) {
        // Once a Release has returned 0 the object is gone, and another step would use freed
        // memory. This stops a badly written row before that happens.
        QVERIFY2(!gone, "step after the object was deleted");
        const int n = steps[i] == '+' ? c->AddRef() : c->Release();
        QCOMPARE(n, counts[i]);
        gone = n == 0;
        // RefCount may be asked only while the object still exists; after the last Release the
        // returned n is all there is to check.
        if (!gone)
            QCOMPARE(c->RefCount(), n);
    }
    QCOMPARE(g_deleted, deleted ? 1 : 0);
    if (!gone) {
        // Drops what the row left over, so the object is not leaked. "++-" ends at 1, so the first
        // Release here returns 0, the loop ends and g_deleted becomes 1.
        while (c->Release() > 0) {
        }
        QCOMPARE(g_deleted, 1);
    }
}

void TstUnitBase::countedReleaseFromManyThreads()
{
    g_deleted = 0;
    Counted* c = new Counted;
    // The main thread's own reference keeps the count at 1 or more while the threads run, which is
    // why none of them may see a zero.
    c->AddRef();
    constexpr int kThreads = 8, kRounds = 20000;
    std::atomic<int> zeroSeen{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        c->AddRef();  // each thread owns one reference and drops it at the end
        threads.emplace_back([c, &zeroSeen] {
            for (int i = 0; i < kRounds; ++i) {
                c->AddRef();
                if (c->Release() == 0)
                    ++zeroSeen;
            }
            if (c->Release() == 0)
                ++zeroSeen;
        });
    }
    for (auto& th : threads)
        th.join();
    QCOMPARE(zeroSeen.load(), 0);
    QCOMPARE(g_deleted, 0);
    // All references taken by the threads are dropped by now, leaving the one from the main
    // thread. A lost increment or decrement among the 8 * 20000 rounds would make this result
    // differ from 0.
    QCOMPARE(c->Release(), 0);
    QCOMPARE(g_deleted, 1);
}

void TstUnitBase::eventSetBeforeWaitIsKept()
{
    CSyncEvent* e = CSyncEvent::Create();
    QVERIFY(e);
    CSyncEvent::Set(e);
    // A timeout of 0 polls. The successful wait also consumes the set, so the blocking Wait below
    // needs a Set of its own.
    QVERIFY(CSyncEvent::WaitFor(e, 0));
    CSyncEvent::Set(e);
    QElapsedTimer t;
    t.start();
    CSyncEvent::Wait(e);  // must not block
    QVERIFY(t.elapsed() < 1000);
    CSyncEvent::Destroy(e);
}

void TstUnitBase::eventSetsCollapse()
{
    CSyncEvent* e = CSyncEvent::Create();
    CSyncEvent::Set(e);
    CSyncEvent::Set(e);
    CSyncEvent::Set(e);
    QVERIFY(CSyncEvent::WaitFor(e, 0));
    QVERIFY2(!CSyncEvent::WaitFor(e, 30), "one wait consumes all earlier sets");
    CSyncEvent::Destroy(e);
}

void TstUnitBase::eventResetClears()
{
    CSyncEvent* e = CSyncEvent::Create();
    CSyncEvent::Set(e);
    CSyncEvent::Reset(e);
    QVERIFY(!CSyncEvent::WaitFor(e, 30));
    CSyncEvent::Destroy(e);
}

void TstUnitBase::eventWakesWaiter()
{
    CSyncEvent* e = CSyncEvent::Create();
    std::atomic<bool> woke{false};
    std::thread waiter([&] {
        CSyncEvent::Wait(e);
        woke = true;
    });
    // Gives the waiter time to reach Wait, so that a Wait returning without a Set would show in
    // woke. If the thread is slower than this, the test still ends, because an early Set is kept.
    QTest::qWait(50);
    QVERIFY(!woke.load());
    CSyncEvent::Set(e);
    waiter.join();
    QVERIFY(woke.load());
    // Comes after the join, since the waiter uses the event until its Wait has returned.
    CSyncEvent::Destroy(e);
}

void TstUnitBase::nullEventIsSkipped()
{
    QElapsedTimer t;
    t.start();
    CSyncEvent::Set(nullptr);
    CSyncEvent::Reset(nullptr);
    CSyncEvent::Wait(nullptr);
    // A null event counts as signalled: the result is true, and it must come at once. Sitting out
    // the 5000 ms would break the 1000 ms limit below.
    QVERIFY(CSyncEvent::WaitFor(nullptr, 5000));
    CSyncEvent::Destroy(nullptr);
    QVERIFY(t.elapsed() < 1000);
}

// Ticks at the given clock readings, then a read at readAt.
void TstUnitBase::meter_data()
{
    QTest::addColumn<QList<uint>>("ticks");
    QTest::addColumn<uint>("readAt");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("total");

    QTest::newRow("no event") << QList<uint>{} << 5000u << 0 << 0 << 0;
    // With a single sample the window runs from that sample to the read: 1250 - 1000 = 250.
    QTest::newRow("one event") << QList<uint>{1000} << 1250u << 1 << 250 << 1;

    QList<uint> burst;
    for (int i = 0; i < 100; ++i)
        burst << 10000u + uint(i) * 9u;  // 100 ticks within 1 s: one sample
    QTest::newRow("burst, one sample") << burst << 11000u << 100 << 1000 << 100;

    QList<uint> second = burst;
    second << 13000u;  // exactly 3000 after the sample: still not a new one
    QTest::newRow("3000 ms is not beyond") << second << 13000u << 101 << 3000 << 101;
    second << 13001u;  // now more than 3 s past the first sample
    // With two samples the read time no longer matters. The samples are at 10000 (total 1) and
    // 13001 (total 102), so the count is 102 - 1 = 101 and the window 3001, although the read is
    // at 20000.
    QTest::newRow("second sample") << second << 20000u << 101 << 3001 << 102;

    // Samples fall at 100, 3200 and 6400, with totals 1, 3 and 6. That gives count 6 - 1 = 5 and
    // window 6400 - 100 = 6300; the tick at 6500 shows up in the total of 7 alone.
    QTest::newRow("three samples")
        << QList<uint>{0u + 100, 200, 3200, 3201, 3300, 6400, 6500} << 9000u << 5 << 6300 << 7;
}

void TstUnitBase::meter()
{
    QFETCH(QList<uint>, ticks);
    QFETCH(uint, readAt);
    QFETCH(int, count);
    QFETCH(int, window);
    QFETCH(int, total);

    CRateMeter m(fakeClock);
    for (uint t : ticks) {
        g_fakeNow = t;
        m.Tick();
    }
    g_fakeNow = readAt;
    // Starting at -1 proves that Read writes its outputs even when the results are 0.
    int c = -1, w = -1, tot = -1;
    m.Read(&c, &w, &tot);
    QCOMPARE(c, count);
    QCOMPARE(w, window);
    QCOMPARE(tot, total);

    // The second read must give the same answers, so Read may not change the meter's state.
    int c2 = -1, w2 = -1;
    m.Read(&c2, &w2, nullptr);  // total is optional
    QCOMPARE(c2, count);
    QCOMPARE(w2, window);
}

void TstUnitBase::meterRingKeepsTenSamples()
{
    CRateMeter m(fakeClock);
    // 15 samples 4 s apart, 2 ticks each: the ring keeps the newest ten.
    for (int s = 0; s < 15; ++s) {
        // Steps of 4000 exceed the 3000 ms spacing, so the first tick of each pair opens a sample
        // and the one a millisecond later does not. The total at sample s is 2 * s + 1.
        g_fakeNow = 1000u + uint(s) * 4000u;
        m.Tick();
        g_fakeNow += 1;
        m.Tick();
    }
    int c = 0, w = 0, tot = 0;
    m.Read(&c, &w, &tot);
    QCOMPARE(tot, 30);
    // samples are taken at the first tick of samples 5..14: totals 11..29
    QCOMPARE(c, 29 - 11);
    QCOMPARE(w, 9 * 4000);
}

void TstUnitBase::meterClockWrap()
{
    CRateMeter m(fakeClock);
    g_fakeNow = 0xFFFFF000u;
    m.Tick();
    // The sum wraps to 904, yet the unsigned difference from the first tick is still 5000. That is
    // beyond 3000 and makes a second sample; a signed or widened subtraction would break this.
    g_fakeNow = 0xFFFFF000u + 5000u;  // wraps past 2^32
    m.Tick();
    int c = 0, w = 0;
    m.Read(&c, &w, nullptr);
    QCOMPARE(c, 1);
    QCOMPARE(w, 5000);
}

void TstUnitBase::tickCountIsMilliseconds()
{
    QElapsedTimer t;
    t.start();
    const uint32_t a = MtTickCount();
    QTest::qSleep(120);
    const uint32_t b = MtTickCount();
    const qint64 real = t.elapsed();
    // Subtracting in 32 bits keeps the distance right even if the tick counter wraps between the
    // two readings.
    const qint64 d = qint64(uint32_t(b - a));
    // Both readings lie inside the span measured by t, so d should not exceed real; the 20 ms,
    // like the 10 ms below the sleep time, allow for a coarse clock.
    QVERIFY2(d >= 110 && d <= real + 20, qPrintable(QString("clock moved %1 ms in %2 ms").arg(d).arg(real)));
}

// Supplies main() with a QCoreApplication, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstUnitBase)
#include "tst_unit_base.moc"
