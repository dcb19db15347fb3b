#ifndef ZECAM_H
#define ZECAM_H

#include "motrel.h"
#include "zecamparams.h"

#include <QObject>
#include <QRect>
#include <QString>

#include <atomic>
#include <memory>
#include <thread>

struct VideoParam;
class ZeBuffer;

// Base of the camera objects: one open device, its current frame, its
// parameter table with the remembered settings, and the recording state.
class ZeCam : public QObject
{
    Q_OBJECT
public:
    explicit ZeCam(eCamType type);
    ~ZeCam() override;

    // 0 on success, -1 on failure; the base cannot open anything.
    virtual int openDevice();
    // Frees the frame; the kinds save and close their handle first.
    virtual void closeDevice();

    // Cube-root mapping between exposure times (µs) and slider positions.
    virtual void expSliderRange(int* min, int* max);
    virtual int expReal2Slider(long us);
    virtual long expSlider2Real(int pos);

public slots:
    virtual void onAEStateChanged(int value);
    virtual void onLowLightChanged(int value);
    virtual void onExpTgtChanged(long value);
    virtual void onExpTimeChanged(long value);
    virtual void onExpGainChanged(long value);
    virtual void onAWBStateChanged(int value);
    virtual void onWbOnce();
    virtual void onWbTempChanged(long value);
    virtual void onWbTintChanged(long value);
    virtual void onWbRChanged(long value);
    virtual void onWbGChanged(long value);
    virtual void onWbBChanged(long value);
    virtual void onHueChanged(long value);
    virtual void onSaturationChanged(long value);
    virtual void onBrightChanged(long value);
    virtual void onContrastChanged(long value);
    virtual void onGammaChanged(long value);
    virtual void onChromeModeChanged(int value);
    virtual void onVFlipStateChanged(int value);
    virtual void onHFlipStateChanged(int value);
    virtual void onSharpnessChanged(long value);
    virtual void onDenoiseChanged(long value);

public:
    // Sets the value of every keyed record from the settings group.
    virtual void loadParams(const QString& group);
    // Writes the value of every keyed record to the settings group.
    virtual void saveParams(const QString& group);
    // Sends the stored values to the device.
    virtual void setParams();

    static long long cfgRead(const QString& group, const QString& key, long def);
    static void cfgWrite(const QString& group, const QString& key, long long value);

    // Settings key of a record; empty for the records that are not stored.
    static QString paramKey(int record);

    // Bytes of a frame buffer with rows of width × 3 bytes padded to 4.
    static long frameBufferSize(int width, int height);

    // Recording (frame pool and writer thread). startRecord fixes the
    // recorded region: the crop rectangle of the measurement context when it
    // describes this camera's frame, else the whole frame; clipped to the
    // frame and cut to even width and height. False when already recording,
    // when the folder cannot be made, the region is empty or the encoder
    // refuses the file.
    bool startRecord(const VideoParam& param);
    // Ends a recording (frames still waiting are dropped) and finishes the
    // file; nothing when none runs.
    void stopRecord();
    // Copies the recorded region of a frame with padded rows into the pool.
    void doEventRecord(void* frame);
    static void recordThreadFunc(void* cam);

    // The file a recording with these parameters writes.
    static QString recordFilePath(const VideoParam& param);

    bool isRecording() const { return m_encoder != nullptr; }
    // The file of the running or last recording, and its region.
    QString recordPath() const { return m_recordPath; }
    QRect recordRect() const { return m_recordRect; }
    // Frames the writer handed to the encoder in the running or last recording.
    long long framesPushed() const { return m_framesPushed; }
    // CPU time of the last writer thread, in microseconds (after it ended).
    long long writerCpuUs() const { return m_writerCpuUs; }

signals:
    void eventImage(void* data, int w, int h);
    void eventExpTime(long value);
    void eventExpGain(long value);
    void eventWbTemp(long value);
    void eventWbTint(long value);
    void eventWbR(long value);
    void eventWbG(long value);
    void eventWbB(long value);
    // The file could no longer be written: the recording was ended and the
    // file closed with what had been written.
    void recordFailed(const QString& path);

public:
    eCamType m_type;
    int m_width = 0;
    int m_height = 0;
    long m_bufSize = 0;
    void* m_frameBuf = nullptr;
    CamParams m_params;
    int m_expSliderMin = 0;
    int m_expSliderMax = 0;

    // Recording state.
    HEncoder m_encoder = nullptr;
    std::unique_ptr<std::thread> m_recordThread;
    ZeBuffer* m_buffer = nullptr;
    std::atomic<bool> m_recording{false};

protected:
    // GUI thread, queued from the writer after a failed write.
    void onRecordWriteFailed(int generation);

    // Allocates m_frameBuf for the current m_width × m_height.
    bool allocFrameBuffer();
    void freeFrameBuffer();

private:
    QRect m_recordRect;
    QString m_recordPath;
    int m_recordGeneration = 0;
    std::atomic<long long> m_framesPushed{0};
    std::atomic<long long> m_writerCpuUs{0};
};

#endif
