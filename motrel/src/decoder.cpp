// Input, reader thread and decode thread of the player.
#include "decoder.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/mem.h>
}

namespace {
// More queued packets than this and the reader backs off.
constexpr size_t kQueueLimit = 4;
// Bounds how far decoding runs ahead of the caller: once all of these hold unpulled pictures, the
// decode thread waits for Pull to return one.
constexpr int kImageBuffers = 3;
// swscale's vector code may touch a few bytes past the last row.
constexpr size_t kImageSlack = 64;
}

// The input is opened here, before Start has stored a callback. A failed open therefore shows
// later, when the reader finds m_opened false and reports the error itself.
CDecoder::CDecoder(const char* url)
{
    if (url[0] == '*') {
        m_stepMode = true;
        m_paused = true;
        ++url;
    }
    m_url = url;
    m_seekEvent = CSyncEvent::Create();
    m_packetEvent = CSyncEvent::Create();
    m_imageEvent = CSyncEvent::Create();
    OpenInput();
}

CDecoder::~CDecoder()
{
    Stop();
    // The events outlive Stop: a seek that races it may still be inside one.
    CSyncEvent::Destroy(m_seekEvent);
    CSyncEvent::Destroy(m_packetEvent);
    CSyncEvent::Destroy(m_imageEvent);
}

// Milliseconds per picture, rounded down: 25/1 gives 40 and 30000/1001 gives 33. The result -1
// marks a rate that is not set.
int64_t CDecoder::IntervalFromRate(AVRational rate)
{
    if (rate.num <= 0 || rate.den <= 0)
        return -1;
    return int64_t(rate.den) * 1000 / rate.num;
}

// A missing average rate gives 40 ms without asking the real rate. Only when the average is
// implausibly short and the real rate does not help is fromStamps set; the 40 is then a starting
// value that DeliverFrame replaces with measured ones.
int CDecoder::FrameInterval(AVRational average, AVRational real, bool* fromStamps)
{
    // Files with a millisecond time base and empty chunks report an average
    // rate of 1000/1; the stream's real rate is then the better guide, and
    // failing that the pictures' own time stamps.
    *fromStamps = false;
    int64_t interval = IntervalFromRate(average);
    if (interval < 0) {
        interval = 40;
    } else if (interval < kMinPlausibleIntervalMs) {
        const int64_t r = IntervalFromRate(real);
        if (r >= kMinPlausibleIntervalMs) {
            interval = r;
        } else {
            interval = 40;
            *fromStamps = true;
        }
    }
    return int(std::min(interval, kMaxIntervalMs));
}

// Negative speeds stretch the interval and positive ones divide it. From 40 ms, speed 1 gives 20,
// speed 4 gives 8 and speed -1 gives 80. A division that ends at 0, such as 3 ms at speed 4,
// becomes 10 so that pacing never runs without a wait.
int64_t CDecoder::PacedInterval(int64_t frameInterval, int speed)
{
    int64_t interval = frameInterval;
    if (speed < 0)
        interval *= (1 - speed);
    else if (speed > 0)
        interval /= (speed + 1);
    if (interval <= 0)
        interval = 10;
    return interval;
}

// The first check turns away zero and negative sizes, the latter because they become huge as
// unsigned. The second uses the same formula as the allocation in DecodeThreadProc, and the two
// must change together.
bool CDecoder::PictureSizeAllowed(int width, int height)
{
    if (av_image_check_size(unsigned(width), unsigned(height), 0, nullptr) < 0)
        return false;
    return PoolStride(width) * height + int64_t(kImageSlack) <= kMaxImageBytes;
}

bool CDecoder::OpenInput()
{
    m_streamIndex = -1;
    m_firstDts = AV_NOPTS_VALUE;
    if (!m_decodeFrame)
        m_decodeFrame = av_frame_alloc();

    // Allocated by hand so that the interrupt callback is in place during the open itself. That
    // callback asks for an abort while m_running is false, so the flag must already be true here.
    AVFormatContext* ctx = avformat_alloc_context();
    if (!ctx)
        return false;
    // Lets a blocked network read give up once the decoder is stopped.
    ctx->interrupt_callback.callback = &CDecoder::InterruptCallback;
    ctx->interrupt_callback.opaque = this;
    if (avformat_open_input(&ctx, m_url.c_str(), nullptr, nullptr) < 0) {
        // The context was freed by the failed open.
        Report(DECODER_EVENT_ERROR);
        return false;
    }
    // From here on the member owns the context, and the failures below leave it for CloseInput to
    // free.
    m_formatContext = ctx;
    // Limits the probing to 1 MiB and, in FFmpeg's microseconds, 2 seconds of stream.
    ctx->probesize = 1048576;
    ctx->max_analyze_duration = 2000000;
    if (avformat_find_stream_info(ctx, nullptr) < 0) {
        Report(DECODER_EVENT_ERROR);
        return false;
    }

    // Only the first video stream is considered. If its size is refused the search ends,
    // m_streamIndex stays -1 and the open fails.
    for (unsigned i = 0; i < ctx->nb_streams; ++i) {
        AVStream* st = ctx->streams[i];
        AVCodecParameters* par = st->codecpar;
        if (par->codec_type != AVMEDIA_TYPE_VIDEO)
            continue;

        // The header's size is taken as given when no decoder corrects it;
        // a size no picture can have is refused before anything is sized by it.
        if (!PictureSizeAllowed(par->width, par->height))
            break;
        // This size holds for the decoder's whole life: the image buffers, the scaler's output and
        // the size told to the caller all follow it, even if later pictures differ.
        m_outWidth = par->width;
        m_outHeight = par->height;
        m_imageFormat.width = par->width;
        m_imageFormat.height = par->height;
        m_imageFormat.sizeImage = uint32_t(Stride(par->width) * par->height);
        m_streamIndex = int(i);

        if (par->format == AV_PIX_FMT_NONE && par->codec_id == AV_CODEC_ID_MJPEG)
            par->format = AV_PIX_FMT_YUVJ420P;

        // The stream's own length comes first: 900000 ticks of 1/90000 make 10000 ms. The
        // container's length is in microseconds, hence the division by 1000. With neither, the
        // duration is 0.
        int64_t duration = 0;
        if (st->time_base.num > 0 && st->time_base.den > 0 && st->duration > 0)
            duration = av_rescale(st->duration, int64_t(st->time_base.num) * 1000, st->time_base.den);
        else if (ctx->duration != AV_NOPTS_VALUE && ctx->duration > 0)
            duration = ctx->duration / 1000;
        m_duration = int(std::min<int64_t>(duration, INT_MAX));

        bool fromStamps = false;
        m_frameInterval = FrameInterval(st->avg_frame_rate, st->r_frame_rate, &fromStamps);
        m_intervalFromStamps = fromStamps;
        break;
    }

    if (m_streamIndex < 0) {
        Report(DECODER_EVENT_ERROR);
        return false;
    }
    m_opened = true;
    return true;
}

// May run twice, from the reader and again from Stop: the FFmpeg calls null their pointers and the
// queue is left empty. The decode thread must have ended first, as it uses the context, the frame
// and the queue.
void CDecoder::CloseInput()
{
    if (m_formatContext)
        avformat_close_input(&m_formatContext);
    av_frame_free(&m_decodeFrame);
    std::lock_guard<std::recursive_mutex> lock(m_packetMutex);
    // Flush and End markers carry a null packet, which av_packet_free accepts.
    for (QueuedPacket& q : m_packets)
        av_packet_free(&q.packet);
    m_packets.clear();
    m_queueFull = false;
}

// Calls back on the thread that reports: pictures come from the decode thread, the end of input
// from the reader. The callback can therefore be entered from both.
void CDecoder::Report(unsigned int event)
{
    PDECODER_CALLBACK cb = m_callback.load();
    if (cb)
        cb(event, m_callbackContext.load());
}

// A nonzero answer makes FFmpeg abandon the blocking call.
int CDecoder::InterruptCallback(void* opaque)
{
    return static_cast<CDecoder*>(opaque)->m_running.load() ? 0 : 1;
}

void CDecoder::SleepMs(int ms)
{
    // sleep_for resumes by itself after a signal.
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Takes over the packet; the decode thread frees it, or CloseInput if it is never reached. The
// queue counts as full from the fifth entry, but nothing is refused here: the reader checks the
// flag itself, and a seek's marker goes in regardless.
void CDecoder::Enqueue(AVPacket* packet, QueuedPacket::Kind kind)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_packetMutex);
        m_packets.push_back(QueuedPacket{packet, kind});
        m_queueFull = m_packets.size() > kQueueLimit;
    }
    CSyncEvent::Set(m_packetEvent);
}

// Measures from the first stamp seen, so files that do not start at 0 still begin there. With a
// time base of 1/90000, a first stamp of 9000 and a packet at 99000 lasting 3600, the position is
// 93600 ticks or 1040 ms. Without usable stamps the old position stays.
void CDecoder::UpdatePosition(const AVPacket* packet)
{
    const AVStream* st = m_formatContext->streams[m_streamIndex];
    int64_t dts = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
    if (m_firstDts == AV_NOPTS_VALUE) {
        m_firstDts = dts;
        if (m_firstDts == AV_NOPTS_VALUE)
            m_firstDts = st->start_time;
    }
    if (dts == AV_NOPTS_VALUE || m_firstDts == AV_NOPTS_VALUE)
        return;
    // The demuxer's next expected time stamp: this packet's plus its length.
    const int64_t cur = dts + std::max<int64_t>(packet->duration, 0);
    const AVRational tb = st->time_base;
    if (tb.num == 0 || tb.den == 0 || cur < 0 || cur - m_firstDts < 0)
        return;
    const int64_t ms = av_rescale(cur - m_firstDts, int64_t(tb.num) * 1000, tb.den);
    m_position = int(std::min<int64_t>(ms, INT_MAX));
}

void* CDecoder::ReaderEntry(void* self)
{
    static_cast<CDecoder*>(self)->ReadThreadProc();
    return nullptr;
}

void* CDecoder::DecoderEntry(void* self)
{
    static_cast<CDecoder*>(self)->DecodeThreadProc();
    return nullptr;
}

// The reader thread owns the decode thread: it starts it, feeds it through the queue and joins it
// before the input is closed. Stop therefore only has to join the reader.
void CDecoder::ReadThreadProc()
{
    if (!m_running)
        return;
    while (m_running) {
        if (!m_opened) {
            // Nothing can be played: say so once, then wait to be stopped.
            m_seekable = false;
            // The flag is cleared before the event is set. A Seek that resets the event after this
            // point then finds m_seekable false and does not wait.
            CSyncEvent::Set(m_seekEvent);
            Report(DECODER_EVENT_ERROR);
            while (m_running)
                SleepMs(10);
        } else {
            pthread_t decodeThread;
            if (pthread_create(&decodeThread, nullptr, &CDecoder::DecoderEntry, this) != 0) {
                m_seekable = false;
                CSyncEvent::Set(m_seekEvent);
                Report(DECODER_EVENT_ERROR);
                return;
            }
            av_read_play(m_formatContext);
            ReadLoop();
            // Must come before CloseInput, because the decode thread still reads the stream and
            // the queue.
            pthread_join(decodeThread, nullptr);
        }
        CloseInput();
        m_streamIndex = -1;
        m_opened = false;
        m_keyGate = true;
    }
}

// Each pass handles a seek, then a full queue, then the pause, and only then reads. Seeks come
// first because Seek blocks its caller: behind the other checks it would not be answered while
// paused or while nobody pulls pictures.
void CDecoder::ReadLoop()
{
    m_seekable = true;
    m_endQueued = false;
    while (m_running) {
        // Taking the value and leaving -1 is one atomic step, so no request is lost or done twice.
        // Of several requests made between two passes, the last one counts.
        const int seekTo = m_pendingSeek.exchange(-1);
        if (seekTo != -1) {
            // Stream -1 makes the time count in microseconds, so 1500 ms is passed as 1500000.
            if (av_seek_frame(m_formatContext, -1, int64_t(seekTo) * 1000, 0) >= 0) {
                // The decoder starts afresh from the next key frame. A seek
                // that failed leaves the input where it was, and the decoder too.
                m_keyGate = true;
                m_endQueued = false;
                // The flush travels through the queue rather than being called directly, so the
                // codec is reset exactly between the packets from before the seek and those after
                // it, and only on the thread that uses it.
                Enqueue(nullptr, QueuedPacket::Flush);
            }
            m_position = seekTo;
            CSyncEvent::Set(m_seekEvent);
        }

        if (m_queueFull) {
            SleepMs(10);
            continue;
        }

        bool stepTaken = false;
        {
            std::lock_guard<std::recursive_mutex> lock(m_packetMutex);
            // The lock is shared with Step and with the decode thread, which both raise the count.
            // One step lets one packet pass while paused.
            if (m_stepCount > 0) {
                --m_stepCount;
                stepTaken = true;
            }
        }
        if (m_paused && !stepTaken) {
            SleepMs(30);
            continue;
        }

        AVPacket* packet = av_packet_alloc();
        if (!packet) {
            SleepMs(30);
            continue;
        }
        bool take = false;
        // Keeps reading until a packet is worth passing on, so audio packets or those before a key
        // frame do not use up the step.
        while (m_running) {
            const int r = av_read_frame(m_formatContext, packet);
            if (r == AVERROR_EOF) {
                // The decoder is drained once per end; step mode wants a
                // marker per step so that each step is answered.
                if (m_stepMode || !m_endQueued) {
                    Enqueue(nullptr, QueuedPacket::End);
                    m_endQueued = true;
                }
                // Reported on each attempt at the end, about every 30 ms while playing. The
                // attempts go on so that a seek back or newly added data is picked up.
                Report(DECODER_EVENT_EOF);
                SleepMs(30);
                break;
            }
            if (r < 0 || packet->size <= 0) {
                av_packet_unref(packet);
                SleepMs(30);
                break;
            }
            if (packet->stream_index != m_streamIndex) {
                av_packet_unref(packet);
                continue;
            }
            // Later pictures may build on the lost one, so everything up to the next key frame is
            // dropped as well. The test stands before the key flag's, so a damaged key frame does
            // not open the gate.
            if (packet->flags & AV_PKT_FLAG_CORRUPT) {
                m_keyGate = true;
                av_packet_unref(packet);
                continue;
            }
            if (packet->flags & AV_PKT_FLAG_KEY)
                m_keyGate = false;
            // After a seek that lands on two dependent packets and then a key frame, the two are
            // dropped and decoding starts with the key frame.
            if (m_keyGate) {
                av_packet_unref(packet);
                continue;
            }
            take = true;
            break;
        }
        if (!take) {
            av_packet_free(&packet);
            continue;
        }
        // Has to precede Enqueue: once queued, the packet belongs to the decode thread and may
        // already be freed.
        UpdatePosition(packet);
        m_endQueued = false;
        Enqueue(packet, QueuedPacket::Data);
        m_readMeter.Tick();
    }
    // Releases a Seek whose request came too late for this loop.
    m_seekable = false;
    CSyncEvent::Set(m_seekEvent);
}

// Fills the pool of free images, opens the codec and then works through the queue until stopped.
// If the codec cannot be opened the thread reports and ends, while the reader stays alive, idles
// once the queue is full and still answers seeks.
void CDecoder::DecodeThreadProc()
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_imageMutex);
        for (CImageBuffer& b : m_freeImages)
            av_free(b.data);
        m_freeImages.clear();
        const size_t size = size_t(PoolStride(m_outWidth) * std::max(m_outHeight, 0));
        for (int i = 0; size > 0 && i < kImageBuffers; ++i) {
            // An allocation that fails is skipped, and playback runs with the buffers there are.
            uint8_t* b = static_cast<uint8_t*>(av_malloc(size + kImageSlack));
            if (b)
                m_freeImages.push_back(CImageBuffer{b});
        }
    }
    CSyncEvent::Set(m_imageEvent);

    const AVStream* st = m_formatContext->streams[m_streamIndex];
    const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
    if (!codec) {
        Report(DECODER_EVENT_ERROR);
        return;
    }
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    if (!ctx) {
        Report(DECODER_EVENT_ERROR);
        return;
    }
    if (avcodec_parameters_to_context(ctx, st->codecpar) < 0) {
        avcodec_free_context(&ctx);
        Report(DECODER_EVENT_ERROR);
        return;
    }
    ctx->pkt_timebase = st->time_base;

    // Options the codec does not take stay in the dictionary, so it is freed whether or not the
    // open succeeds.
    AVDictionary* options = nullptr;
    if (m_outHeight > 1080)
        av_dict_set(&options, "threads", "4", 0);
    // Asks the codec to fail on damaged data rather than hand out a broken picture.
    av_dict_set(&options, "err_detect", "explode", 0);
    const int opened = avcodec_open2(ctx, avcodec_find_decoder(ctx->codec_id), &options);
    av_dict_free(&options);
    if (opened < 0) {
        avcodec_free_context(&ctx);
        Report(DECODER_EVENT_ERROR);
        return;
    }

    m_pacer.Reset();
    m_lastStamp = AV_NOPTS_VALUE;
    bool drainStarted = false;
    while (m_running) {
        QueuedPacket q;
        bool have = false;
        {
            // Only the removal happens under the lock; decoding runs outside it so that the reader
            // can go on filling the queue.
            std::lock_guard<std::recursive_mutex> lock(m_packetMutex);
            if (!m_packets.empty()) {
                q = m_packets.front();
                m_packets.pop_front();
                have = true;
            }
            m_queueFull = m_packets.size() > kQueueLimit;
        }
        if (!have) {
            // Stop sets this event as well, so that an idle thread wakes and sees m_running false.
            CSyncEvent::Wait(m_packetEvent);
            continue;
        }

        switch (q.kind) {
        case QueuedPacket::Flush:
            avcodec_flush_buffers(ctx);
            drainStarted = false;
            // Otherwise the jump in time across the seek could be measured as the distance between
            // two pictures.
            m_lastStamp = AV_NOPTS_VALUE;
            break;
        case QueuedPacket::End:
            // The decoder holds back its last pictures until it is drained.
            if (!drainStarted) {
                // A null packet starts the drain and is sent only once. In step mode each further
                // End marker fetches one more of the held pictures.
                avcodec_send_packet(ctx, nullptr);
                drainStarted = true;
            }
            // With no picture left, the step is answered by an error event, so a caller waiting
            // for its picture is not left without a reply.
            if (ReceiveFrames(ctx, m_stepMode) == 0 && m_stepMode)
                Report(DECODER_EVENT_ERROR);
            break;
        case QueuedPacket::Data:
            if (drainStarted) {
                // More input after the end (a growing file): start afresh.
                avcodec_flush_buffers(ctx);
                drainStarted = false;
            }
            m_decodeMeter.Tick();
            avcodec_send_packet(ctx, q.packet);
            // A codec may need several packets before its first picture. If it needs three, the
            // first two each put the step back and the third completes it, so the caller still
            // gets a picture for its step.
            if (ReceiveFrames(ctx, false) == 0 && m_stepMode) {
                // Same step, one more packet.
                m_paused = true;
                std::lock_guard<std::recursive_mutex> lock(m_packetMutex);
                ++m_stepCount;
            }
            av_packet_free(&q.packet);
            break;
        }
    }

    avcodec_free_context(&ctx);
    // The scaler is used by this thread alone and is released here, before the reader's join
    // returns.
    sws_freeContext(m_sws);
    m_sws = nullptr;
}

// Counts decoded pictures, including those DeliverFrame could not hand over. Zero means the codec
// wants more input, has ended or failed.
int CDecoder::ReceiveFrames(AVCodecContext* ctx, bool onlyOne)
{
    int pictures = 0;
    while (m_running) {
        if (avcodec_receive_frame(ctx, m_decodeFrame) < 0)
            break;
        ++pictures;
        DeliverFrame(m_decodeFrame);
        av_frame_unref(m_decodeFrame);
        if (onlyOne)
            break;
    }
    return pictures;
}

// Moves one buffer from the free list through conversion to the ready list, and Pull brings it
// back. With no free buffer it blocks, which in turn fills the packet queue and halts the reader.
bool CDecoder::DeliverFrame(AVFrame* frame)
{
    m_pictureMeter.Tick();

    if (m_intervalFromStamps) {
        const int64_t stamp = frame->best_effort_timestamp;
        // With a time base of 1/1000, stamps 1000 and 1040 give 40 ms. Missing or backward stamps
        // and gaps outside the plausible range leave the interval as it was.
        if (stamp != AV_NOPTS_VALUE && m_lastStamp != AV_NOPTS_VALUE && stamp > m_lastStamp) {
            const AVRational tb = m_formatContext->streams[m_streamIndex]->time_base;
            const int64_t ms = av_rescale_q(stamp - m_lastStamp, tb, AVRational{1, 1000});
            if (ms >= kMinPlausibleIntervalMs && ms <= kMaxIntervalMs)
                m_frameInterval = int(ms);
        }
        m_lastStamp = stamp;
    }

    uint8_t* buffer = nullptr;
    while (!buffer) {
        {
            std::lock_guard<std::recursive_mutex> lock(m_imageMutex);
            if (!m_freeImages.empty()) {
                buffer = m_freeImages.front().data;
                m_freeImages.pop_front();
            }
        }
        if (buffer || !m_running)
            break;
        CSyncEvent::Wait(m_imageEvent);
    }
    if (!buffer)
        return false;

    if (!Convert(frame, buffer)) {
        // No event is needed on this return, since this thread is the only one that takes free
        // images.
        std::lock_guard<std::recursive_mutex> lock(m_imageMutex);
        m_freeImages.push_front(CImageBuffer{buffer});
        return false;
    }

    // The conversion is already done, so its time counts as part of the interval and does not
    // delay the picture further.
    PaceBeforeDelivery();
    {
        // Queued before the report, because the callback may pull the picture at once. The lock is
        // gone by then, so other threads can pull while the callback runs.
        std::lock_guard<std::recursive_mutex> lock(m_imageMutex);
        m_readyImages.push_back(CImageBuffer{buffer});
    }
    Report(DECODER_EVENT_IMAGE);
    return true;
}

bool CDecoder::Convert(const AVFrame* frame, uint8_t* dst)
{
    const int width = m_outWidth;
    const int height = m_outHeight;
    const int stride = int(PoolStride(width));
    if (frame->width <= 0 || frame->height <= 0 || !frame->data[0])
        return false;

    // Each picture is read at its own size and format, which may differ from
    // the stream's first; the output keeps the size the caller was told.
    if (frame->format == AV_PIX_FMT_RGB24 && frame->width == width && frame->height == height) {
        // Copied by rows since source and pool have different strides; the signed offset also
        // suits pictures stored bottom up, whose line size is negative.
        for (int y = 0; y < height; ++y)
            std::memcpy(dst + size_t(y) * stride, frame->data[0] + ptrdiff_t(y) * frame->linesize[0],
                        size_t(width) * 3);
        return true;
    }

    // Returns the old scaler while size and format stay the same and otherwise replaces it, so a
    // change in mid-stream costs one rebuild.
    m_sws = sws_getCachedContext(m_sws, frame->width, frame->height, AVPixelFormat(frame->format),
                                 width, height, AV_PIX_FMT_RGB24, SWS_FAST_BILINEAR,
                                 nullptr, nullptr, nullptr);
    if (!m_sws)
        return false;
    uint8_t* planes[4] = {dst, nullptr, nullptr, nullptr};
    int lines[4] = {stride, 0, 0, 0};
    return sws_scale(m_sws, frame->data, frame->linesize, 0, frame->height, planes, lines) > 0;
}

void CDecoder::PaceBeforeDelivery()
{
    using Clock = CPicturePacer::Clock;
    // No period is shorter than the interval; leaves at once when the decoder
    // pauses or stops.
    while (m_running && !m_paused) {
        // Worked out anew for each slice of at most 10 ms, so a new speed, a pause or a stop takes
        // effect without waiting out a long interval.
        const Clock::duration wait = m_pacer.Remaining(Clock::now(), PacedInterval(m_frameInterval, m_speed));
        if (wait <= Clock::duration::zero())
            break;
        std::this_thread::sleep_for(std::min<Clock::duration>(wait, std::chrono::milliseconds(10)));
    }
    // Recorded for pictures that skipped the wait too, so the next interval is counted from the
    // real delivery.
    m_pacer.Delivered(Clock::now());
    m_lastPictureTime = MtTickCount();
}

void CDecoder::FreeImages()
{
    std::lock_guard<std::recursive_mutex> lock(m_imageMutex);
    for (CImageBuffer& b : m_freeImages)
        av_free(b.data);
    for (CImageBuffer& b : m_readyImages)
        av_free(b.data);
    m_freeImages.clear();
    m_readyImages.clear();
}

// A decoder runs once: after Stop, m_started is false again but m_stopped still refuses a new
// start. The callback and its context are stored before the thread exists, so no event is missed.
// Clearing m_paused also lifts the pause that step mode set in the constructor.
MOTREL_RESULT CDecoder::Start(PDECODER_CALLBACK cb, void* context)
{
    if (m_started)
        return MOTREL_E_UNEXPECTED;
    m_callbackContext = context;
    m_callback = cb;
    if (m_stopped)
        return MOTREL_E_UNEXPECTED;
    m_paused = false;
    // Marked before the threads run: the first image may be pulled from the
    // callback before this call returns, and a seek right after the start
    // must wait for the reader.
    m_started = true;
    m_seekable = m_opened.load();
    if (pthread_create(&m_readerThread, nullptr, &CDecoder::ReaderEntry, this) != 0) {
        m_seekable = false;
        m_started = false;
        return MOTREL_E_FAIL;
    }
    m_haveReader = true;
    return MOTREL_S_OK;
}

// Without a buffer it only tells the size and leaves the pictures alone. With one, the caller must
// provide Stride times height bytes; an empty ready list is an error and not a wait.
MOTREL_RESULT CDecoder::Pull(void* buffer, int* width, int* height)
{
    if (!buffer) {
        if (!width || !height)
            return MOTREL_E_INVALIDARG;
        if (!m_started || !m_opened)
            return MOTREL_E_UNEXPECTED;
        *width = m_outWidth;
        *height = m_outHeight;
        return MOTREL_S_OK;
    }
    if (!m_started || !m_opened)
        return MOTREL_E_UNEXPECTED;
    uint8_t* image = nullptr;
    {
        // Off both lists, the image belongs to this call alone, so the copy can run without the
        // lock.
        std::lock_guard<std::recursive_mutex> lock(m_imageMutex);
        if (m_readyImages.empty())
            return MOTREL_E_UNEXPECTED;
        image = m_readyImages.front().data;
        m_readyImages.pop_front();
    }
    if (width)
        *width = m_outWidth;
    if (height)
        *height = m_outHeight;
    const size_t stride = size_t(Stride(m_outWidth));
    const size_t poolStride = size_t(PoolStride(m_outWidth));
    const size_t row = size_t(m_outWidth) * 3;
    uint8_t* dst = static_cast<uint8_t*>(buffer);
    for (int y = 0; y < m_outHeight; ++y) {
        std::memcpy(dst + size_t(y) * stride, image + size_t(y) * poolStride, row);
        // Clears the padding so that the caller's rows hold no leftover bytes.
        std::memset(dst + size_t(y) * stride + row, 0, stride - row);
    }
    {
        std::lock_guard<std::recursive_mutex> lock(m_imageMutex);
        m_freeImages.push_back(CImageBuffer{image});
    }
    // Wakes DeliverFrame if it is waiting for a free buffer.
    CSyncEvent::Set(m_imageEvent);
    return MOTREL_S_OK;
}

MOTREL_RESULT CDecoder::Pause(int pause)
{
    m_paused = pause != 0;
    return MOTREL_S_OK;
}

// Returns before the picture exists; it arrives through the callback. Steps add up, so three quick
// calls let three packets through.
MOTREL_RESULT CDecoder::Step()
{
    m_paused = true;
    std::lock_guard<std::recursive_mutex> lock(m_packetMutex);
    ++m_stepCount;
    return MOTREL_S_OK;
}

// The position -1 is refused because it stands for no request. A good result says only that the
// wait is over, not that the input could seek.
MOTREL_RESULT CDecoder::Seek(int positionMs)
{
    if (positionMs == -1)
        return MOTREL_E_INVALIDARG;
    // Reset before the request is posted; the other way round, a fast reader's signal could be
    // wiped out and the wait would run on.
    CSyncEvent::Reset(m_seekEvent);
    m_pendingSeek.exchange(positionMs);
    // Waits only while a reader loop is there to perform the seek; a reader
    // that ends or a stop releases the wait.
    while (!m_stopped && m_seekable) {
        // The short timeout lets the loop look at m_stopped and m_seekable again even if no signal
        // comes.
        if (CSyncEvent::WaitFor(m_seekEvent, 50))
            break;
    }
    return MOTREL_S_OK;
}

MOTREL_RESULT CDecoder::SetSpeed(int speed)
{
    if (speed < -4 || speed > 4)
        return MOTREL_E_INVALIDARG;
    m_speed = speed;
    return MOTREL_S_OK;
}

// Fills nine integers, three per meter: packets read, packets decoded, then pictures. The caller
// must provide room for all of them.
MOTREL_RESULT CDecoder::Stat(int* counters)
{
    if (!counters)
        return MOTREL_E_POINTER;
    m_readMeter.Read(&counters[0], &counters[1], &counters[2]);
    m_decodeMeter.Read(&counters[3], &counters[4], &counters[5]);
    m_pictureMeter.Read(&counters[6], &counters[7], &counters[8]);
    return MOTREL_S_OK;
}

// Only the first call does the work. It must not come from the callback, which runs on the very
// threads that are joined here.
MOTREL_RESULT CDecoder::Stop()
{
    if (m_stopped.exchange(true))
        return MOTREL_S_FALSE;
    m_paused = false;
    // Cleared before the events are set; a thread woken earlier would find it still true and go
    // back to waiting.
    m_running = false;
    CSyncEvent::Set(m_packetEvent);
    CSyncEvent::Set(m_imageEvent);
    CSyncEvent::Set(m_seekEvent);
    if (m_haveReader) {
        pthread_join(m_readerThread, nullptr);
        m_haveReader = false;
    }
    // Covers a decoder that was never started, whose input no reader has closed. With both threads
    // gone, nothing else uses the input or the images.
    CloseInput();
    m_opened = false;
    m_started = false;
    m_callback = nullptr;
    m_callbackContext = nullptr;
    FreeImages();
    return MOTREL_S_OK;
}
