#include "zeucam.h"

#include "zelibloader.h"

#include <QMetaObject>

#include <climits>
#include <cstring>

namespace {
const size_t kNameBytes = 64;

ZeLibLoader& sdk()
{
    return ZeLibLoader::instance();
}
}

ZeUCam::ZeUCam(const VorlicamDeviceV2& device)
    : ZeCam(CAM_TYPE_U)
    , m_device(device)
{
}

ZeUCam::~ZeUCam()
{
    // Must happen in this destructor: the base one frees only the frame and knows nothing of the
    // handle or the settings.
    closeDevice();
}

int ZeUCam::frameRateLimit(qint64 pixels)
{
    // Tested from the largest size down, so the first match decides: 4000 × 3000 is 12000000
    // pixels and gets 25, 2560 × 1922 is exactly 4920320 and gets 35, 1920 × 1080 gets 50.
    if (pixels > 15199999)
        return 15;
    if (pixels > 11999999)
        return 25;
    if (pixels >= 4920320)
        return 35;
    return 50;
}

QString ZeUCam::displayName() const
{
    // The bounded length matters when the text fills all 64 bytes and leaves no room for a
    // terminator.
    return QString::fromLatin1(m_device.displayName, int(qstrnlen(m_device.displayName, kNameBytes)));
}

QByteArray ZeUCam::deviceId() const
{
    return QByteArray(m_device.id, int(qstrnlen(m_device.id, kNameBytes)));
}

unsigned long long ZeUCam::modelFlags() const
{
    return m_device.model ? m_device.model->flags : 0;
}

int ZeUCam::openDevice()
{
    // Reopening ends the earlier session first, so its settings are saved and its handle is not
    // lost.
    closeDevice();

    ZeLibLoader& l = sdk();
    if (!l.Vorlicam_Open)
        return -1;
    // The id is handed on as a terminated string even if the record's is not.
    const QByteArray id = deviceId();
    m_handle = l.Vorlicam_Open(id.constData());
    if (!m_handle)
        return -1;

    // The size is chosen before it is read back, because the frame buffer and the rate limit are
    // computed from the answer.
    if (l.Vorlicam_put_eSize)
        l.Vorlicam_put_eSize(m_handle, 0);
    // Without get_Size these zeros stand, and allocFrameBuffer then refuses to allocate.
    m_width = 0;
    m_height = 0;
    if (l.Vorlicam_get_Size)
        l.Vorlicam_get_Size(m_handle, &m_width, &m_height);
    if (m_width < 0 || m_height < 0) {
        m_width = 0;
        m_height = 0;
    }
    // A failure does not stop the opening: doEventImage skips frames while there is no buffer, and
    // the parameters still work.
    allocFrameBuffer();

    // Widened before multiplying, so the pixel count cannot overflow int.
    const int limit = frameRateLimit(qint64(m_width) * m_height);
    if (l.Vorlicam_put_Option)
        l.Vorlicam_put_Option(m_handle, VORLICAM_OPTION_FRAMERATE, limit);

    // A missing entry counts as a failed start. The SDK keeps this object as context, so it must
    // stay alive until the handle is closed.
    const int started = l.Vorlicam_StartPullModeWithCallback
        ? l.Vorlicam_StartPullModeWithCallback(m_handle, &ZeUCam::vorlicamEventCallback, this)
        : -1;
    if (started != 0) {
        // Nothing was loaded, so nothing is saved.
        if (l.Vorlicam_Close)
            l.Vorlicam_Close(m_handle);
        // Cleared so that a later closeDevice, including the destructor's, returns at once instead
        // of closing the handle again.
        m_handle = nullptr;
        // Called by its qualified name because this class's version returns early once the handle
        // is null and would leave the frame allocated.
        ZeCam::closeDevice();
        return -1;
    }

    // Unique: a second open of the same object must not handle events twice.
    connect(this, &ZeUCam::vorlicamEvent, this, &ZeUCam::onVorlicamEvent,
            Qt::ConnectionType(Qt::AutoConnection | Qt::UniqueConnection));

    // The order matters: loadParams builds the ranges, defaults and remembered values that
    // setParams then sends.
    loadParams(displayName());
    setParams();
    return 0;
}

void ZeUCam::closeDevice()
{
    // Makes a repeated close harmless and keeps a table that was never loaded from overwriting the
    // stored settings.
    if (!m_handle)
        return;
    saveParams(displayName());
    if (sdk().Vorlicam_Close)
        sdk().Vorlicam_Close(m_handle);
    // From here on, events still queued for this object are dropped by the handle tests in
    // onVorlicamEvent and doWbResult.
    m_handle = nullptr;
    ZeCam::closeDevice();
}

void ZeUCam::vorlicamEventCallback(unsigned nEvent, void* ctx)
{
    // SDK thread: only hand the event on; the connection queues it.
    if (ctx)
        emit static_cast<ZeUCam*>(ctx)->vorlicamEvent(nEvent);
}

void ZeUCam::wbCallback(int temp, int tint, void* ctx)
{
    if (!ctx)
        return;
    ZeUCam* cam = static_cast<ZeUCam*>(ctx);
    // The numbers are captured by value because the lambda runs later, on the camera's thread.
    // With the camera as context, Qt discards the call if the object is destroyed first.
    QMetaObject::invokeMethod(cam, [cam, temp, tint]() { cam->doWbResult(temp, tint); },
                              Qt::QueuedConnection);
}

void ZeUCam::doWbResult(int temp, int tint)
{
    // A result that arrives after the camera was closed belongs to no device.
    if (!m_handle)
        return;
    // Stored as well as emitted, because a later change of temperature or tint sends the other
    // half from the table.
    m_params[CAM_PARAM_WBTEMP].value = temp;
    m_params[CAM_PARAM_WBTINT].value = tint;
    emit eventWbTemp(temp);
    emit eventWbTint(tint);
}

void ZeUCam::onVorlicamEvent(unsigned nEvent)
{
    // A queued event can be delivered after the device was closed.
    if (!m_handle)
        return;
    switch (nEvent) {
    case VORLICAM_EVENT_EXPOSURE:
        doEventExp();
        break;
    case VORLICAM_EVENT_TEMPTINT:
        doEventTempTint();
        break;
    case VORLICAM_EVENT_IMAGE:
        doEventImage();
        break;
    default:
        break;
    }
}

void ZeUCam::doEventExp()
{
    // With auto exposure off, time and gain are the user's own settings, and a reading must not
    // replace them.
    if (m_params[CAM_PARAM_AE].value == 0)
        return;
    ZeLibLoader& l = sdk();
    // Only records the camera offers take readings.
    if (m_params[CAM_PARAM_EXPTIME].supported) {
        // Stays 0, and is reported as 0, when the getter is missing.
        unsigned time = 0;
        if (l.Vorlicam_get_ExpoTime)
            l.Vorlicam_get_ExpoTime(m_handle, &time);
        m_params[CAM_PARAM_EXPTIME].value = time;
        emit eventExpTime(long(time));
    }
    if (m_params[CAM_PARAM_EXPGAIN].supported) {
        unsigned short gain = 0;
        if (l.Vorlicam_get_ExpoAGain)
            l.Vorlicam_get_ExpoAGain(m_handle, &gain);
        m_params[CAM_PARAM_EXPGAIN].value = gain;
        emit eventExpGain(long(gain));
    }
}

void ZeUCam::doEventTempTint()
{
    // The same numbers as the defaults in loadParams; they are reported when the getter is
    // missing.
    int temp = 6503;
    int tint = 1000;
    if (sdk().Vorlicam_get_TempTint)
        sdk().Vorlicam_get_TempTint(m_handle, &temp, &tint);
    m_params[CAM_PARAM_WBTEMP].value = temp;
    m_params[CAM_PARAM_WBTINT].value = tint;
    emit eventWbTemp(temp);
    emit eventWbTint(tint);
}

void ZeUCam::doEventImage()
{
    if (!m_frameBuf || !sdk().Vorlicam_PullImage)
        return;
    int w = 0;
    int h = 0;
    if (sdk().Vorlicam_PullImage(m_handle, m_frameBuf, 24, &w, &h) != 0)
        return;
    // The buffer was sized for the opened size; anything else is not ours to show.
    if (w != m_width || h != m_height)
        return;
    if (m_recording)
        doEventRecord(m_frameBuf);
    emit eventImage(m_frameBuf, w, h);
}

void ZeUCam::loadParams(const QString& group)
{
    // The ranges below are asked from the device, so there is nothing to load without one.
    if (!m_handle)
        return;

    struct Fixed {
        bool supported;
        qint64 min, max, def;
    };
    // Rows follow the order of eCamParam; a record added there needs its row at the same position
    // here.
    static const Fixed kFixed[CAM_PARAM_COUNT] = {
        {true, 0, 1, 0},            // reserved
        {false, 0, 0, 0},           // reserved
        {true, 0, 1, 1},            // auto exposure
        {false, 0, 1, 1},           // low light
        {true, 16, 220, 120},       // auto-exposure target
        {false, 0, 0, 0},           // exposure time: from the camera
        {false, 0, 0, 0},           // gain: from the camera
        {false, 0, 1, 0},           // auto white balance
        {true, 2000, 15000, 6503},  // colour temperature
        {true, 200, 2500, 1000},    // tint
        {false, -127, 127, 0},      // red
        {false, -127, 127, 0},      // green
        {false, -127, 127, 0},      // blue
        {true, -180, 180, 0},       // hue
        {true, 0, 255, 128},        // saturation
        {true, -64, 64, 0},         // brightness
        {true, -100, 100, 0},       // contrast
        {true, 20, 180, 100},       // gamma
        {true, 0, 1, 0},            // colour mode
        {true, 0, 1, 0},            // horizontal flip
        {true, 0, 1, 0},            // vertical flip
        {false, 0, INT_MAX, 0},     // sharpness
        {false, 0, INT_MAX, 0},     // noise reduction
    };
    // Resets every record, so nothing from an earlier session survives in a range or a supported
    // flag.
    for (int i = 0; i < CAM_PARAM_COUNT; ++i) {
        CamParamEntry& e = m_params[i];
        e.supported = kFixed[i].supported;
        e.min = kFixed[i].min;
        e.max = kFixed[i].max;
        e.def = kFixed[i].def;
        e.value = 0;
    }

    ZeLibLoader& l = sdk();
    {
        unsigned mn = 0, mx = 0, df = 0;
        // Zero means success. Otherwise the fixed row stands, and exposure time remains
        // unsupported with an empty range.
        if (l.Vorlicam_get_ExpTimeRange && l.Vorlicam_get_ExpTimeRange(m_handle, &mn, &mx, &df) == 0) {
            CamParamEntry& e = m_params[CAM_PARAM_EXPTIME];
            e.supported = true;
            e.min = mn;
            e.max = mx;
            e.def = df;
        }
    }
    {
        unsigned short mn = 0, mx = 0, df = 0;
        if (l.Vorlicam_get_ExpoAGainRange && l.Vorlicam_get_ExpoAGainRange(m_handle, &mn, &mx, &df) == 0) {
            CamParamEntry& e = m_params[CAM_PARAM_EXPGAIN];
            e.supported = true;
            e.min = mn;
            e.max = mx;
            e.def = df;
        }
    }
    // Only the supported flag is lowered, which stops setParams and the slots from sending these
    // records. Their values are still loaded and saved with the others.
    if (modelFlags() & VORLICAM_FLAG_MONO) {
        for (int r : {CAM_PARAM_WBTEMP, CAM_PARAM_WBTINT, CAM_PARAM_HUE, CAM_PARAM_SATURATION,
                      CAM_PARAM_BRIGHTNESS, CAM_PARAM_CHROME})
            m_params[r].supported = false;
    }

    // Comes last because the base falls back on the defaults, and those of time and gain may just
    // have come from the camera.
    ZeCam::loadParams(group);
}

void ZeUCam::setParams()
{
    if (!m_handle)
        return;
    ZeLibLoader& l = sdk();
    const CamParams& p = m_params;
    // For the settings that share the plain int signature; a missing function or an unsupported
    // record is skipped.
    auto putInt = [this, &p](PFN_Vorlicam_put_Int fn, int record) {
        if (fn && p[record].supported)
            fn(m_handle, int(p[record].value));
    };

    if (l.Vorlicam_put_AutoExpoEnable && p[CAM_PARAM_AE].supported)
        l.Vorlicam_put_AutoExpoEnable(m_handle, int(p[CAM_PARAM_AE].value));
    // Any nonzero value counts as on. Then only the target is sent; otherwise the manual time and
    // gain are. The values left out stay in the table.
    if (p[CAM_PARAM_AE].value != 0) {
        if (l.Vorlicam_put_AutoExpoTarget && p[CAM_PARAM_EXPTARGET].supported)
            l.Vorlicam_put_AutoExpoTarget(m_handle, static_cast<unsigned short>(p[CAM_PARAM_EXPTARGET].value));
    } else {
        if (l.Vorlicam_put_ExpoTime && p[CAM_PARAM_EXPTIME].supported)
            l.Vorlicam_put_ExpoTime(m_handle, static_cast<unsigned>(p[CAM_PARAM_EXPTIME].value));
        if (l.Vorlicam_put_ExpoAGain && p[CAM_PARAM_EXPGAIN].supported)
            l.Vorlicam_put_ExpoAGain(m_handle, static_cast<unsigned short>(p[CAM_PARAM_EXPGAIN].value));
    }
    // Both travel in one call, so the pair is sent only when both records are supported.
    if (l.Vorlicam_put_TempTint && p[CAM_PARAM_WBTEMP].supported && p[CAM_PARAM_WBTINT].supported)
        l.Vorlicam_put_TempTint(m_handle, int(p[CAM_PARAM_WBTEMP].value), int(p[CAM_PARAM_WBTINT].value));
    putInt(l.Vorlicam_put_Hue, CAM_PARAM_HUE);
    putInt(l.Vorlicam_put_Saturation, CAM_PARAM_SATURATION);
    putInt(l.Vorlicam_put_Brightness, CAM_PARAM_BRIGHTNESS);
    putInt(l.Vorlicam_put_Contrast, CAM_PARAM_CONTRAST);
    putInt(l.Vorlicam_put_Chrome, CAM_PARAM_CHROME);
    putInt(l.Vorlicam_put_VFlip, CAM_PARAM_VFLIP);
    putInt(l.Vorlicam_put_HFlip, CAM_PARAM_HFLIP);
    // Gamma is never sent.
}

bool ZeUCam::canSet(int record) const
{
    // The record indexes the table without a range test, so callers must pass a number below
    // CAM_PARAM_COUNT.
    return m_handle && m_params[record].supported;
}

void ZeUCam::onAEStateChanged(int value)
{
    if (!canSet(CAM_PARAM_AE))
        return;
    // The table is updated even when the SDK function is missing, so the choice is still saved on
    // close.
    m_params[CAM_PARAM_AE].value = value;
    if (sdk().Vorlicam_put_AutoExpoEnable)
        sdk().Vorlicam_put_AutoExpoEnable(m_handle, value);
}

void ZeUCam::onExpTgtChanged(long value)
{
    if (!canSet(CAM_PARAM_EXPTARGET))
        return;
    m_params[CAM_PARAM_EXPTARGET].value = value;
    if (sdk().Vorlicam_put_AutoExpoTarget)
        sdk().Vorlicam_put_AutoExpoTarget(m_handle, static_cast<unsigned short>(value));
}

void ZeUCam::onExpTimeChanged(long value)
{
    if (!canSet(CAM_PARAM_EXPTIME))
        return;
    m_params[CAM_PARAM_EXPTIME].value = value;
    if (sdk().Vorlicam_put_ExpoTime)
        sdk().Vorlicam_put_ExpoTime(m_handle, static_cast<unsigned>(value));
}

void ZeUCam::onExpGainChanged(long value)
{
    if (!canSet(CAM_PARAM_EXPGAIN))
        return;
    m_params[CAM_PARAM_EXPGAIN].value = value;
    if (sdk().Vorlicam_put_ExpoAGain)
        sdk().Vorlicam_put_ExpoAGain(m_handle, static_cast<unsigned short>(value));
}

void ZeUCam::onWbOnce()
{
    // Returns without a result; the pair arrives later through wbCallback and doWbResult.
    if (m_handle && sdk().Vorlicam_AwbOnce)
        sdk().Vorlicam_AwbOnce(m_handle, &ZeUCam::wbCallback, this);
}

void ZeUCam::onWbTempChanged(long value)
{
    if (!canSet(CAM_PARAM_WBTEMP))
        return;
    m_params[CAM_PARAM_WBTEMP].value = value;
    // The SDK takes temperature and tint together, so the unchanged tint comes from the table.
    if (sdk().Vorlicam_put_TempTint)
        sdk().Vorlicam_put_TempTint(m_handle, int(value), int(m_params[CAM_PARAM_WBTINT].value));
}

void ZeUCam::onWbTintChanged(long value)
{
    if (!canSet(CAM_PARAM_WBTINT))
        return;
    m_params[CAM_PARAM_WBTINT].value = value;
    if (sdk().Vorlicam_put_TempTint)
        sdk().Vorlicam_put_TempTint(m_handle, int(m_params[CAM_PARAM_WBTEMP].value), int(value));
}

namespace {
// Common path of the plain int settings: the same test as canSet, then the table, then the device.
// It is a free function and relies on m_handle and m_params being public.
void putIntSlot(ZeUCam* cam, PFN_Vorlicam_put_Int fn, int record, long value)
{
    if (!cam->m_handle || !cam->m_params[record].supported)
        return;
    cam->m_params[record].value = value;
    if (fn)
        fn(cam->m_handle, int(value));
}
}

void ZeUCam::onHueChanged(long value)
{
    putIntSlot(this, sdk().Vorlicam_put_Hue, CAM_PARAM_HUE, value);
}

void ZeUCam::onSaturationChanged(long value)
{
    putIntSlot(this, sdk().Vorlicam_put_Saturation, CAM_PARAM_SATURATION, value);
}

void ZeUCam::onBrightChanged(long value)
{
    putIntSlot(this, sdk().Vorlicam_put_Brightness, CAM_PARAM_BRIGHTNESS, value);
}

void ZeUCam::onContrastChanged(long value)
{
    putIntSlot(this, sdk().Vorlicam_put_Contrast, CAM_PARAM_CONTRAST, value);
}

void ZeUCam::onGammaChanged(long value)
{
    // Gamma reaches the camera only through this slot, since setParams leaves it out and it has no
    // settings key.
    putIntSlot(this, sdk().Vorlicam_put_Gamma, CAM_PARAM_GAMMA, value);
}

void ZeUCam::onChromeModeChanged(int value)
{
    putIntSlot(this, sdk().Vorlicam_put_Chrome, CAM_PARAM_CHROME, value);
}

void ZeUCam::onVFlipStateChanged(int value)
{
    putIntSlot(this, sdk().Vorlicam_put_VFlip, CAM_PARAM_VFLIP, value);
}

void ZeUCam::onHFlipStateChanged(int value)
{
    putIntSlot(this, sdk().Vorlicam_put_HFlip, CAM_PARAM_HFLIP, value);
}
