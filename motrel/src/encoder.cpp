/*
 * Turns packed RGB24 frames into one video file through FFmpeg. Open builds the chain of muxer,
 * codec, frames, converter and packet and writes the file header; Push copies pixels in, converts
 * them, gives them a time and writes whatever packets come out; Close drains a delaying encoder,
 * writes the trailer and frees the chain. Packets from Push and from Close both pass through
 * preparePacket, which moves their times from the codec's time base to the stream's. When a step
 * of Open fails it calls Close, so Close has to cope with a chain that is partly built. The
 * exported functions at the end wrap this in a counted handle.
 */
#include "encoder.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>

extern "C" {
#include <libavutil/cpu.h>
#include <libavutil/dict.h>
#include <libavutil/opt.h>
}

namespace {

struct NamedCodec
{
    const char* name;
    AVCodecID id;
};

// Names are compared whole and case-sensitively. A name that is not listed, "h264" for example,
// ends in the container's default codec and is not an error.
const NamedCodec kNamedCodecs[] = {
    {"h261", AV_CODEC_ID_H261},
    {"h263", AV_CODEC_ID_H263},
    {"mjpeg", AV_CODEC_ID_MJPEG},
    {"mpeg4", AV_CODEC_ID_MPEG4},
    {"mpeg1video", AV_CODEC_ID_MPEG1VIDEO},
    {"mpeg2video", AV_CODEC_ID_MPEG2VIDEO},
    {"msmpeg4v1", AV_CODEC_ID_MSMPEG4V1},
    {"msmpeg4v2", AV_CODEC_ID_MSMPEG4V2},
    {"msmpeg4v3", AV_CODEC_ID_MSMPEG4V3},
    {"wmv1", AV_CODEC_ID_WMV1},
    {"wmv2", AV_CODEC_ID_WMV2},
};

// Used as both the codec's and the requested stream time base, so that a time in milliseconds
// serves directly as a pts.
constexpr AVRational kMillisecond = {1, 1000};

} // namespace

AVCodecID MtEncoderChooseCodec(const char* path, const char* codecName, AVCodecID containerDefault)
{
    const bool absent = !codecName || codecName[0] == '0';
    if (absent) {
        // The last dot decides, so "a.avi.wmv" counts as ".wmv". The comparison is case-sensitive:
        // ".AVI" gets the container's default.
        const char* dot = path ? std::strrchr(path, '.') : nullptr;
        if (dot && std::strcmp(dot, ".wmv") == 0)
            return AV_CODEC_ID_WMV2;
        if (dot && std::strcmp(dot, ".avi") == 0)
            return AV_CODEC_ID_MJPEG;
        return containerDefault;
    }
    for (const NamedCodec& c : kNamedCodecs) {
        if (std::strcmp(codecName, c.name) == 0)
            return c.id;
    }
    // An unknown name skips the extension rules above: with "xyz" even an ".avi" path gets the
    // container's default, not necessarily Motion JPEG.
    return containerDefault;
}

int MtEncoderGopSize(float fps)
{
    // For example 29.97 gives 59.94 and so 59, while 3 gives 6 and is raised to 8.
    const float g = fps * 2.0f;
    // Also catches NaN and keeps the conversion to int defined.
    if (!(g >= 8.0f))
        return 8;
    if (g >= 2147483647.0f)
        return INT_MAX;
    return int(g);
}

int MtEncoderRateFactor(int quality, bool h264Container)
{
    // A lower factor means better quality. The integer division truncates toward zero, so quality
    // moves the result in steps of five: 70 gives 45 - 14 = 31, or 26 in an H.264 container, and 0
    // to 4 leave the base value unchanged.
    return (h264Container ? 40 : 45) + quality / (-5);
}

int64_t MtEncoderFrameDuration(float fps)
{
    if (!(fps > 0.0f) || !std::isfinite(fps))
        return 1;
    // 30 fps gives 33.3 and so 33 ms. Rates above 2000 round to 0 and are raised to 1, because
    // preparePacket relies on a nonzero length; very low rates are cut at one hour.
    const double d = std::round(1000.0 / double(fps));
    return d < 1.0 ? 1 : int64_t(std::min(d, 3600000.0));
}

int MtConverterThreads(int width, int height)
{
    // Small frames and slices of fewer than 128 rows do not pay for the
    // hand-over between threads.
    if (int64_t(width) * height < 320 * 240)
        return 1;
    const int cpus = std::max(1, av_cpu_count());
    // The smallest of processors, 16 and height / 128 wins: 1080 rows allow 8 threads, so a
    // machine with 4 processors uses 4. The outer max covers heights below 128, where the division
    // gives 0.
    return std::max(1, std::min({cpus, 16, height / 128}));
}

SwsContext* MtCreateConverter(int width, int height, AVPixelFormat src, AVPixelFormat dst, int threads)
{
    // The options have to be set before sws_init_context, which builds the context from them. On
    // success the caller owns the result and frees it with sws_freeContext.
    SwsContext* c = sws_alloc_context();
    if (!c)
        return nullptr;
    // The same parameters sws_getContext sets, plus the thread count.
    if (av_opt_set_int(c, "srcw", width, 0) < 0 || av_opt_set_int(c, "srch", height, 0) < 0
        || av_opt_set_int(c, "src_format", src, 0) < 0 || av_opt_set_int(c, "dstw", width, 0) < 0
        || av_opt_set_int(c, "dsth", height, 0) < 0 || av_opt_set_int(c, "dst_format", dst, 0) < 0
        || av_opt_set_int(c, "sws_flags", SWS_BILINEAR, 0) < 0
        || av_opt_set_int(c, "threads", std::max(1, threads), 0) < 0
        || sws_init_context(c, nullptr, nullptr) < 0) {
        sws_freeContext(c);
        return nullptr;
    }
    return c;
}

CEncoder::CEncoder(MtClock clock)
    : m_clock(clock ? clock : MtTickCount)
{
}

// Frees none of the FFmpeg objects, so Close has to run before the last reference is released.
CEncoder::~CEncoder() = default;

bool CEncoder::Open(const char* path, int width, int height, int quality, int64_t bitRate, float fps,
                    const char* codecName)
{
    m_quality = quality;

    if (!path)
        return false;
    // The container is guessed from the path. When the name tells nothing, the MPEG muxer is used
    // and the path is kept as it is.
    avformat_alloc_output_context2(&m_muxer, nullptr, nullptr, path);
    if (!m_muxer)
        avformat_alloc_output_context2(&m_muxer, nullptr, "mpeg", path);
    if (!m_muxer) {
        Close();
        return false;
    }

    m_format = m_muxer->oformat;
    const AVCodecID containerDefault = m_format->video_codec;
    // A container without a default video codec, such as a pure audio format, is refused even if
    // the caller named a codec.
    if (containerDefault == AV_CODEC_ID_NONE) {
        Close();
        return false;
    }

    const AVCodecID id = MtEncoderChooseCodec(path, codecName, containerDefault);
    m_codec = avcodec_find_encoder(id);
    if (!m_codec) {
        Close();
        return false;
    }

    m_stream = avformat_new_stream(m_muxer, nullptr);
    if (!m_stream) {
        Close();
        return false;
    }
    m_stream->id = int(m_muxer->nb_streams) - 1;

    m_context = avcodec_alloc_context3(m_codec);
    if (!m_context) {
        Close();
        return false;
    }

    if (m_codec->type == AVMEDIA_TYPE_VIDEO) {
        m_stream->time_base = kMillisecond;
        m_context->codec_id = id;
        m_context->bit_rate = bitRate;
        m_context->width = width;
        m_context->height = height;
        m_context->gop_size = MtEncoderGopSize(fps);
        m_context->pix_fmt = AV_PIX_FMT_YUV420P;
        m_context->time_base = m_stream->time_base;
        // The nominal rate, for encoders that plan by it. Without it x264
        // takes 1000 frames per second from the millisecond time base and
        // spends seconds zeroing memory before its first 4K frames.
        if (fps > 0.0f && std::isfinite(fps))
            m_context->framerate = av_d2q(double(fps), 100000);
        m_context->strict_std_compliance = FF_COMPLIANCE_UNOFFICIAL;
        if (id == AV_CODEC_ID_MPEG1VIDEO)
            m_context->mb_decision = 2;
        if (id == AV_CODEC_ID_MPEG2VIDEO)
            m_context->max_b_frames = 2;
    }
    m_frameDuration = MtEncoderFrameDuration(fps);

    // Such containers keep the codec's headers once in the file header instead of in the stream.
    // The flag must be set before avcodec_open2, since the encoder produces its extradata there.
    if (m_format->flags & AVFMT_GLOBALHEADER)
        m_context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;

    // x264 refuses odd sizes in 4:2:0 and sides beyond 16384 anyway, but
    // loses some of its own allocations when it does; refuse them first.
    if (id == AV_CODEC_ID_H264
        && (((width | height) & 1) || width <= 0 || height <= 0 || width > 16384 || height > 16384)) {
        Close();
        return false;
    }

    const bool h264Container = containerDefault == AV_CODEC_ID_H264;
    char crf[16];
    std::snprintf(crf, sizeof crf, "%d", MtEncoderRateFactor(quality, h264Container));
    AVDictionary* options = nullptr;
    av_dict_set(&options, "preset", "superfast", 0);
    // Only x264 knows this profile name; for other codecs the generic
    // integer option would refuse the text and the open would fail.
    if (id == AV_CODEC_ID_H264)
        av_dict_set(&options, "profile", "Baseline", 0);
    av_dict_set(&options, "crf", crf, 0);
    av_dict_set(&options, "level", "4.2", 0);
    av_dict_set(&options, "vsync", "cfr", 0);
    // Entries the codec does not recognise are left in the dictionary and do not make the open
    // fail, so the x264 settings can be offered to other codecs too. The leftovers are freed right
    // after.
    const int opened = avcodec_open2(m_context, m_codec, &options);
    av_dict_free(&options);
    if (opened < 0) {
        Close();
        return false;
    }

    m_frame = av_frame_alloc();
    if (!m_frame) {
        Close();
        return false;
    }
    m_frame->format = m_context->pix_fmt;
    m_frame->width = m_context->width;
    m_frame->height = m_context->height;
    if (av_frame_get_buffer(m_frame, 64) < 0) {
        Close();
        return false;
    }
    m_rgbFrame = av_frame_alloc();
    if (!m_rgbFrame) {
        Close();
        return false;
    }
    m_rgbFrame->format = AV_PIX_FMT_RGB24;
    m_rgbFrame->width = m_context->width;
    m_rgbFrame->height = m_context->height;
    if (av_frame_get_buffer(m_rgbFrame, 64) < 0) {
        Close();
        return false;
    }

    // Has to follow avcodec_open2, which fills in the extradata, and precede
    // avformat_write_header, which reads these parameters.
    if (avcodec_parameters_from_context(m_stream->codecpar, m_context) < 0) {
        Close();
        return false;
    }

    av_dump_format(m_muxer, 0, path, 1);

    // Formats flagged AVFMT_NOFILE do their own input and output, so no file is opened here and
    // Close does not close one.
    if (!(m_format->flags & AVFMT_NOFILE)) {
        if (avio_open(&m_muxer->pb, path, AVIO_FLAG_WRITE) < 0) {
            Close();
            return false;
        }
    }

    if (avformat_write_header(m_muxer, nullptr) < 0) {
        Close();
        return false;
    }
    // Tells Close that a trailer may be written. If an earlier step fails the flag stays false and
    // the trailer is skipped, as a trailer without a header is not allowed.
    m_headerWritten = true;

    m_converter = MtCreateConverter(width, height, AV_PIX_FMT_RGB24, m_context->pix_fmt,
                                    MtConverterThreads(width, height));
    if (!m_converter) {
        Close();
        return false;
    }

    m_packet = av_packet_alloc();
    if (!m_packet) {
        Close();
        return false;
    }
    return true;
}

// Must run once on each packet before it is written. The duration is filled in first because it is
// in milliseconds, the codec's time base; the rescale then converts it together with pts and dts.
// The stream's time base may differ from the requested one, as avformat_write_header is free to
// change it.
void CEncoder::preparePacket()
{
    // Without a duration the mp4 muxer ends the edit list at the last
    // frame's start, and readers drop that frame.
    if (m_packet->duration == 0)
        m_packet->duration = m_frameDuration;
    av_packet_rescale_ts(m_packet, m_context->time_base, m_stream->time_base);
    m_packet->stream_index = m_stream->index;
}

bool CEncoder::Push(const void* pixels, int timestampMs)
{
    // Without pixels, or before Open and after Close, there is nothing to write, which does not
    // count as a failure.
    if (!pixels || !m_rgbFrame)
        return true;

    uint32_t t = uint32_t(timestampMs);
    // A stamp of 0 asks for the clock. The first such frame also becomes the reference, so the
    // difference taken below is 0 and the arbitrary origin of the clock stays out of the file.
    if (timestampMs == 0) {
        t = m_clock();
        if (m_firstFrame)
            m_lastTimestamp = t;
    }

    const int w = m_context->width;
    const int h = m_context->height;
    const size_t rowBytes = size_t(w) * 3;
    const uint8_t* src = static_cast<const uint8_t*>(pixels);
    // Copied row by row because the source rows are packed at 3 bytes per pixel while the frame's
    // rows may be padded to its linesize.
    for (int row = 0; row < h; ++row)
        std::memcpy(m_rgbFrame->data[0] + size_t(row) * m_rgbFrame->linesize[0],
                    src + size_t(row) * rowBytes, rowBytes);

    bool written = true;
    // The encoder may still hold a reference to the previous frame's buffer;
    // av_frame_make_writable then gives m_frame a new one instead of letting the conversion
    // overwrite it. If either call fails the frame is dropped, and its time falls to the next
    // frame because m_lastTimestamp has not moved.
    if (av_frame_make_writable(m_frame) >= 0 && sws_scale_frame(m_converter, m_frame, m_rgbFrame) >= 0) {
        // The unsigned difference survives the wrap of the 32-bit clock: from 4294967290 to 10
        // adds 16. Stamps must not run backwards, since a step back of 1 ms would add 4294967295.
        m_presentationTime += uint32_t(t - m_lastTimestamp);
        m_lastTimestamp = t;
        // Encoders and muxers refuse a frame whose time equals the last one
        // (equal stamps, or two clock readings in one millisecond), so keep
        // the times strictly increasing; later frames keep their own stamps.
        const int64_t pts = std::max(m_presentationTime, m_lastPts + 1);
        m_frame->pts = pts;
        if (avcodec_send_frame(m_context, m_frame) >= 0) {
            m_lastPts = pts;
            // One frame may yield no packet or several, so the encoder is read until it has
            // nothing more; this also makes room for the next frame.
            while (avcodec_receive_packet(m_context, m_packet) >= 0) {
                preparePacket();
                if (av_interleaved_write_frame(m_muxer, m_packet) < 0)
                    written = false;
                av_packet_unref(m_packet);
            }
        }
    }

    if (timestampMs == 0)
        m_firstFrame = false;
    // The muxer writes through a buffer: a failed write shows up as the
    // error of a later flush, and stays set on the file.
    if (m_muxer && m_muxer->pb && m_muxer->pb->error < 0)
        written = false;
    return written;
}

void CEncoder::Close()
{
    if (m_muxer) {
        // Only encoders with the delay capability hold frames back. A null frame starts the drain,
        // which must come before the trailer, or the last pictures would be missing from the file.
        if (m_context && m_packet && avcodec_is_open(m_context)
            && (m_context->codec->capabilities & AV_CODEC_CAP_DELAY)) {
            if (avcodec_send_frame(m_context, nullptr) >= 0) {
                while (avcodec_receive_packet(m_context, m_packet) >= 0) {
                    preparePacket();
                    const int written = av_interleaved_write_frame(m_muxer, m_packet);
                    av_packet_unref(m_packet);
                    if (written < 0)
                        break;
                }
            }
        }
        if (m_headerWritten)
            av_write_trailer(m_muxer);
        m_headerWritten = false;
        // The trailer is written through pb, so the file is closed after it and before the context
        // that holds pb is freed.
        if (!(m_muxer->oformat->flags & AVFMT_NOFILE))
            avio_closep(&m_muxer->pb);
        avformat_free_context(m_muxer);
        m_muxer = nullptr;
        // The stream belongs to the muxer and went with it, so the pointer is just dropped.
        m_stream = nullptr;
    }
    // These free functions accept null, so a chain that Open left half built needs no checks here.
    avcodec_free_context(&m_context);
    av_frame_free(&m_frame);
    av_frame_free(&m_rgbFrame);
    sws_freeContext(m_converter);
    m_converter = nullptr;
    av_packet_free(&m_packet);
    m_firstFrame = true;
}

// The exported interface. A handle is the CEncoder itself.

static CEncoder* encoderOf(HEncoder h)
{
    return reinterpret_cast<CEncoder*>(h);
}

extern "C" MOTREL_API HEncoder Encoder_Open(const char* path, const int* width, const int* height,
                                            const int* quality, const float* fps,
                                            const int64_t* bitRate, const char* codec)
{
    // All values come in by pointer and are required; the codec name alone may be null.
    if (!path || !width || !height || !quality || !fps || !bitRate)
        return nullptr;
    const int w = *width, hgt = *height, q = *quality;
    const float f = *fps;
    const int64_t rate = *bitRate;

    CEncoder* e = new (std::nothrow) CEncoder;
    if (!e)
        return nullptr;
    // The count starts at 0, so this takes the handle's one reference. On failure Release brings
    // it back to 0 and deletes the object, whose Open has already cleaned up.
    e->AddRef();
    if (!e->Open(path, w, hgt, q, rate, f, codec)) {
        e->Release();
        return nullptr;
    }
    return reinterpret_cast<HEncoder>(e);
}

extern "C" MOTREL_API MOTREL_RESULT Encoder_Push(HEncoder h, const void* rgb24, int timestampMs)
{
    CEncoder* e = encoderOf(h);
    if (!e)
        return E_INVALIDARG;
    return e->Push(rgb24, timestampMs) ? S_OK : E_FAIL;
}

extern "C" MOTREL_API void Encoder_Close(HEncoder h)
{
    CEncoder* e = encoderOf(h);
    if (!e)
        return;
    // The order matters: Release may delete the encoder, and its destructor does not finish the
    // file.
    e->Close();
    e->Release();
}
