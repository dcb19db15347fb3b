#include "zecam.h"

#include "zebuffer.h"
#include "zesaturate.h"

#include <QSettings>
#include <QVariant>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {
// These two names select where the settings are stored; changing either leaves earlier values
// unread.
const char kOrganization[] = "Orvana";
const char kApplication[] = "Orvana Glimmer Education Series";

// The double nearest one third; a cube-root function can differ in the last
// bit and move a truncated position by one.
const double kThird = 0.3333333333333333;

// Indexed by eCamParam, so the order must follow that enum. A null marks a record that is neither
// loaded nor saved. The spelling of a key is what finds existing values.
const char* const kParamKeys[CAM_PARAM_COUNT] = {
    nullptr,
    nullptr,
    "AutoExposureEnable",
    "AutoExposureLowLight",
    "AutoExposureTarget",
    "ExposureTime",
    "ExposureAGain",
    "AutoWhiteBalanceEnable",
    "WhiteBalanceTemp",
    "WhiteBalanceTint",
    "WhiteBalanceR",
    "WhiteBalanceG",
    "WhiteBalanceB",
    "Hue",
    "Saturation",
    "Brightness",
    "Contrast",
    nullptr, // gamma is never remembered
    "Chrome",
    "HFlip",
    "VFlip",
    "Sharpnesss",
    "Denoise",
};
}

ZeCam::ZeCam(eCamType type)
    : QObject(nullptr)
    , m_type(type)
{
}

ZeCam::~ZeCam()
{
    // The writer must be gone before the members it reads.
    stopRecord();
    freeFrameBuffer();
}

int ZeCam::openDevice()
{
    return -1;
}

void ZeCam::closeDevice()
{
    // A file is always finished when its camera goes away.
    stopRecord();
    m_width = 0;
    m_height = 0;
    freeFrameBuffer();
}

long ZeCam::frameBufferSize(int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    // Rounds each row of 24-bit pixels up to whole 32-bit words: width 5 gives (120 + 31) / 32 = 4
    // words, or 16 bytes for 15 used. The 64-bit type keeps large sizes from overflowing int.
    const qint64 stride = ((qint64(width) * 24 + 31) / 32) * 4;
    return long(stride * height);
}

bool ZeCam::allocFrameBuffer()
{
    // Releasing first means that a failure below leaves a null pointer and size 0, not a buffer of
    // the old size.
    freeFrameBuffer();
    const long size = frameBufferSize(m_width, m_height);
    if (size <= 0)
        return false;
    m_frameBuf = std::malloc(size_t(size));
    if (!m_frameBuf)
        return false;
    m_bufSize = size;
    return true;
}

void ZeCam::freeFrameBuffer()
{
    std::free(m_frameBuf);
    m_frameBuf = nullptr;
    m_bufSize = 0;
}

void ZeCam::expSliderRange(int* min, int* max)
{
    const double lo = double(m_params[CAM_PARAM_EXPTIME].min);
    const double hi = double(m_params[CAM_PARAM_EXPTIME].max);
    // This is the position whose cube gives the shortest time, scaled by 1000. For 100 to 1000000
    // µs the root is 46415, so the slider runs from 47 (46.415 + 1, truncated) to 1000.
    const double v = std::pow((lo * hi) * hi, kThird);
    // trunc(v) may exceed 32 bits for long ranges; keep it in 64.
    m_expSliderMin = truncSat<int>(double(truncSat<qint64>(v)) / 1000.0 + 1.0);
    m_expSliderMax = truncSat<int>(hi / 1000.0);
    if (min)
        *min = m_expSliderMin;
    if (max)
        *max = m_expSliderMax;
}

int ZeCam::expReal2Slider(long us)
{
    const int s = m_expSliderMax;
    // Under 1000 µs (or no exposure at all) there is no slider to map onto.
    if (s <= 0)
        return m_expSliderMin;
    const double t = us > 0 ? double(us) : 0.0;
    // Inverse of the cube in expSlider2Real. With a maximum of 1000, 200000 µs gives the cube root
    // of 0.2, about 0.5848, and so position 584.
    const double d = std::pow(t / (1000.0 * s), kThird) * s;
    int p = d >= double(s) ? s : truncSat<int>(d);
    if (p < m_expSliderMin)
        p = m_expSliderMin;
    // Applied last, so the maximum wins when a narrow range puts the minimum above it: 5500 to
    // 5900 µs gives limits 6 and 5.
    if (p > m_expSliderMax)
        p = m_expSliderMax;
    return p;
}

long ZeCam::expSlider2Real(int pos)
{
    const CamParamEntry& e = m_params[CAM_PARAM_EXPTIME];
    const int s = m_expSliderMax;
    if (s <= 0)
        return long(e.min);
    // The ends return the exact limits, which the cube would miss: in the range 100 to 1000000 µs,
    // position 47 would give 103 instead of 100.
    if (pos == m_expSliderMin)
        return long(e.min);
    if (pos == m_expSliderMax)
        return long(e.max);
    const double x = double(pos) / s;
    // Time grows with the cube of the position: 584 of 1000 gives 199176 µs. Truncation both ways
    // means a round trip can lose a little.
    qint64 r = truncSat<qint64>((((x * x) * s) * 1000.0) * x);
    if (r < e.min)
        r = e.min;
    if (r > e.max)
        r = e.max;
    return long(r);
}

// The base drives no device: every slot is empty.
void ZeCam::onAEStateChanged(int) {}
void ZeCam::onLowLightChanged(int) {}
void ZeCam::onExpTgtChanged(long) {}
void ZeCam::onExpTimeChanged(long) {}
void ZeCam::onExpGainChanged(long) {}
void ZeCam::onAWBStateChanged(int) {}
void ZeCam::onWbOnce() {}
void ZeCam::onWbTempChanged(long) {}
void ZeCam::onWbTintChanged(long) {}
void ZeCam::onWbRChanged(long) {}
void ZeCam::onWbGChanged(long) {}
void ZeCam::onWbBChanged(long) {}
void ZeCam::onHueChanged(long) {}
void ZeCam::onSaturationChanged(long) {}
void ZeCam::onBrightChanged(long) {}
void ZeCam::onContrastChanged(long) {}
void ZeCam::onGammaChanged(long) {}
void ZeCam::onChromeModeChanged(int) {}
void ZeCam::onVFlipStateChanged(int) {}
void ZeCam::onHFlipStateChanged(int) {}
void ZeCam::onSharpnessChanged(long) {}
void ZeCam::onDenoiseChanged(long) {}

QString ZeCam::paramKey(int record)
{
    if (record < 0 || record >= CAM_PARAM_COUNT || !kParamKeys[record])
        return QString();
    return QString::fromLatin1(kParamKeys[record]);
}

void ZeCam::loadParams(const QString& group)
{
    for (int i = 0; i < CAM_PARAM_COUNT; ++i) {
        if (!kParamKeys[i])
            continue;
        CamParamEntry& e = m_params[i];
        // A key that was never stored yields the record's default.
        e.value = cfgRead(group, QString::fromLatin1(kParamKeys[i]), long(e.def));
    }
}

void ZeCam::saveParams(const QString& group)
{
    for (int i = 0; i < CAM_PARAM_COUNT; ++i) {
        if (kParamKeys[i])
            cfgWrite(group, QString::fromLatin1(kParamKeys[i]), m_params[i].value);
    }
}

void ZeCam::setParams() {}

long long ZeCam::cfgRead(const QString& group, const QString& key, long def)
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kOrganization, kApplication);
    settings.beginGroup(group);
    // A stored text that is not a number converts to 0.
    const long long v = settings.value(key, QVariant(qlonglong(def))).toLongLong();
    settings.endGroup();
    return v;
}

void ZeCam::cfgWrite(const QString& group, const QString& key, long long value)
{
    // The local object writes pending changes out when it is destroyed at the end of the call.
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kOrganization, kApplication);
    settings.beginGroup(group);
    settings.setValue(key, QVariant(qlonglong(value)));
    settings.endGroup();
}
