/*
 * Provides a wrapping millisecond counter, an intrusive reference count, an auto-reset event and a
 * meter for event rates. The event keeps its flag under a mutex, so a Set that comes before the
 * Wait is kept until a waiter consumes it. The meter takes its time from the clock handed to it or
 * else from the counter, adds up events in Tick and turns its ring of samples into a rate in Read.
 */
#include "mtbase.h"

#include <chrono>
#include <ctime>
#include <new>

uint32_t MtTickCount()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const uint64_t ms = uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u;
    // The cut to 32 bits wraps about every 49.7 days, which unsigned subtraction between two
    // readings absorbs.
    return uint32_t(ms);
}

dorv_smartptr_mtbase::~dorv_smartptr_mtbase() = default;

int32_t dorv_smartptr_mtbase::AddRef()
{
    return m_refCount.fetch_add(1, std::memory_order_relaxed) + 1;
}

int32_t dorv_smartptr_mtbase::Release()
{
    // acq_rel: whatever the releasing threads wrote is visible to the delete.
    const int32_t left = m_refCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0)
        delete this;
    return left;
}

int32_t dorv_smartptr_mtbase::RefCount() const
{
    return m_refCount.load(std::memory_order_acquire);
}

CSyncEvent* CSyncEvent::Create()
{
    return new (std::nothrow) CSyncEvent;
}

void CSyncEvent::Destroy(CSyncEvent* e)
{
    delete e;
}

void CSyncEvent::Set(CSyncEvent* e)
{
    if (!e)
        return;
    std::lock_guard<std::mutex> lock(e->m_mutex);
    e->m_signalled = 1;
    e->m_cond.notify_one();
}

void CSyncEvent::Reset(CSyncEvent* e)
{
    if (!e)
        return;
    std::lock_guard<std::mutex> lock(e->m_mutex);
    e->m_signalled = 0;
    e->m_cond.notify_one();
}

void CSyncEvent::Wait(CSyncEvent* e)
{
    if (!e)
        return;
    std::unique_lock<std::mutex> lock(e->m_mutex);
    // The loop guards against spurious wake-ups.
    while (e->m_signalled <= 0)
        e->m_cond.wait(lock);
    e->m_signalled = 0;
}

bool CSyncEvent::WaitFor(CSyncEvent* e, uint32_t timeoutMs)
{
    if (!e)
        return true;
    std::unique_lock<std::mutex> lock(e->m_mutex);
    const bool set = e->m_cond.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                        [e] { return e->m_signalled > 0; });
    if (set)
        e->m_signalled = 0;
    return set;
}

CRateMeter::CRateMeter(MtClock clock)
    : m_clock(clock ? clock : MtTickCount)
{
}

void CRateMeter::Tick()
{
    const uint32_t now = m_clock();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_hasFirst) {
        m_firstTime = now;
        m_hasFirst = true;
    }
    const int32_t total = m_total.load(std::memory_order_relaxed) + 1;
    m_total.store(total, std::memory_order_relaxed);

    if (m_count > 0) {
        const Sample& newest = at(m_count - 1);
        // The event is already in the total; only its sample is skipped. Unsigned subtraction
        // survives the wrap: newest 4294967000 and now 2704 give 3000, which is not yet more than
        // the spacing.
        if (uint32_t(now - newest.time) <= kSampleSpacingMs)
            return;
    }
    if (m_count == kMaxSamples) {
        m_head = (m_head + 1) % kMaxSamples;
        --m_count;
    }
    m_ring[(m_head + m_count) % kMaxSamples] = Sample{now, total};
    ++m_count;
}

void CRateMeter::Read(int* count, int* windowMs, int* total)
{
    if (total)
        *total = m_total.load(std::memory_order_relaxed);
    std::lock_guard<std::mutex> lock(m_mutex);
    // The window ends at the newest sample, not at now. Events at 0, 1000 and 3001 ms store totals
    // 1 and 3, so Read gives 2 events in 3001 ms.
    if (m_count >= 2) {
        const Sample& oldest = at(0);
        const Sample& newest = at(m_count - 1);
        *count = newest.total - oldest.total;
        *windowMs = int(uint32_t(newest.time - oldest.time));
    } else {
        *count = m_total.load(std::memory_order_relaxed);
        *windowMs = m_hasFirst ? int(uint32_t(m_clock() - m_firstTime)) : 0;
    }
}
