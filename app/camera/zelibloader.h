#ifndef ZELIBLOADER_H
#define ZELIBLOADER_H

#include "kelcam.h"
#include "kelsam.h"
#include "motrel.h"

#include <QString>

#include <memory>

// Entry lists: camera-SDK suffixes (after the prefix), fixed kelsam and motrel names.
#define ZE_KELCAM_ENTRIES(X) \
    X(EnumV2) \
    X(Open) \
    X(Close) \
    X(put_eSize) \
    X(get_Size) \
    X(put_Option) \
    X(StartPullModeWithCallback) \
    X(PullImage) \
    X(put_AutoExpoEnable) \
    X(put_AutoExpoTarget) \
    X(put_ExpoTime) \
    X(get_ExpoTime) \
    X(get_ExpTimeRange) \
    X(put_ExpoAGain) \
    X(get_ExpoAGain) \
    X(get_ExpoAGainRange) \
    X(AwbOnce) \
    X(put_TempTint) \
    X(get_TempTint) \
    X(put_Hue) \
    X(put_Saturation) \
    X(put_Brightness) \
    X(put_Contrast) \
    X(put_Gamma) \
    X(put_Chrome) \
    X(put_VFlip) \
    X(put_HFlip) \
    X(HotPlug)

#define ZE_KELSAM_ENTRIES(X) \
    X(Vorlisam_set_Option) \
    X(Vorlisam_Enum) \
    X(Vorlisam_Open) \
    X(Vorlisam_Close) \
    X(Vorlisam_set_eSize) \
    X(Vorlisam_get_Size) \
    X(Vorlisam_Start_StreamPullMode) \
    X(Vorlisam_PullImage) \
    X(Vorlisam_range_Param) \
    X(Vorlisam_get_Param) \
    X(Vorlisam_set_Param) \
    X(Vorlisam_Hotplug)

#define ZE_MOTREL_ENTRIES(X) \
    X(Motrel_Init) \
    X(Encoder_Open) \
    X(Encoder_Push) \
    X(Encoder_Close)


class QLibrary;

// The process-wide table of functions bound at run time from the camera SDKs
// and the video library. An entry whose library or function is missing stays
// null; every caller tests it and behaves as if the call had failed.
class ZeLibLoader
{
public:
    static ZeLibLoader& instance();

    // Loads from the program's own folder.
    void init();
    // Loads lib<name>.so from the given folder.
    void initFrom(const QString& dir);

    // Prefix plus suffix in the shared 128-byte buffer; null when it does not fit.
    static const char* getFuncName(const char* prefix, const char* suffix);

#define ZE_DECLARE_CAM(s) PFN_Vorlicam_##s Vorlicam_##s;
#define ZE_DECLARE(n) PFN_##n n;
    ZE_KELCAM_ENTRIES(ZE_DECLARE_CAM)
    ZE_KELSAM_ENTRIES(ZE_DECLARE)
    ZE_MOTREL_ENTRIES(ZE_DECLARE)
#undef ZE_DECLARE_CAM
#undef ZE_DECLARE

private:
    ZeLibLoader();
    ~ZeLibLoader();
    ZeLibLoader(const ZeLibLoader&) = delete;
    ZeLibLoader& operator=(const ZeLibLoader&) = delete;

    // Never unloaded: SDK threads may still run code from them at exit.
    std::unique_ptr<QLibrary> m_camLib;
    std::unique_ptr<QLibrary> m_samLib;
    std::unique_ptr<QLibrary> m_motrelLib;
};

#endif
