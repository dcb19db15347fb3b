// The video encoder: one file written from packed RGB24 frames.
#ifndef ENCODER_H
#define ENCODER_H

#include <cstdint>

#include "mtbase.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

// The codec for a path and an optional codec name. A name that is null or
// starts with '0' counts as absent; then ".wmv" gives WMV2, ".avi" Motion
// JPEG and anything else the container's default.
AVCodecID MtEncoderChooseCodec(const char* path, const char* codecName, AVCodecID containerDefault);

// Group of pictures: twice the frame rate, truncated, at least 8.
int MtEncoderGopSize(float fps);

// x264-style rate factor from the quality (0..100).
int MtEncoderRateFactor(int quality, bool h264Container);

// Nominal length of one frame in ms, given to packets the encoder leaves
// without a duration.
int64_t MtEncoderFrameDuration(float fps);

// Threads for colour conversion at this frame size.
int MtConverterThreads(int width, int height);

// A converter between two formats at the same size with bilinear filtering,
// split over `threads` slice threads. Its output is the same, byte for byte,
// as that of the single-threaded sws_getContext(..., SWS_BILINEAR, ...).
// Run it with sws_scale_frame.
SwsContext* MtCreateConverter(int width, int height, AVPixelFormat src, AVPixelFormat dst, int threads);

class CEncoder : public dorv_smartptr_mtbase
{
public:
    explicit CEncoder(MtClock clock = MtTickCount);
    ~CEncoder() override;

    bool Open(const char* path, int width, int height, int quality, int64_t bitRate, float fps,
              const char* codecName);
    // False when the file could not be written (disk full, file too big,
    // folder gone); a frame the encoder drops is not a failure.
    bool Push(const void* pixels, int timestampMs);
    void Close();

    // For tests: what was chosen at open.
    const AVCodec* codec() const { return m_codec; }
    const AVCodecContext* context() const { return m_context; }
    int64_t lastPts() const { return m_lastPts; }

private:
    void preparePacket();

    const AVCodec* m_codec = nullptr;
    AVFrame* m_frame = nullptr;     // in the encoder's format
    AVFrame* m_rgbFrame = nullptr;  // pushed pixels
    AVPacket* m_packet = nullptr;
    AVStream* m_stream = nullptr;
    const AVOutputFormat* m_format = nullptr;
    AVFormatContext* m_muxer = nullptr;
    AVCodecContext* m_context = nullptr;
    SwsContext* m_converter = nullptr;
    bool m_firstFrame = true;
    uint32_t m_lastTimestamp = 0;
    int64_t m_presentationTime = 0;
    int m_quality = 0;

    MtClock m_clock;
    bool m_headerWritten = false;
    int64_t m_lastPts = -1;          // pts of the previous frame sent
    int64_t m_frameDuration = 1;     // ms
};

#endif
