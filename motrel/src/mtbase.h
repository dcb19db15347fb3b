// Shared pieces of the video library: the counted handle base, the
// monotonic millisecond clock, the auto-reset event and the rate meter.
#ifndef MTBASE_H
#define MTBASE_H

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "motrel.h"

// Monotonic milliseconds since an arbitrary origin, kept as 32 bits.
// Differences between two readings are taken modulo 2^32.
uint32_t MtTickCount();

// A clock as the library's timed objects read it; tests hand in their own.
typedef uint32_t (*MtClock)();

// Base of every object handed out as a handle. The count starts at 0; the
// open functions take the one reference that the matching close releases.
class dorv_smartptr_mtbase
{
public:
    virtual ~dorv_smartptr_mtbase();

    dorv_smartptr_mtbase(const dorv_smartptr_mtbase&) = delete;
    dorv_smartptr_mtbase& operator=(const dorv_smartptr_mtbase&) = delete;

    // Both return the count after the change. Release deletes the object
    // when the count reaches 0, so the caller must not touch it afterwards.
    int32_t AddRef();
    int32_t Release();
    int32_t RefCount() const;

protected:
    dorv_smartptr_mtbase() = default;

private:
    std::atomic<int32_t> m_refCount{0};
};

// Auto-reset event. One waiting thread, any number of setting threads.
// Owners keep a pointer that may be null when creation failed; the static
// operations skip a null event, so waiting on it returns at once.
class CSyncEvent
{
public:
    static CSyncEvent* Create();
    static void Destroy(CSyncEvent* e);

    static void Set(CSyncEvent* e);
    static void Reset(CSyncEvent* e);
    static void Wait(CSyncEvent* e);
    // Like Wait, but gives up after timeoutMs; true when the event was set.
    static bool WaitFor(CSyncEvent* e, uint32_t timeoutMs);

private:
    CSyncEvent() = default;

    std::mutex m_mutex;
    std::condition_variable m_cond;
    int32_t m_signalled = 0;
};

// Counts events and their rate over a sliding window of samples taken more
// than 3 s apart (at most 10 kept, oldest first).
class CRateMeter
{
public:
    explicit CRateMeter(MtClock clock = MtTickCount);

    void Tick();
    // count and windowMs must be valid; total may be null. Before the first
    // event the window is 0.
    void Read(int* count, int* windowMs, int* total);

    static constexpr int kMaxSamples = 10;
    static constexpr uint32_t kSampleSpacingMs = 3000;

private:
    struct Sample
    {
        uint32_t time;
        int32_t total;
    };

    const Sample& at(int i) const { return m_ring[(m_head + i) % kMaxSamples]; }

    MtClock m_clock;
    uint32_t m_firstTime = 0;
    bool m_hasFirst = false;
    std::atomic<int32_t> m_total{0};
    std::mutex m_mutex;
    Sample m_ring[kMaxSamples] = {};
    int m_head = 0;   // index of the oldest sample
    int m_count = 0;  // samples in the ring
};

#endif
