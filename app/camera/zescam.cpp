#include "zescam.h"

#include "zelibloader.h"
#include "zesaturate.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

namespace {
const size_t kNameBytes = 64;

ZeLibLoader& sdk()
{
    return ZeLibLoader::instance();
}

int clampInt(qint64 v)
{
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return int(v);
}

// Slider minimum of the logarithmic and the linear mapping.
const int kSliderMin = 1;

// The parameter table before probing: supported, min, max, def.
struct Fixed {
    bool supported;
    qint64 min, max, def;
};
const Fixed kFixed[CAM_PARAM_COUNT] = {
    {true, 0, 1, 0},        // reserved
    {false, 0, 0, 0},       // reserved
    {false, 0, 1, 1},       // auto exposure
    {false, 1, 2, 1},       // low light
    {false, 0, INT_MAX, 0}, // auto-exposure target
    {false, 0, 0, 0},       // exposure time
    {false, 0, 0, 0},       // gain
    {false, 0, 1, 0},       // auto white balance
    {false, 0, 100, 0},     // colour temperature
    {false, 0, INT_MAX, 0}, // tint
    {false, 0, INT_MAX, 0}, // red
    {false, 0, INT_MAX, 0}, // green
    {false, 0, INT_MAX, 0}, // blue
    {false, 0, INT_MAX, 0}, // hue
    {false, 0, INT_MAX, 0}, // saturation
    {false, 0, INT_MAX, 0}, // brightness
    {false, 0, INT_MAX, 0}, // contrast
    {false, 0, INT_MAX, 0}, // gamma
    {false, 0, 1, 0},       // colour mode
    {true, 0, 1, 0},        // horizontal flip
    {true, 0, 1, 0},        // vertical flip
    {false, 0, INT_MAX, 0}, // sharpness
    {false, 0, INT_MAX, 0}, // noise reduction
};

struct Probe {
    unsigned id;
    int record;
};
// Probed with get_Param: supported when it answers.
const Probe kGetProbes[] = {
    {VORLISAM_PARAM_AE, CAM_PARAM_AE},
    {VORLISAM_PARAM_LOWLIGHT, CAM_PARAM_LOWLIGHT},
    {VORLISAM_PARAM_AWB, CAM_PARAM_AWB},
    {VORLISAM_PARAM_CHROME, CAM_PARAM_CHROME},
};
// Probed with range_Param: supported with the device's range and default.
const Probe kRangeProbes[] = {
    {VORLISAM_PARAM_AE_TARGET, CAM_PARAM_EXPTARGET},
    {VORLISAM_PARAM_EXPOTIME, CAM_PARAM_EXPTIME},
    {VORLISAM_PARAM_GAIN, CAM_PARAM_EXPGAIN},
    {VORLISAM_PARAM_TEMPERATURE, CAM_PARAM_WBTEMP},
    {VORLISAM_PARAM_RED, CAM_PARAM_WBR},
    {VORLISAM_PARAM_GREEN, CAM_PARAM_WBG},
    {VORLISAM_PARAM_BLUE, CAM_PARAM_WBB},
    {VORLISAM_PARAM_HUE, CAM_PARAM_HUE},
    {VORLISAM_PARAM_SATURATION, CAM_PARAM_SATURATION},
    {VORLISAM_PARAM_BRIGHTNESS, CAM_PARAM_BRIGHTNESS},
    {VORLISAM_PARAM_CONTRAST, CAM_PARAM_CONTRAST},
    {VORLISAM_PARAM_SHARPNESS, CAM_PARAM_SHARPNESS},
    {VORLISAM_PARAM_DENOISE, CAM_PARAM_DENOISE},
};
}

ZeSCam::ZeSCam(const VorlisamDevice& device)
    : ZeCam(CAM_TYPE_S)
    , m_device(device)
{
}

ZeSCam::~ZeSCam()
{
    closeDevice();
}

QString ZeSCam::displayName() const
{
    return QString::fromLatin1(m_device.name, int(qstrnlen(m_device.name, kNameBytes)));
}

QByteArray ZeSCam::deviceId() const
{
    return QByteArray(m_device.id, int(qstrnlen(m_device.id, kNameBytes)));
}

int ZeSCam::openDevice()
{
    closeDevice();

    ZeLibLoader& l = sdk();
    if (!l.Vorlisam_Open)
        return -1;
    // The id is handed on as a terminated string even if the record's is not.
    const QByteArray id = deviceId();
    m_handle = l.Vorlisam_Open(id.constData());
    if (!m_handle)
        return -1;

    if (l.Vorlisam_set_eSize)
        l.Vorlisam_set_eSize(m_handle, 0);
    m_width = 0;
    m_height = 0;
    if (l.Vorlisam_get_Size)
        l.Vorlisam_get_Size(m_handle, &m_width, &m_height);
    if (m_width < 0 || m_height < 0) {
        m_width = 0;
        m_height = 0;
    }
    allocFrameBuffer();

    const int started = l.Vorlisam_Start_StreamPullMode
        ? l.Vorlisam_Start_StreamPullMode(m_handle, &ZeSCam::vorlisamEventCallback, this)
        : -1;
    if (started != 0) {
        // Nothing was loaded, so nothing is saved.
        if (l.Vorlisam_Close)
            l.Vorlisam_Close(m_handle);
        m_handle = nullptr;
        ZeCam::closeDevice();
        return -1;
    }

    // Unique: a second open of the same object must not handle events twice.
    connect(this, &ZeSCam::vorlisamEvent, this, &ZeSCam::onVorlisamEvent,
            Qt::ConnectionType(Qt::AutoConnection | Qt::UniqueConnection));

    loadParams(displayName());
    setParams();
    return 0;
}

void ZeSCam::closeDevice()
{
    if (!m_handle)
        return;
    saveParams(displayName());
    if (sdk().Vorlisam_Close)
        sdk().Vorlisam_Close(m_handle);
    m_handle = nullptr;
    ZeCam::closeDevice();
}

void ZeSCam::vorlisamEventCallback(unsigned nEvent, unsigned type, long value, void* ctx)
{
    // SDK thread: only hand the event on; the connection queues it.
    if (ctx)
        emit static_cast<ZeSCam*>(ctx)->vorlisamEvent(nEvent, type, value);
}

void ZeSCam::onVorlisamEvent(unsigned nEvent, unsigned type, long value)
{
    if (!m_handle)
        return;
    if (nEvent == VORLISAM_EVENT_IMAGE)
        doEventImage();
    else if (nEvent == VORLISAM_EVENT_PARAM)
        doEventParam(type, value);
}

void ZeSCam::doEventImage()
{
    if (!m_frameBuf || !sdk().Vorlisam_PullImage)
        return;
    int w = 0;
    int h = 0;
    if (sdk().Vorlisam_PullImage(m_handle, m_frameBuf, &w, &h) != 0)
        return;
    // The buffer was sized for the opened size; anything else is not ours to show.
    if (w != m_width || h != m_height)
        return;
    if (m_recording)
        doEventRecord(m_frameBuf);
    emit eventImage(m_frameBuf, w, h);
}

void ZeSCam::doEventParam(unsigned type, long value)
{
    int record = -1;
    void (ZeCam::*signal)(long) = nullptr;
    switch (type) {
    case VORLISAM_PARAM_EXPOTIME:
        record = CAM_PARAM_EXPTIME;
        signal = &ZeCam::eventExpTime;
        break;
    case VORLISAM_PARAM_GAIN:
        record = CAM_PARAM_EXPGAIN;
        signal = &ZeCam::eventExpGain;
        break;
    case VORLISAM_PARAM_TEMPERATURE:
        record = CAM_PARAM_WBTEMP;
        signal = &ZeCam::eventWbTemp;
        break;
    case VORLISAM_PARAM_RED:
        record = CAM_PARAM_WBR;
        signal = &ZeCam::eventWbR;
        break;
    case VORLISAM_PARAM_GREEN:
        record = CAM_PARAM_WBG;
        signal = &ZeCam::eventWbG;
        break;
    case VORLISAM_PARAM_BLUE:
        record = CAM_PARAM_WBB;
        signal = &ZeCam::eventWbB;
        break;
    default:
        return;
    }
    if (!m_params[record].supported)
        return;
    m_params[record].value = value;
    emit(this->*signal)(value);
}

void ZeSCam::loadParams(const QString& group)
{
    if (!m_handle)
        return;
    for (int i = 0; i < CAM_PARAM_COUNT; ++i) {
        CamParamEntry& e = m_params[i];
        e.supported = kFixed[i].supported;
        e.min = kFixed[i].min;
        e.max = kFixed[i].max;
        e.def = kFixed[i].def;
        e.value = 0;
    }
    ZeLibLoader& l = sdk();
    for (const Probe& p : kGetProbes) {
        long v = 0;
        if (l.Vorlisam_get_Param && l.Vorlisam_get_Param(m_handle, p.id, &v) == 0)
            m_params[p.record].supported = true;
    }
    for (const Probe& p : kRangeProbes) {
        long mn = 0, mx = 0, df = 0;
        if (l.Vorlisam_range_Param && l.Vorlisam_range_Param(m_handle, p.id, &mn, &mx, &df) == 0) {
            CamParamEntry& e = m_params[p.record];
            e.supported = true;
            e.min = mn;
            e.max = mx;
            e.def = df;
        }
    }
    ZeCam::loadParams(group);
}

void ZeSCam::sendParam(int record, unsigned id)
{
    if (m_params[record].supported && sdk().Vorlisam_set_Param)
        sdk().Vorlisam_set_Param(m_handle, id, long(m_params[record].value));
}

void ZeSCam::setParams()
{
    if (!m_handle)
        return;
    sendParam(CAM_PARAM_AE, VORLISAM_PARAM_AE);
    if (m_params[CAM_PARAM_AE].value != 0) {
        sendParam(CAM_PARAM_LOWLIGHT, VORLISAM_PARAM_LOWLIGHT);
        sendParam(CAM_PARAM_EXPTARGET, VORLISAM_PARAM_AE_TARGET);
    } else {
        sendParam(CAM_PARAM_EXPTIME, VORLISAM_PARAM_EXPOTIME);
        sendParam(CAM_PARAM_EXPGAIN, VORLISAM_PARAM_GAIN);
    }
    sendParam(CAM_PARAM_AWB, VORLISAM_PARAM_AWB);
    if (m_params[CAM_PARAM_AWB].value == 0)
        sendParam(CAM_PARAM_WBTEMP, VORLISAM_PARAM_TEMPERATURE);
    sendParam(CAM_PARAM_HUE, VORLISAM_PARAM_HUE);
    sendParam(CAM_PARAM_SATURATION, VORLISAM_PARAM_SATURATION);
    sendParam(CAM_PARAM_BRIGHTNESS, VORLISAM_PARAM_BRIGHTNESS);
    sendParam(CAM_PARAM_CONTRAST, VORLISAM_PARAM_CONTRAST);
    sendParam(CAM_PARAM_CHROME, VORLISAM_PARAM_CHROME);
    sendParam(CAM_PARAM_VFLIP, VORLISAM_PARAM_VFLIP);
    sendParam(CAM_PARAM_HFLIP, VORLISAM_PARAM_HFLIP);
    sendParam(CAM_PARAM_SHARPNESS, VORLISAM_PARAM_SHARPNESS);
    sendParam(CAM_PARAM_DENOISE, VORLISAM_PARAM_DENOISE);
    // Red, green and blue gains and gamma are not sent.
}

ZeSCam::eExpMapping ZeSCam::expMapping() const
{
    if (m_device.flags & VORLISAM_FLAG_CUBEROOT)
        return EXP_MAP_CUBEROOT;
    if (m_device.flags & VORLISAM_FLAG_AWB)
        return EXP_MAP_LOG;
    return EXP_MAP_LINEAR;
}

qint64 ZeSCam::logStep(qint64 us)
{
    // A minimum of 0 would take the logarithm of 0; no exposure is shorter than 1 µs.
    const double t = us < 1 ? 1.0 : double(us);
    return truncSat<qint64>(std::log(t * 8.188 / 1000.0) / 0.6931471805599453);
}

void ZeSCam::expSliderRange(int* min, int* max)
{
    const CamParamEntry& e = m_params[CAM_PARAM_EXPTIME];
    switch (expMapping()) {
    case EXP_MAP_CUBEROOT:
        ZeCam::expSliderRange(min, max);
        return;
    case EXP_MAP_LOG:
        m_expSliderMin = kSliderMin;
        m_expSliderMax = clampInt(logStep(e.max) - logStep(e.min) + 1);
        break;
    case EXP_MAP_LINEAR:
        m_expSliderMin = kSliderMin;
        m_expSliderMax = clampInt(e.max - e.min + 1);
        break;
    }
    if (min)
        *min = m_expSliderMin;
    if (max)
        *max = m_expSliderMax;
}

int ZeSCam::expReal2Slider(long us)
{
    const CamParamEntry& e = m_params[CAM_PARAM_EXPTIME];
    switch (expMapping()) {
    case EXP_MAP_CUBEROOT:
        return ZeCam::expReal2Slider(us);
    case EXP_MAP_LOG:
        return clampInt(logStep(us) - logStep(e.min) + kSliderMin);
    case EXP_MAP_LINEAR:
    default:
        return clampInt(qint64(us) - e.min + kSliderMin);
    }
}

long ZeSCam::expSlider2Real(int pos)
{
    const CamParamEntry& e = m_params[CAM_PARAM_EXPTIME];
    switch (expMapping()) {
    case EXP_MAP_CUBEROOT:
        return ZeCam::expSlider2Real(pos);
    case EXP_MAP_LOG: {
        const int exponent = clampInt(logStep(e.min) + qint64(pos) - kSliderMin);
        return long(truncSat<qint64>(std::ldexp(1.0, exponent) * 1000.0 / 8.188));
    }
    case EXP_MAP_LINEAR:
    default:
        return long(e.min + (qint64(pos) - kSliderMin));
    }
}

void ZeSCam::setParam(int record, unsigned id, long value)
{
    if (!m_handle || !m_params[record].supported)
        return;
    m_params[record].value = value;
    if (sdk().Vorlisam_set_Param)
        sdk().Vorlisam_set_Param(m_handle, id, value);
}

void ZeSCam::onAEStateChanged(int value) { setParam(CAM_PARAM_AE, VORLISAM_PARAM_AE, value); }
void ZeSCam::onLowLightChanged(int value) { setParam(CAM_PARAM_LOWLIGHT, VORLISAM_PARAM_LOWLIGHT, value); }
void ZeSCam::onExpTgtChanged(long value) { setParam(CAM_PARAM_EXPTARGET, VORLISAM_PARAM_AE_TARGET, value); }
void ZeSCam::onExpTimeChanged(long value) { setParam(CAM_PARAM_EXPTIME, VORLISAM_PARAM_EXPOTIME, value); }
void ZeSCam::onExpGainChanged(long value) { setParam(CAM_PARAM_EXPGAIN, VORLISAM_PARAM_GAIN, value); }
void ZeSCam::onAWBStateChanged(int value) { setParam(CAM_PARAM_AWB, VORLISAM_PARAM_AWB, value); }
void ZeSCam::onWbTempChanged(long value) { setParam(CAM_PARAM_WBTEMP, VORLISAM_PARAM_TEMPERATURE, value); }
void ZeSCam::onWbRChanged(long value) { setParam(CAM_PARAM_WBR, VORLISAM_PARAM_RED, value); }
void ZeSCam::onWbGChanged(long value) { setParam(CAM_PARAM_WBG, VORLISAM_PARAM_GREEN, value); }
void ZeSCam::onWbBChanged(long value) { setParam(CAM_PARAM_WBB, VORLISAM_PARAM_BLUE, value); }
void ZeSCam::onHueChanged(long value) { setParam(CAM_PARAM_HUE, VORLISAM_PARAM_HUE, value); }
void ZeSCam::onSaturationChanged(long value) { setParam(CAM_PARAM_SATURATION, VORLISAM_PARAM_SATURATION, value); }
void ZeSCam::onBrightChanged(long value) { setParam(CAM_PARAM_BRIGHTNESS, VORLISAM_PARAM_BRIGHTNESS, value); }
void ZeSCam::onContrastChanged(long value) { setParam(CAM_PARAM_CONTRAST, VORLISAM_PARAM_CONTRAST, value); }
void ZeSCam::onGammaChanged(long value) { setParam(CAM_PARAM_GAMMA, VORLISAM_PARAM_GAMMA, value); }
void ZeSCam::onChromeModeChanged(int value) { setParam(CAM_PARAM_CHROME, VORLISAM_PARAM_CHROME, value); }
void ZeSCam::onVFlipStateChanged(int value) { setParam(CAM_PARAM_VFLIP, VORLISAM_PARAM_VFLIP, value); }
void ZeSCam::onHFlipStateChanged(int value) { setParam(CAM_PARAM_HFLIP, VORLISAM_PARAM_HFLIP, value); }
void ZeSCam::onSharpnessChanged(long value) { setParam(CAM_PARAM_SHARPNESS, VORLISAM_PARAM_SHARPNESS, value); }
void ZeSCam::onDenoiseChanged(long value) { setParam(CAM_PARAM_DENOISE, VORLISAM_PARAM_DENOISE, value); }
