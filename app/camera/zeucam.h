#ifndef ZEUCAM_H
#define ZEUCAM_H

#include "zecam.h"

#include "kelcam.h"

// A camera of the camera SDK.
class ZeUCam : public ZeCam
{
    Q_OBJECT
public:
    explicit ZeUCam(const VorlicamDeviceV2& device);
    // Closes a device that is still open, so no SDK callback outlives us.
    ~ZeUCam() override;

    int openDevice() override;
    void closeDevice() override;

    void loadParams(const QString& group) override;
    void setParams() override;

    // Frame-rate limit (frames per second) for a frame of this many pixels.
    static int frameRateLimit(qint64 pixels);

    // Display name (settings group) and id, read within their 64 bytes.
    QString displayName() const;
    QByteArray deviceId() const;
    // Flags of the device's model; a device without a model has none.
    unsigned long long modelFlags() const;

    static void vorlicamEventCallback(unsigned nEvent, void* ctx);
    static void wbCallback(int temp, int tint, void* ctx);

public slots:
    void onAEStateChanged(int value) override;
    void onExpTgtChanged(long value) override;
    void onExpTimeChanged(long value) override;
    void onExpGainChanged(long value) override;
    void onWbOnce() override;
    void onWbTempChanged(long value) override;
    void onWbTintChanged(long value) override;
    void onHueChanged(long value) override;
    void onSaturationChanged(long value) override;
    void onBrightChanged(long value) override;
    void onContrastChanged(long value) override;
    void onGammaChanged(long value) override;
    void onChromeModeChanged(int value) override;
    void onVFlipStateChanged(int value) override;
    void onHFlipStateChanged(int value) override;

signals:
    void vorlicamEvent(unsigned nEvent);

private slots:
    void onVorlicamEvent(unsigned nEvent);

private:
    void doEventExp();
    void doEventTempTint();
    void doEventImage();
    void doWbResult(int temp, int tint);
    // True when a device is open and the record is supported.
    bool canSet(int record) const;

public:
    VorlicamDeviceV2 m_device;
    HVorlicam m_handle = nullptr;
};

#endif
