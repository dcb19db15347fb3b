#include "zebuffer.h"

#include <cstdlib>

ZeBuffer::ZeBuffer() = default;

ZeBuffer::~ZeBuffer()
{
    clearData();
}

void ZeBuffer::init(const unsigned long& size)
{
    clearData();
    m_size = size;
}

void ZeBuffer::clearData()
{
    {
        std::lock_guard<std::mutex> lock(m_dataLock);
        for (void* p : m_data)
            std::free(p);
        m_data.clear();
    }
    std::lock_guard<std::mutex> lock(m_freeLock);
    for (void* p : m_free)
        std::free(p);
    m_free.clear();
}

void* ZeBuffer::allocateData()
{
    {
        std::lock_guard<std::mutex> lock(m_freeLock);
        if (!m_free.empty()) {
            void* p = m_free.front();
            m_free.pop_front();
            return p;
        }
    }
    if (m_size == 0)
        return nullptr;
    void* p = std::malloc(m_size);
    if (p)
        ++m_allocated;
    return p;
}

void ZeBuffer::addData(void* p)
{
    if (!p || m_size == 0)
        return;
    {
        std::unique_lock<std::mutex> lock(m_dataLock);
        if (int(m_data.size()) < kMaxWaiting) {
            m_data.push_back(p);
            ++m_queued;
            lock.unlock();
            m_dataReady.notify_one();
            return;
        }
    }
    // The writer is behind: drop the new frame, keep the waiting ones.
    ++m_dropped;
    recycleData(p);
}

void* ZeBuffer::getData()
{
    std::lock_guard<std::mutex> lock(m_dataLock);
    if (m_data.empty())
        return nullptr;
    void* p = m_data.front();
    m_data.pop_front();
    return p;
}

void* ZeBuffer::waitData(const std::atomic<bool>& run)
{
    std::unique_lock<std::mutex> lock(m_dataLock);
    m_dataReady.wait(lock, [&] { return !run || !m_data.empty(); });
    if (!run)
        return nullptr;
    void* p = m_data.front();
    m_data.pop_front();
    return p;
}

void ZeBuffer::wake()
{
    // Taking the lock orders the wake after a waiter's test of the flag.
    { std::lock_guard<std::mutex> lock(m_dataLock); }
    m_dataReady.notify_all();
}

void ZeBuffer::recycleData(void* p)
{
    if (!p)
        return;
    {
        std::lock_guard<std::mutex> lock(m_freeLock);
        if (int(m_free.size()) < kMaxSpare) {
            m_free.push_back(p);
            return;
        }
    }
    std::free(p);
}

int ZeBuffer::waitingCount()
{
    std::lock_guard<std::mutex> lock(m_dataLock);
    return int(m_data.size());
}

int ZeBuffer::spareCount()
{
    std::lock_guard<std::mutex> lock(m_freeLock);
    return int(m_free.size());
}
