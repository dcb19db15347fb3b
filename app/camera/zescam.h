#ifndef ZESCAM_H
#define ZESCAM_H

#include "zecam.h"

#include "kelsam.h"

// A device of the second SDK: every value is a numeric parameter, changes are
// reported as events.
class ZeSCam : public ZeCam
{
    Q_OBJECT
public:
    explicit ZeSCam(const VorlisamDevice& device);
    // Closes a device that is still open, so no SDK callback outlives us.
    ~ZeSCam() override;

    int openDevice() override;
    void closeDevice() override;

    // Cube-root, logarithmic or linear, by the device's flags.
    void expSliderRange(int* min, int* max) override;
    int expReal2Slider(long us) override;
    long expSlider2Real(int pos) override;

    void loadParams(const QString& group) override;
    void setParams() override;

    // Display name (settings group) and id, read within their 64 bytes.
    QString displayName() const;
    QByteArray deviceId() const;

    enum eExpMapping { EXP_MAP_CUBEROOT, EXP_MAP_LOG, EXP_MAP_LINEAR };
    eExpMapping expMapping() const;

    static void vorlisamEventCallback(unsigned nEvent, unsigned type, long value, void* ctx);

public slots:
    void onAEStateChanged(int value) override;
    void onLowLightChanged(int value) override;
    void onExpTgtChanged(long value) override;
    void onExpTimeChanged(long value) override;
    void onExpGainChanged(long value) override;
    void onAWBStateChanged(int value) override;
    void onWbTempChanged(long value) override;
    void onWbRChanged(long value) override;
    void onWbGChanged(long value) override;
    void onWbBChanged(long value) override;
    void onHueChanged(long value) override;
    void onSaturationChanged(long value) override;
    void onBrightChanged(long value) override;
    void onContrastChanged(long value) override;
    void onGammaChanged(long value) override;
    void onChromeModeChanged(int value) override;
    void onVFlipStateChanged(int value) override;
    void onHFlipStateChanged(int value) override;
    void onSharpnessChanged(long value) override;
    void onDenoiseChanged(long value) override;

signals:
    void vorlisamEvent(unsigned nEvent, unsigned type, long value);

private slots:
    void onVorlisamEvent(unsigned nEvent, unsigned type, long value);

private:
    void doEventImage();
    void doEventParam(unsigned type, long value);
    // Stores the value and sends it, when a device is open and the record is supported.
    void setParam(int record, unsigned id, long value);
    // Sends the stored value, when the record is supported.
    void sendParam(int record, unsigned id);
    // Exponent of the logarithmic mapping.
    static qint64 logStep(qint64 us);

public:
    VorlisamDevice m_device;
    HVorlisam m_handle = nullptr;
};

#endif // ZESCAM_H
