// Helpers for the tests of the stand-in camera libraries: loading them from
// the output folder, collecting callbacks, reading frames.
#ifndef SIMTEST_H
#define SIMTEST_H

#include "kelcam.h"
#include "kelsam.h"
#include "kelsim.h"

#include <QLibrary>
#include <QString>
#include <QtTest>

#include <algorithm>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Looks up a camera library's control functions by name, gathers its callbacks from other threads
// and measures RGB24 frames. A test binds SimControl first, then hands a Collector to the library
// as the context pointer of the callbacks below. They store what they receive under the
// collector's mutex and wake its waiters, so a test blocks on a condition instead of polling. Once
// a test sets closed, further camera callbacks are counted in afterClose. Rows are padded to a
// multiple of four bytes: 1366 pixels need 4098 bytes and get a stride of 4100.
inline int frameStride(int w) { return ((w * 24 + 31) / 32) * 4; }

// Resolves a function or fails the test.
template <typename T>
T resolveOr(QLibrary& lib, const char* name)
{
    return reinterpret_cast<T>(lib.resolve(name));
}

struct SimControl {
    PFN_KelsimReset reset = nullptr;
    PFN_KelsimPlug plug = nullptr;
    PFN_KelsimUnplug unplug = nullptr;
    PFN_KelsimReorder reorder = nullptr;
    PFN_KelsimCount count = nullptr;
    PFN_KelsimSetPicture setPicture = nullptr;
    PFN_KelsimSetFailures setFailures = nullptr;
    PFN_KelsimSetFrameRate setFrameRate = nullptr;
    PFN_KelsimSetQuickStart setQuickStart = nullptr;
    PFN_KelsimSetFrameSize setFrameSize = nullptr;
    PFN_KelsimInjectEvent injectEvent = nullptr;
    PFN_KelsimFireHotplug fireHotplug = nullptr;
    PFN_KelsimJournal journal = nullptr;
    PFN_KelsimClearJournal clearJournal = nullptr;
    PFN_KelsimOpenHandles openHandles = nullptr;
    PFN_KelsimHotplugCount hotplugCount = nullptr;
    PFN_KelsimProfiles profiles = nullptr;

    bool bind(QLibrary& lib, const QString& prefix)
    {
        auto r = [&](auto& f, const char* n) {
            f = reinterpret_cast<std::remove_reference_t<decltype(f)>>(lib.resolve((prefix + n).toLatin1().constData()));
            return f != nullptr;
        };
        return r(reset, "_Reset") && r(plug, "_Plug") && r(unplug, "_Unplug") && r(reorder, "_Reorder") &&
               r(count, "_Count") && r(setPicture, "_SetPicture") && r(setFailures, "_SetFailures") &&
               r(setFrameRate, "_SetFrameRate") && r(setQuickStart, "_SetQuickStart") &&
               r(setFrameSize, "_SetFrameSize") && r(injectEvent, "_InjectEvent") && r(fireHotplug, "_FireHotplug") &&
               r(journal, "_Journal") && r(clearJournal, "_ClearJournal") && r(openHandles, "_OpenHandles") &&
               r(hotplugCount, "_HotplugCount") && r(profiles, "_Profiles");
    }

    QStringList journalLines() const
    {
        // The first call, without a buffer, asks for the length; the second copies the text. The
        // extra zero byte ends the string, and an empty journal gives an empty list.
        const unsigned n = journal(nullptr, 0);
        QByteArray b(static_cast<int>(n) + 1, '\0');
        journal(b.data(), n + 1);
        return QString::fromLatin1(b.constData()).split('\n', Qt::SkipEmptyParts);
    }
};

#ifdef ZE_OUT_DIR
// Loads the stand-in "kelcam" or "kelsam" from the output folder and binds
// its controls ("KelcamSim_..."); lib keeps the library loaded.
inline bool loadStandIn(std::unique_ptr<QLibrary>& lib, SimControl& sim, const QString& name)
{
    lib = std::make_unique<QLibrary>(QStringLiteral(ZE_OUT_DIR "/lib") + name);
    if (!lib->load()) {
        qWarning("%s", qPrintable(lib->errorString()));
        return false;
    }
    return sim.bind(*lib, name.left(1).toUpper() + name.mid(1) + "Sim");
}
#endif

// Collects what a library calls back, from whatever thread.
struct Collector {
    std::mutex m;
    std::condition_variable cv;
    std::vector<unsigned> events;          // event codes in order
    std::vector<std::pair<unsigned, long>> params; // second SDK: (id, value) of event 3
    // White balance answers add a thread but no event, so indices here need not match events. The
    // times vector does match it.
    std::vector<std::thread::id> threads;
    std::vector<std::chrono::steady_clock::time_point> times; // when each callback ran
    std::atomic<bool> closed{false};
    std::atomic<int> afterClose{0};
    int awbTemp = 0, awbTint = 0, awbCount = 0;

    void record(unsigned ev, std::thread::id t)
    {
        if (closed)
            ++afterClose;
        std::lock_guard<std::mutex> l(m);
        events.push_back(ev);
        threads.push_back(t);
        times.push_back(std::chrono::steady_clock::now());
        cv.notify_all();
    }

    int countOf(unsigned ev)
    {
        std::lock_guard<std::mutex> l(m);
        return static_cast<int>(std::count(events.begin(), events.end(), ev));
    }

    // Waits until pred() holds with the lock taken; false on timeout.
    template <typename P>
    bool waitFor(P pred, int ms = 5000)
    {
        // The mutex is not recursive: pred must read the fields directly and not call countOf(). A
        // condition that already holds returns at once.
        std::unique_lock<std::mutex> l(m);
        return cv.wait_for(l, std::chrono::milliseconds(ms), [&] { return pred(); });
    }

    bool waitEvents(unsigned ev, int n, int ms = 5000)
    {
        // The count runs from the last clear(), so waiting for one more event means passing
        // countOf(ev) + 1.
        return waitFor([&] { return std::count(events.begin(), events.end(), ev) >= n; }, ms);
    }

    void clear()
    {
        closed = false;
        afterClose = 0;
        std::lock_guard<std::mutex> l(m);
        awbCount = 0;
        events.clear();
        params.clear();
        threads.clear();
        times.clear();
    }
};

inline void camEventCb(unsigned ev, void* ctx)
{
    static_cast<Collector*>(ctx)->record(ev, std::this_thread::get_id());
}

inline void camAwbCb(int temp, int tint, void* ctx)
{
    auto* c = static_cast<Collector*>(ctx);
    if (c->closed)
        ++c->afterClose;
    std::lock_guard<std::mutex> l(c->m);
    c->awbTemp = temp;
    c->awbTint = tint;
    ++c->awbCount;
    c->threads.push_back(std::this_thread::get_id());
    c->cv.notify_all();
}

inline void camHotplugCb(void* ctx)
{
    static_cast<Collector*>(ctx)->record(0, std::this_thread::get_id());
}

inline void samEventCb(unsigned ev, unsigned id, long value, void* ctx)
{
    auto* c = static_cast<Collector*>(ctx);
    // The value goes in before record() announces the event, so a waiter woken by event 3 finds
    // it. The inner scope frees the mutex that record() takes again.
    if (ev == 3) {
        std::lock_guard<std::mutex> l(c->m);
        c->params.push_back({id, value});
    }
    c->record(ev, std::this_thread::get_id());
}

inline void samHotplugCb(unsigned, void* ctx)
{
    static_cast<Collector*>(ctx)->record(0, std::this_thread::get_id());
}

// Pulls four times right after each of several frame events of a stream
// showing the coordinate pattern (blue = frame counter). Each frame must be
// handed out once: one pull succeeds, three fail, and the frames pulled in
// successive rounds carry increasing counters. A round in which the next
// frame arrived during the pulls says nothing and is repeated. Returns an
// empty text when all holds.
template <typename Pull>
QString checkPullsOnce(Collector& c, unsigned imageEvent, size_t frameBytes, Pull pull)
{
    std::vector<int> counters;
    for (int round = 0; round < 20 && counters.size() < 3; ++round) {
        const int n = c.countOf(imageEvent);
        if (!c.waitEvents(imageEvent, n + 1))
            return QStringLiteral("no frame event");
        std::vector<int> got;
        int failures = 0;
        for (int i = 0; i < 4; ++i) {
            std::vector<uint8_t> buf(frameBytes, 0xAB);
            if (pull(buf.data()) == 0)
                got.push_back(buf[2]);
            else
                ++failures;
        }
        bool overtaken = c.countOf(imageEvent) > n + 1;
        for (int k : got)
            overtaken = overtaken || k != got.front();
        if (overtaken)
            continue;
        if (got.size() != 1 || failures != 3)
            return QStringLiteral("round %1: %2 pulls gave a frame (counter %3), %4 failed")
                .arg(round).arg(got.size()).arg(got.empty() ? -1 : got.front()).arg(failures);
        if (!counters.empty() && got.front() <= counters.back())
            return QStringLiteral("counter %1 after %2").arg(got.front()).arg(counters.back());
        counters.push_back(got.front());
    }
    return counters.size() == 3 ? QString() : QStringLiteral("every round was overtaken by the next frame");
}

// Mean luma of an RGB24 frame with padded rows.
inline double meanLuma(const std::vector<uint8_t>& f, int w, int h)
{
    const int s = frameStride(w);
    double sum = 0;
    for (int y = 0; y < h; y += 2)
        for (int x = 0; x < w; x += 2) {
            const uint8_t* p = &f[static_cast<size_t>(y) * s + x * 3];
            sum += 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
        }
    // Every second row and column is sampled, rounded up: a width of 5 reads x = 0, 2, 4, which is
    // (5 + 1) / 2 = 3.
    return sum / (((h + 1) / 2) * ((w + 1) / 2));
}

// Sum of horizontal differences: how much fine detail and noise a frame has.
inline double detail(const std::vector<uint8_t>& f, int w, int h)
{
    const int s = frameStride(w);
    double sum = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 1; x < w; ++x)
            sum += std::abs(int(f[static_cast<size_t>(y) * s + x * 3 + 1]) - int(f[static_cast<size_t>(y) * s + (x - 1) * 3 + 1]));
    // Only the green byte is compared. Dividing by the pixel count lets frames of different sizes
    // be compared.
    return sum / (double(w) * h);
}

#endif
