// The player: a reader thread demultiplexes the first video stream into a
// short packet queue, a decode thread turns the packets into paced RGB24
// images in three pooled buffers, and the caller pulls them.
#ifndef MOTREL_DECODER_H
#define MOTREL_DECODER_H

#include "motrel.h"
#include "mtbase.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <pthread.h>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

// Laid out as a 40-byte bitmap information header.
struct CDecoderImageFormat
{
    uint32_t size = 40;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t planes = 1;
    uint16_t bitCount = 24;
    uint32_t compression = 0;
    uint32_t sizeImage = 0;
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    uint32_t clrUsed = 0;
    uint32_t clrImportant = 0;
};
static_assert(sizeof(CDecoderImageFormat) == 40, "bitmap information header is 40 bytes");

// One pooled image; a type of the library's own, so that the containers
// holding it stay out of the exported symbols.
struct CImageBuffer
{
    uint8_t* data = nullptr;
};

// When the next picture may go out: one interval after the previous one
// went out. The time spent decoding a picture counts toward its wait, so the
// pictures come one interval apart however long each took to decode. The
// caller hands in the times, so the arithmetic is testable without waiting.
class CPicturePacer
{
public:
    using Clock = std::chrono::steady_clock;

    // The next picture goes out at once.
    void Reset() { m_have = false; }
    // How long a picture ready at `now` must still wait; zero when it is due.
    Clock::duration Remaining(Clock::time_point now, int64_t intervalMs) const
    {
        if (!m_have)
            return Clock::duration::zero();
        const Clock::time_point due = m_last + std::chrono::milliseconds(intervalMs);
        return due > now ? due - now : Clock::duration::zero();
    }
    // A picture went out at `at`.
    void Delivered(Clock::time_point at)
    {
        m_last = at;
        m_have = true;
    }

private:
    bool m_have = false;
    Clock::time_point m_last;
};

class CDecoder : public dorv_smartptr_mtbase
{
public:
    explicit CDecoder(const char* url);
    ~CDecoder() override;

    // In 64 bits: a file may declare any size, and is refused only after
    // its image size was worked out.
    static int64_t Stride(int width) { return ((int64_t(width) * 24 + 31) / 32) * 4; }
    // Rows of the pooled buffers are longer: swscale's vector code converts
    // whole blocks of 8 pixels and leaves the last pixels of a row unwritten
    // when the row has no room for the rounded-up width.
    static int64_t PoolStride(int width) { return ((((int64_t(width) + 15) & ~int64_t(15)) * 3 + 63) / 64) * 64; }

    // Largest pooled image; a file declaring a larger picture is not played.
    static constexpr int64_t kMaxImageBytes = int64_t(256) << 20;
    // Whether a declared picture size can be converted and pooled.
    static bool PictureSizeAllowed(int width, int height);

    // Frame intervals outside this range are not believable; longer ones are
    // cut so that no wait can outlast it.
    static constexpr int64_t kMinPlausibleIntervalMs = 4;
    static constexpr int64_t kMaxIntervalMs = 10000;

    // Interval per frame from a frame rate; -1 when the rate is not set.
    static int64_t IntervalFromRate(AVRational rate);
    // Interval per frame at speed 0 from the stream's average and real rates;
    // fromStamps tells that neither is believable.
    static int FrameInterval(AVRational average, AVRational real, bool* fromStamps);
    // Interval per picture at a speed from -4 (slowest) to 4 (fastest).
    static int64_t PacedInterval(int64_t frameInterval, int speed);

    bool OpenInput();
    void CloseInput();

    MOTREL_RESULT Start(PDECODER_CALLBACK cb, void* context);
    MOTREL_RESULT Pull(void* buffer, int* width, int* height);
    MOTREL_RESULT Pause(int pause);
    MOTREL_RESULT Step();
    MOTREL_RESULT Seek(int positionMs);
    MOTREL_RESULT Stat(int* counters);
    MOTREL_RESULT Stop();

    int Duration() const { return m_duration.load(); }
    int Position() const { return m_position.load(); }
    int Speed() const { return m_speed.load(); }
    MOTREL_RESULT SetSpeed(int speed);

private:
    // An entry of the packet queue: a demuxed packet, the end of the input
    // (the decoder is drained) or the point after a seek (it is flushed).
    struct QueuedPacket
    {
        enum Kind { Data, End, Flush };
        AVPacket* packet = nullptr;
        Kind kind = Data;
    };

    void Report(unsigned int event);
    void ReadThreadProc();
    void DecodeThreadProc();
    void ReadLoop();
    void Enqueue(AVPacket* packet, QueuedPacket::Kind kind);
    void UpdatePosition(const AVPacket* packet);
    // Hands every frame the decoder has ready to the caller; at most one
    // when onlyOne is set. Returns how many were delivered.
    int ReceiveFrames(AVCodecContext* ctx, bool onlyOne);
    bool DeliverFrame(AVFrame* frame);
    bool Convert(const AVFrame* frame, uint8_t* dst);
    void PaceBeforeDelivery();
    void FreeImages();
    static void SleepMs(int ms);
    static void* ReaderEntry(void* self);
    static void* DecoderEntry(void* self);
    static int InterruptCallback(void* opaque);

    std::string m_url;
    std::atomic<bool> m_stopped{false};
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_opened{false};
    std::atomic<bool> m_stepMode{false};
    std::atomic<bool> m_keyGate{true};
    std::atomic<bool> m_running{true};
    std::atomic<bool> m_paused{false};
    std::atomic<bool> m_queueFull{false};
    CSyncEvent* m_seekEvent = nullptr;
    pthread_t m_readerThread{};
    bool m_haveReader = false;
    AVFormatContext* m_formatContext = nullptr;

    std::recursive_mutex m_packetMutex;
    std::deque<QueuedPacket> m_packets;
    CSyncEvent* m_packetEvent = nullptr;
    int32_t m_stepCount = 0;

    CRateMeter m_readMeter;
    CRateMeter m_decodeMeter;
    CRateMeter m_pictureMeter;

    std::deque<CImageBuffer> m_freeImages;
    std::deque<CImageBuffer> m_readyImages;
    std::recursive_mutex m_imageMutex;
    CSyncEvent* m_imageEvent = nullptr;

    AVFrame* m_decodeFrame = nullptr;
    std::atomic<int> m_streamIndex{-1};
    std::atomic<uint32_t> m_lastPictureTime{0};
    std::atomic<int> m_frameInterval{40};
    std::atomic<int> m_duration{0};
    std::atomic<int> m_position{0};
    std::atomic<int> m_speed{0};
    std::atomic<int> m_pendingSeek{-1};
    CDecoderImageFormat m_imageFormat;
    std::atomic<PDECODER_CALLBACK> m_callback{nullptr};
    std::atomic<void*> m_callbackContext{nullptr};
    int m_outWidth = 0;
    int m_outHeight = 0;

    // The reader performs seeks only inside its read loop; a seek asked for
    // at any other time must not wait.
    std::atomic<bool> m_seekable{false};
    // No frame rate is believable: the interval follows the pictures' stamps.
    std::atomic<bool> m_intervalFromStamps{false};
    int64_t m_firstDts = AV_NOPTS_VALUE;
    bool m_endQueued = false;
    CPicturePacer m_pacer;
    int64_t m_lastStamp = AV_NOPTS_VALUE;
    SwsContext* m_sws = nullptr;
};

#endif
