#ifndef ZEBUFFER_H
#define ZEBUFFER_H

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>

// The frame pool of a recording. The GUI thread takes a buffer, fills it and
// queues it; the writer thread takes queued frames and gives the buffers back.
// At most four frames wait (a frame arriving while four wait is dropped) and
// at most six spare buffers are kept. The two locks are never held together.
class ZeBuffer
{
public:
    static const int kMaxWaiting = 4;
    static const int kMaxSpare = 6;

    ZeBuffer();
    ~ZeBuffer();
    ZeBuffer(const ZeBuffer&) = delete;
    ZeBuffer& operator=(const ZeBuffer&) = delete;

    // Empties the pool, then every new buffer gets this many bytes.
    void init(const unsigned long& size);
    // Frees every waiting and every spare buffer.
    void clearData();

    // A spare buffer, or a new one; null only when memory runs out.
    void* allocateData();
    // Queues a filled buffer; with four already waiting it is recycled instead.
    void addData(void* p);
    // The oldest waiting frame, or null.
    void* getData();
    // Blocks until a frame waits or run turns false (after wake); the frame,
    // or null once run is false. Frames still waiting then are left queued.
    void* waitData(const std::atomic<bool>& run);
    // Wakes a waitData so that it sees a changed run flag.
    void wake();
    // Gives a buffer back: kept as a spare, or freed when six are kept.
    void recycleData(void* p);

    unsigned long size() const { return m_size; }
    int waitingCount();
    int spareCount();
    // Frames accepted by addData and frames it dropped, since construction.
    long long queuedCount() const { return m_queued; }
    long long droppedCount() const { return m_dropped; }
    // Buffers allocated with malloc since construction.
    long long allocatedCount() const { return m_allocated; }

private:
    unsigned long m_size = 0;
    std::deque<void*> m_data;
    std::mutex m_dataLock;
    std::condition_variable m_dataReady; // used with m_dataLock
    std::deque<void*> m_free;
    std::mutex m_freeLock;
    std::atomic<long long> m_queued{0};
    std::atomic<long long> m_dropped{0};
    std::atomic<long long> m_allocated{0};
};

#endif // ZEBUFFER_H
