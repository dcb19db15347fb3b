// Recording of a camera object: the region is fixed when the recording
// starts; the GUI thread copies it out of every frame into the pool and one
// writer thread hands the queued frames to the video library.

#include "zebuffer.h"
#include "zecam.h"
#include "zelibloader.h"
#include "zemeasurebuffer.h"
#include "zevideoparam.h"

#include <QDir>
#include <QMetaObject>

#include <cstring>
#include <malloc.h>
#include <ctime>
#include <system_error>

namespace {
QString extensionOf(int format)
{
    switch (format) {
    case VIDEO_FORMAT_MP4:
        return QStringLiteral("mp4");
    case VIDEO_FORMAT_WMV:
        return QStringLiteral("wmv");
    default:
        return QStringLiteral("avi");
    }
}

long long threadCpuUs()
{
    timespec ts{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts) != 0)
        return 0;
    return (long long)ts.tv_sec * 1000000 + ts.tv_nsec / 1000;
}
}

QString ZeCam::recordFilePath(const VideoParam& param)
{
    return QString("%1/%2.%3").arg(QDir(param.dir).path(), param.fileName, extensionOf(param.format));
}

bool ZeCam::startRecord(const VideoParam& param)
{
    if (m_recording || m_encoder)
        return false;
    ZeLibLoader& l = ZeLibLoader::instance();
    if (!l.Encoder_Open || !m_frameBuf || m_width <= 0 || m_height <= 0)
        return false;

    // The context is shared by every picture view; its crop rectangle is in
    // the coordinates of whatever picture it last described. It is used only
    // when that picture is this camera's frame, and only inside the frame.
    const QRect frame(0, 0, m_width, m_height);
    QRect region = frame;
    const ZeMeasureBuffer& mb = ZeMeasureBuffer::instance();
    if (mb.roi.isValid() && mb.imgWidth == m_width && mb.imgHeight == m_height)
        region = mb.roi & frame;
    // The encoders take even sizes only.
    region.setWidth(region.width() & ~1);
    region.setHeight(region.height() & ~1);
    if (region.isEmpty())
        return false;

    QDir dir(param.dir);
    if (!dir.exists() && !dir.mkpath(dir.absolutePath()))
        return false;
    const QString path = recordFilePath(param);

    const int w = region.width();
    const int h = region.height();
    const int quality = param.quality;
    const float fps = 30.0f;
    const int64_t bitRate = param.bitRate;
    HEncoder enc = l.Encoder_Open(path.toUtf8().constData(), &w, &h, &quality, &fps, &bitRate, nullptr);
    if (!enc)
        return false;

    m_encoder = enc;
    m_recordPath = path;
    m_recordRect = region;
    m_framesPushed = 0;
    m_writerCpuUs = 0;
    ++m_recordGeneration;
    m_buffer = new ZeBuffer;
    m_buffer->init((unsigned long)frameBufferSize(w, h));
    m_recording = true;
    try {
        m_recordThread = std::make_unique<std::thread>(&ZeCam::recordThreadFunc, this);
    } catch (const std::system_error&) {
        stopRecord();
        return false;
    }
    return true;
}

void ZeCam::doEventRecord(void* frame)
{
    if (!m_recording || !m_buffer || !frame || m_recordRect.isEmpty())
        return;
    // The region was fixed and clipped for a frame of this size.
    if (m_recordRect.right() >= m_width || m_recordRect.bottom() >= m_height)
        return;
    auto* dst = static_cast<uchar*>(m_buffer->allocateData());
    if (!dst)
        return;
    const size_t srcStride = size_t(frameBufferSize(m_width, 1));
    const size_t rowBytes = size_t(m_recordRect.width()) * 3;
    const uchar* src = static_cast<const uchar*>(frame) + size_t(m_recordRect.top()) * srcStride
        + size_t(m_recordRect.left()) * 3;
    for (int r = 0; r < m_recordRect.height(); ++r)
        std::memcpy(dst + size_t(r) * rowBytes, src + size_t(r) * srcStride, rowBytes);
    m_buffer->addData(dst);
}

void ZeCam::recordThreadFunc(void* p)
{
    ZeCam* cam = static_cast<ZeCam*>(p);
    // Fixed for the life of this thread: written only while no writer runs.
    ZeBuffer* pool = cam->m_buffer;
    HEncoder enc = cam->m_encoder;
    const int generation = cam->m_recordGeneration;
    PFN_Encoder_Push push = ZeLibLoader::instance().Encoder_Push;

    bool failed = false;
    while (cam->m_recording) {
        void* f = pool->waitData(cam->m_recording);
        if (!f)
            continue;
        if (push) {
            if (push(enc, f, 0) == S_OK) {
                ++cam->m_framesPushed;
            } else {
                failed = true;
            }
        }
        pool->recycleData(f);
        if (failed)
            break;
    }
    cam->m_writerCpuUs = threadCpuUs();
    if (failed) {
        // The file can take no more; the GUI thread ends the recording.
        QMetaObject::invokeMethod(
            cam, [cam, generation] { cam->onRecordWriteFailed(generation); }, Qt::QueuedConnection);
    }
}

void ZeCam::onRecordWriteFailed(int generation)
{
    // A later recording, or one already stopped, is not the one that failed.
    if (generation != m_recordGeneration || !m_encoder)
        return;
    const QString path = m_recordPath;
    stopRecord();
    emit recordFailed(path);
}

void ZeCam::stopRecord()
{
    m_recording = false;
    if (m_buffer)
        m_buffer->wake();
    if (m_recordThread) {
        if (m_recordThread->joinable())
            m_recordThread->join();
        m_recordThread.reset();
    }
    delete m_buffer;
    m_buffer = nullptr;
    if (m_encoder) {
        if (ZeLibLoader::instance().Encoder_Close)
            ZeLibLoader::instance().Encoder_Close(m_encoder);
        m_encoder = nullptr;
#ifdef __GLIBC__
        // The encoder's threads free a few hundred megabytes at 1080p; glibc
        // keeps such memory in its per-thread pools, so each recording would
        // leave the program larger. Hand it back to the system.
        malloc_trim(0);
#endif
    }
}
