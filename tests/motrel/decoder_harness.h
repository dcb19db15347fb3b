// Helpers for the player's tests: fixture files made with the ffmpeg tool,
// and a recorder that listens to a decoder's events.
#ifndef DECODER_HARNESS_H
#define DECODER_HARNESS_H

#include "motrel.h"
#include "motreltest.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace dtest {

inline int stride(int width)
{
    return ((width * 24 + 31) / 32) * 4;
}

// Threads of this process, as the kernel lists them.
inline int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// Waits up to timeoutMs for the process to be back at `count` threads
// (a joined thread may take a moment to leave the list).
inline bool threadsBackTo(int count, int timeoutMs = 1000)
{
    QElapsedTimer t;
    t.start();
    while (threadCount() > count && t.elapsed() < timeoutMs)
        QThread::msleep(5);
    return threadCount() <= count;
}

// A synthetic clip made by the ffmpeg tool: lavfi source, frame count, rate,
// and the encoding arguments.
inline bool makeClip(const QString& path, const QString& source, int frames,
                     const QStringList& encode, QString* error = nullptr)
{
    QStringList args{"-f", "lavfi", "-i", source, "-frames:v", QString::number(frames)};
    args += encode;
    args << path;
    return !mtest::runFfmpeg(args, error).isNull();
}

inline QString testsrc(int w, int h, const QString& rate)
{
    return QStringLiteral("testsrc2=size=%1x%2:rate=%3").arg(w).arg(h).arg(rate);
}

// The ffmpeg tool's RGB24 decode of every picture, as the player converts
// them (fast bilinear, no frames dropped or repeated).
inline QByteArray referenceRgb(const QString& path)
{
    return mtest::runFfmpeg({"-i", path, "-fps_mode", "passthrough", "-sws_flags", "fast_bilinear",
                             "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
}

// Collects a decoder's events; optionally pulls every image from inside the
// callback, as a player would.
class Recorder
{
public:
    explicit Recorder(bool pull = true, bool keepPixels = false)
        : m_pull(pull), m_keep(keepPixels)
    {
        m_clock.start();
    }

    // Closes the decoder if a failed check left it open, so that its threads
    // never call back into a recorder that is gone.
    ~Recorder() { close(); }
    void close()
    {
        if (handle)
            Decoder_Close(handle);
        handle = nullptr;
    }

    static void callback(unsigned int event, void* context)
    {
        static_cast<Recorder*>(context)->onEvent(event);
    }

    HDecoder handle = nullptr;

    void onEvent(unsigned int event)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        const qint64 now = m_clock.nsecsElapsed();
        if (event == DECODER_EVENT_IMAGE) {
            m_imageTimes.push_back(now);
            if (m_pull) {
                int w = 0, h = 0;
                if (Decoder_PullImage(handle, nullptr, &w, &h) == MOTREL_S_OK && w > 0 && h > 0) {
                    // Guard bytes behind the image show a copy that runs long.
                    const int size = stride(w) * h;
                    QByteArray buf(size + kGuard, char(0xa5));
                    int pw = 0, ph = 0;
                    const MOTREL_RESULT r = Decoder_PullImage(handle, buf.data(), &pw, &ph);
                    if (buf.mid(size) != QByteArray(kGuard, char(0xa5)))
                        ++m_overruns;
                    buf.truncate(size);
                    if (r == MOTREL_S_OK) {
                        ++m_pulled;
                        m_width = pw;
                        m_height = ph;
                        if (m_keep)
                            m_pixels.push_back(buf);
                    } else {
                        ++m_pullFailures;
                    }
                }
            }
        } else if (event == DECODER_EVENT_ERROR) {
            ++m_errors;
        } else if (event == DECODER_EVENT_EOF) {
            ++m_eofs;
        } else {
            ++m_unknown;
        }
        m_cond.notify_all();
    }

    // Waits until pred() holds (checked under the lock) or the time is up.
    bool waitFor(const std::function<bool()>& pred, int timeoutMs)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cond.wait_for(lock, std::chrono::milliseconds(timeoutMs), pred);
    }
    bool waitImages(int n, int timeoutMs = 10000)
    {
        return waitFor([&] { return int(m_imageTimes.size()) >= n; }, timeoutMs);
    }
    bool waitEof(int timeoutMs = 10000)
    {
        return waitFor([&] { return m_eofs > 0; }, timeoutMs);
    }
    bool waitError(int timeoutMs = 5000)
    {
        return waitFor([&] { return m_errors > 0; }, timeoutMs);
    }
    // Waits until no image has arrived for quietMs (at most timeoutMs in all).
    void waitQuiet(int quietMs, int timeoutMs = 15000)
    {
        QElapsedTimer t;
        t.start();
        int last = -1;
        while (t.elapsed() < timeoutMs) {
            const int n = images();
            if (n == last)
                return;
            last = n;
            QThread::msleep(quietMs);
        }
    }

    int images() { std::lock_guard<std::mutex> l(m_mutex); return int(m_imageTimes.size()); }
    int pulled() { std::lock_guard<std::mutex> l(m_mutex); return m_pulled; }
    int overruns() { std::lock_guard<std::mutex> l(m_mutex); return m_overruns; }
    int pullFailures() { std::lock_guard<std::mutex> l(m_mutex); return m_pullFailures; }
    int errors() { std::lock_guard<std::mutex> l(m_mutex); return m_errors; }
    int eofs() { std::lock_guard<std::mutex> l(m_mutex); return m_eofs; }
    int unknown() { std::lock_guard<std::mutex> l(m_mutex); return m_unknown; }
    int width() { std::lock_guard<std::mutex> l(m_mutex); return m_width; }
    int height() { std::lock_guard<std::mutex> l(m_mutex); return m_height; }
    std::vector<QByteArray> pixels() { std::lock_guard<std::mutex> l(m_mutex); return m_pixels; }
    std::vector<qint64> imageTimes() { std::lock_guard<std::mutex> l(m_mutex); return m_imageTimes; }

    // Periods between consecutive images from the first-th on, in ms.
    std::vector<double> periodsMs(int first = 0)
    {
        const std::vector<qint64> t = imageTimes();
        std::vector<double> p;
        for (size_t i = size_t(first) + 1; i < t.size(); ++i)
            p.push_back(double(t[i] - t[i - 1]) / 1e6);
        return p;
    }

private:
    bool m_pull;
    bool m_keep;
    QElapsedTimer m_clock;
    std::mutex m_mutex;
    std::condition_variable m_cond;
    std::vector<qint64> m_imageTimes;
    std::vector<QByteArray> m_pixels;
    int m_pulled = 0;
    int m_pullFailures = 0;
    int m_overruns = 0;
    static constexpr int kGuard = 64;
    int m_errors = 0;
    int m_eofs = 0;
    int m_unknown = 0;
    int m_width = 0;
    int m_height = 0;
};

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Runs fn and returns how long it took in ms.
template <typename F>
qint64 timed(F fn)
{
    QElapsedTimer t;
    t.start();
    fn();
    return t.elapsed();
}

} // namespace dtest

#endif
