// Stand-in for the camera SDK: simulated USB microscope cameras.
#include "kelcam.h"
#include "kelsim.h"

#include "params.h"
#include "simcore.h"

#include <algorithm>
#include <cstring>
#include <string>

using namespace kelsim;

namespace {

// The one Library behind the exports below, so devices, open handles and the hotplug registration
// are state shared by all callers. As a function-local static it is built on the first call, and
// C++ makes other threads wait until that construction is done.
Library& lib()
{
    // Library keeps callbacks as plain void pointers, and these three lambdas turn them back into
    // their real types. They are matched by position: event, temperature/tint, hotplug. The event
    // lambda ignores the handle, the parameter id and the value, because this API's event callback
    // takes just the event number and ctx.
    static Library l(Sdk::Cam, Library::Delivery{
        [](Handle&, void* cb, void* ctx, unsigned ev, unsigned, long) {
            reinterpret_cast<PVORLICAM_EVENT_CALLBACK>(cb)(ev, ctx);
        },
        [](void* cb, void* ctx, int temp, int tint) {
            // The order changes here: ctx comes in second but is handed to the callback last.
            reinterpret_cast<PVORLICAM_TEMPTINT_CALLBACK>(cb)(temp, tint, ctx);
        },
        [](void* cb, void* ctx) { reinterpret_cast<PVORLICAM_HOTPLUG>(cb)(ctx); }});
    return l;
}

// Model records live as long as the library: the program keeps enumerated
// records across enumerations.
const VorlicamModelV2* modelOf(const Profile* p)
{
    // Static storage keeps the returned addresses valid after a caller's device list is gone. The
    // size is fixed, so a profile at index 32 or above gets no record.
    static VorlicamModelV2 models[32];
    // Filling the table inside a static initialiser makes it run once, before the first lookup,
    // even if two threads arrive together. The records are not refreshed on later calls.
    static bool init = [] {
        const auto& all = profiles(Sdk::Cam);
        for (size_t i = 0; i < all.size() && i < 32; ++i) {
            models[i].name = all[i].model;
            models[i].flags = all[i].camFlags;
            models[i].maxSizes = static_cast<unsigned>(all[i].sizes.size());
            models[i].reserved = 0;
        }
        return true;
    }();
    (void)init;
    // The match is by address, not by content, so p must point into the list that profiles()
    // returns. A copied Profile, or null, ends in the nullptr below.
    const auto& all = profiles(Sdk::Cam);
    for (size_t i = 0; i < all.size() && i < 32; ++i)
        if (&all[i] == p)
            return &models[i];
    return nullptr;
}

std::string H(HVorlicam h) { return lib().handleName(h); }
std::string N(long v) { return std::to_string(v); }

// Writes the log line and passes the result through unchanged. Callers run the operation as an
// argument of this call, so it has finished before the line is logged, for example "...,10) -> 0"
// for an accepted value.
int ret(const std::string& call, int r)
{
    lib().log(call + " -> " + std::to_string(r));
    return r;
}

// A plain setter of one parameter.
int putParam(const char* fn, HVorlicam h, int id, long v, bool needsColour)
{
    // Built from the raw argument, so the log shows what the caller asked for and not the clamped
    // value that is stored.
    const std::string call = std::string(fn) + "(" + H(h) + "," + N(v) + ")";
    int r = lib().withHandle(h, [&](Handle& d) {
        // A colour setting on a mono camera is refused before anything is stored, so neither the
        // value nor paramVersion changes.
        if (needsColour && d.profile->mono)
            return -1;
        // Passing the value through clampParam instead of rejecting it means an out-of-range v
        // still returns 0.
        d.p[id] = clampParam(*d.profile, id, v);
        // Raised after the store, and also when the new value equals the old one.
        ++d.paramVersion;
        return 0;
    });
    return ret(call, r);
}

} // namespace

extern "C" {

// Gives the common start of the API names, so "Vorlicam" plus "_Open" names Vorlicam_Open. The
// test controls use another prefix. The text is a string literal, which the caller must not free.
KELCAM_API const char* DllPrefix(void)
{
    return "Vorlicam";
}

// Works on its own local list of devices and fills one record for each. A null arr skips the
// filling but still returns and logs the count.
KELCAM_API unsigned Vorlicam_EnumV2(VorlicamDeviceV2 arr[VORLICAM_MAX_DEVICES])
{
    const std::string call = "Vorlicam_EnumV2(" + fmtPtr(arr, "buf") + ")";
    std::vector<Device> list = lib().devices();
    // The array parameter is really a bare pointer, so this cap is what stops writes past its end.
    // The capped number is also what the caller gets back; entries from n onwards stay untouched.
    const unsigned n = static_cast<unsigned>(std::min<size_t>(list.size(), VORLICAM_MAX_DEVICES));
    if (arr) {
        for (unsigned i = 0; i < n; ++i) {
            VorlicamDeviceV2& r = arr[i];
            // Zeroing first matters for the copies below: strncpy adds no terminator when the
            // source fills the limit, so the last byte, left at 0, ends a truncated name or id.
            std::memset(&r, 0, sizeof r);
            std::strncpy(r.displayName, list[i].name.c_str(), sizeof r.displayName - 1);
            std::strncpy(r.id, list[i].id.c_str(), sizeof r.id - 1);
            // Points to a static record, so it outlives the local list. It can be null if modelOf
            // finds no record.
            r.model = modelOf(list[i].profile);
        }
    }
    lib().log(call + " -> " + std::to_string(n));
    return n;
}

// The opaque handle is the Handle pointer itself under another type, which is why other functions
// can cast it straight back. A failed open returns null and is logged as "h0".
KELCAM_API HVorlicam Vorlicam_Open(const char* id)
{
    Handle* h = lib().open(id);
    // The parentheses around the conditional are needed because + binds tighter than ?:.
    lib().log("Vorlicam_Open(" + fmtStr(id) + ") -> " + (h ? "h" + std::to_string(h->serial) : "h0"));
    return reinterpret_cast<HVorlicam>(h);
}

KELCAM_API void Vorlicam_Close(HVorlicam h)
{
    // Logged first, because the handle's name has to be looked up while the handle is still open.
    lib().log("Vorlicam_Close(" + H(h) + ")");
    lib().close(reinterpret_cast<Handle*>(h));
}

KELCAM_API int Vorlicam_put_eSize(HVorlicam h, unsigned nIndex)
{
    const std::string call = "Vorlicam_put_eSize(" + H(h) + "," + N(nIndex) + ")";
    // The index is not checked here; selectSize decides, and its result goes back as it is.
    return ret(call, lib().selectSize(h, nIndex));
}

KELCAM_API int Vorlicam_get_Size(HVorlicam h, int* nWidth, int* nHeight)
{
    const std::string call = "Vorlicam_get_Size(" + H(h) + "," + fmtPtr(nWidth, "out") + "," + fmtPtr(nHeight, "out") + ")";
    return ret(call, lib().size(h, nWidth, nHeight));
}

KELCAM_API int Vorlicam_put_Option(HVorlicam h, unsigned iOption, int iValue)
{
    const std::string call = "Vorlicam_put_Option(" + H(h) + "," + N(iOption) + "," + N(iValue) + ")";
    return ret(call, lib().withHandle(h, [&](Handle& d) {
        // The frame rate is the one option accepted, and it must be at least 1. With 0, a negative
        // value or another option the previous limit stays in force.
        if (iOption != VORLICAM_OPTION_FRAMERATE || iValue <= 0)
            return -1;
        d.fpsLimit = iValue;
        // The flag is set before the notify, so a thread woken on cv that looks at it finds it
        // already set.
        d.kick = true;
        d.cv.notify_all();
        return 0;
    }));
}

KELCAM_API int Vorlicam_StartPullModeWithCallback(HVorlicam h, PVORLICAM_EVENT_CALLBACK cb, void* ctx)
{
    const std::string call = "Vorlicam_StartPullModeWithCallback(" + H(h) + "," + fmtPtr(reinterpret_cast<void*>(cb), "cb") +
                             "," + fmtPtr(ctx, "ctx") + ")";
    // The callback loses its type here and regains it in the event lambda of lib(). Both casts
    // must name the same function type, since calling through a different one is undefined.
    return ret(call, lib().startStream(reinterpret_cast<Handle*>(h), reinterpret_cast<void*>(cb), ctx));
}

KELCAM_API int Vorlicam_PullImage(HVorlicam h, void* pImageData, int bits, int* pnWidth, int* pnHeight)
{
    const std::string call = "Vorlicam_PullImage(" + H(h) + "," + fmtPtr(pImageData, "buf") + "," + N(bits) + "," +
                             fmtPtr(pnWidth, "out") + "," + fmtPtr(pnHeight, "out") + ")";
    // A depth other than 24 gives -1 without calling pull, so no frame is fetched, yet the attempt
    // is still logged.
    return ret(call, bits != 24 ? -1 : lib().pull(h, pImageData, pnWidth, pnHeight));
}

KELCAM_API int Vorlicam_put_AutoExpoEnable(HVorlicam h, int bAutoExposure)
{
    const std::string call = "Vorlicam_put_AutoExpoEnable(" + H(h) + "," + N(bAutoExposure) + ")";
    return ret(call, lib().withHandle(h, [&](Handle& d) {
        // Each bit of rangeIds stands for one parameter id; an id of 3 would be tested with mask
        // 8. The auto exposure switch has no test of its own here and depends on the exposure bit.
        if (!(d.profile->rangeIds & (1u << P_EXPO)))
            return -1;
        // Any non-zero argument is stored as 1, so the value needs no clamping.
        d.p[P_AE] = bAutoExposure ? 1 : 0;
        ++d.paramVersion;
        return 0;
    }));
}

KELCAM_API int Vorlicam_put_AutoExpoTarget(HVorlicam h, unsigned short Target)
{
    // Mono cameras accept this too, and the exposure bit is not consulted.
    return putParam("Vorlicam_put_AutoExpoTarget", h, P_AE_TARGET, Target, false);
}

KELCAM_API int Vorlicam_put_ExpoTime(HVorlicam h, unsigned Time)
{
    const std::string call = "Vorlicam_put_ExpoTime(" + H(h) + "," + N(Time) + ")";
    // Does not use putParam because support depends on the exposure bit, not on colour. The auto
    // exposure switch is left as it was.
    return ret(call, lib().withHandle(h, [&](Handle& d) {
        if (!(d.profile->rangeIds & (1u << P_EXPO)))
            return -1;
        // The caller is not told when the time was clamped; reading it back with
        // Vorlicam_get_ExpoTime shows the stored value.
        d.p[P_EXPO] = clampParam(*d.profile, P_EXPO, static_cast<long>(Time));
        ++d.paramVersion;
        return 0;
    }));
}

KELCAM_API int Vorlicam_get_ExpoTime(HVorlicam h, unsigned* Time)
{
    const std::string call = "Vorlicam_get_ExpoTime(" + H(h) + "," + fmtPtr(Time, "out") + ")";
    return ret(call, lib().withHandle(h, [&](Handle& d) {
        // Tested left to right: support, then a simulated read failure, then the pointer. A null
        // Time is an error here, unlike the range query below, which skips null outputs.
        if (!(d.profile->rangeIds & (1u << P_EXPO)) || lib().failing(d, KELSIM_FAIL_GET) || !Time)
            return -1;
        *Time = static_cast<unsigned>(d.p[P_EXPO]);
        return 0;
    }));
}

KELCAM_API int Vorlicam_get_ExpTimeRange(HVorlicam h, unsigned* nMin, unsigned* nMax, unsigned* nDef)
{
    const std::string call = "Vorlicam_get_ExpTimeRange(" + H(h) + "," + fmtPtr(nMin, "out") + "," + fmtPtr(nMax, "out") +
                             "," + fmtPtr(nDef, "out") + ")";
    return ret(call, lib().withHandle(h, [&](Handle& d) {
        // Range failures have their own flag, so a test can make this query fail separately from
        // value reads. On -1 none of the outputs is written.
        if (!(d.profile->rangeIds & (1u << P_EXPO)) || lib().failing(d, KELSIM_FAIL_RANGE))
            return -1;
        if (nMin)
            *nMin = static_cast<unsigned>(d.profile->expo.min);
        if (nMax)
            *nMax = static_cast<unsigned>(d.profile->expo.max);
        if (nDef)
            *nDef = static_cast<unsigned>(d.profile->expo.def);
        return 0;
    }));
}

KELCAM_API int Vorlicam_put_ExpoAGain(HVorlicam h, unsigned short AGain)
{
    const std::string call = "Vorlicam_put_ExpoAGain(" + H(h) + "," + N(AGain) + ")";
    return ret(call, lib().withHandle(h, [&](Handle& d) {
        // Same pattern as the exposure time, but tied to the gain bit, so a profile may offer one
        // without the other.
        if (!(d.profile->rangeIds & (1u << P_GAIN)))
            return -1;
        d.p[P_GAIN] = clampParam(*d.profile, P_GAIN, AGain);
        ++d.paramVersion;
        return 0;
    }));
}

KELCAM_API int Vorlicam_get_ExpoAGain(HVorlicam h, unsigned short* AGain)
{
    const std::string call = "Vorlicam_get_ExpoAGain(" + H(h) + "," + fmtPtr(AGain, "out") + ")";
    return ret(call, lib().withHandle(h, [&](Handle& d) {
        // As with the exposure time, there is nowhere to put the answer without a pointer, so null
        // gives -1.
        if (!(d.profile->rangeIds & (1u << P_GAIN)) || lib().failing(d, KELSIM_FAIL_GET) || !AGain)
            return -1;
        *AGain = static_cast<unsigned short>(d.p[P_GAIN]);
        return 0;
    }));
}

KELCAM_API int Vorlicam_get_ExpoAGainRange(HVorlicam h, unsigned short* nMin, unsigned short* nMax, unsigned short* nDef)
{
    const std::string call = "Vorlicam_get_ExpoAGainRange(" + H(h) + "," + fmtPtr(nMin, "out") + "," + fmtPtr(nMax, "out") +
                             "," + fmtPtr(nDef, "out") + ")";
    return ret(call, lib().withHandle(h, [&](Handle& d) {
        if (!(d.profile->rangeIds & (1u << P_GAIN)) || lib().failing(d, KELSIM_FAIL_RANGE))
            return -1;
        // The outputs are 16 bits wide, so profile gains must lie within 0 to 65535; 65536 would
        // come out as 0.
        if (nMin)
            *nMin = static_cast<unsigned short>(d.profile->gain.min);
        if (nMax)
            *nMax = static_cast<unsigned short>(d.profile->gain.max);
        if (nDef)
            *nDef = static_cast<unsigned short>(d.profile->gain.def);
        return 0;
    }));
}

// Only starts the balance: 0 means it was accepted, and the temperature and tint arrive later
// through cb. The ctx must therefore stay valid after this call returns.
KELCAM_API int Vorlicam_AwbOnce(HVorlicam h, PVORLICAM_TEMPTINT_CALLBACK cb, void* ctx)
{
    const std::string call = "Vorlicam_AwbOnce(" + H(h) + "," + fmtPtr(reinterpret_cast<void*>(cb), "cb") + "," +
                             fmtPtr(ctx, "ctx") + ")";
    return ret(call, lib().withHandle(h, [&](Handle& d) {
        if (d.profile->mono)
            return -1;
        // The camera balances over a moment, then answers from its own thread.
        d.awbPending = true;
        // There is one slot per handle, so a second call before the answer replaces the callback
        // and ctx and starts again from step 0.
        d.awbCb = reinterpret_cast<void*>(cb);
        d.awbCtx = ctx;
        d.awbStep = 0;
        // The present values are kept as the starting point, apart from d.p, which the setters may
        // change meanwhile.
        d.awbFromTemp = d.p[P_TEMP];
        d.awbFromTint = d.p[P_TINT];
        // The first step is due one step time from now. The steady clock keeps this interval
        // unaffected by changes to the system time.
        d.awbNext = std::chrono::steady_clock::now() + kAwbStepTime;
        // All the balance fields are filled in before the wake-up, so the woken thread finds a
        // complete request.
        d.kick = true;
        d.cv.notify_all();
        return 0;
    }));
}

KELCAM_API int Vorlicam_put_TempTint(HVorlicam h, int nTemp, int nTint)
{
    const std::string call = "Vorlicam_put_TempTint(" + H(h) + "," + N(nTemp) + "," + N(nTint) + ")";
    return ret(call, lib().withHandle(h, [&](Handle& d) {
        if (d.profile->mono)
            return -1;
        // Each value is clamped by itself, but both are stored in one visit to the handle with one
        // version step, so the pair counts as a single change.
        d.p[P_TEMP] = clampParam(*d.profile, P_TEMP, nTemp);
        d.p[P_TINT] = clampParam(*d.profile, P_TINT, nTint);
        ++d.paramVersion;
        return 0;
    }));
}

KELCAM_API int Vorlicam_get_TempTint(HVorlicam h, int* nTemp, int* nTint)
{
    const std::string call = "Vorlicam_get_TempTint(" + H(h) + "," + fmtPtr(nTemp, "out") + "," + fmtPtr(nTint, "out") + ")";
    return ret(call, lib().withHandle(h, [&](Handle& d) {
        if (d.profile->mono || lib().failing(d, KELSIM_FAIL_GET))
            return -1;
        // Either output may be null, so a caller can ask for just one of them; with both null the
        // call still returns 0.
        if (nTemp)
            *nTemp = static_cast<int>(d.p[P_TEMP]);
        if (nTint)
            *nTint = static_cast<int>(d.p[P_TINT]);
        return 0;
    }));
}

// The last argument marks a colour-only setting: hue, saturation and brightness are refused on
// mono cameras, while contrast and gamma are accepted there.
KELCAM_API int Vorlicam_put_Hue(HVorlicam h, int v) { return putParam("Vorlicam_put_Hue", h, P_HUE, v, true); }
KELCAM_API int Vorlicam_put_Saturation(HVorlicam h, int v) { return putParam("Vorlicam_put_Saturation", h, P_SAT, v, true); }
KELCAM_API int Vorlicam_put_Brightness(HVorlicam h, int v) { return putParam("Vorlicam_put_Brightness", h, P_BRIGHT, v, true); }
KELCAM_API int Vorlicam_put_Contrast(HVorlicam h, int v) { return putParam("Vorlicam_put_Contrast", h, P_CONTRAST, v, false); }
KELCAM_API int Vorlicam_put_Gamma(HVorlicam h, int v) { return putParam("Vorlicam_put_Gamma", h, P_GAMMA, v, false); }
// The value is reduced to 0 or 1 before putParam builds its text, so an argument of 7 is logged as
// 1.
KELCAM_API int Vorlicam_put_Chrome(HVorlicam h, int v) { return putParam("Vorlicam_put_Chrome", h, P_GREY, v ? 1 : 0, true); }
// The flips are reduced to 0 or 1 in the same way, so -1 counts as on. They work on mono cameras
// too.
KELCAM_API int Vorlicam_put_VFlip(HVorlicam h, int v) { return putParam("Vorlicam_put_VFlip", h, P_VFLIP, v ? 1 : 0, false); }
KELCAM_API int Vorlicam_put_HFlip(HVorlicam h, int v) { return putParam("Vorlicam_put_HFlip", h, P_HFLIP, v ? 1 : 0, false); }

KELCAM_API void Vorlicam_HotPlug(PVORLICAM_HOTPLUG cb, void* ctx)
{
    // Logged before registering, so this line precedes anything the registration sets off. The
    // callback belongs to the whole library, not to one handle.
    lib().log("Vorlicam_HotPlug(" + fmtPtr(reinterpret_cast<void*>(cb), "cb") + "," + fmtPtr(ctx, "ctx") + ")");
    lib().setHotplug(reinterpret_cast<void*>(cb), ctx);
}

// ---------------------------------------------------------------- test control

KELSIM_API void KelcamSim_Reset(void) { lib().reset(); }
// The test controls call the library directly and do not use ret, so they log nothing at this
// level. The two -1 arguments fill the vendor and product id places, which this API's device
// record does not report.
KELSIM_API int KelcamSim_Plug(const char* id, const char* name, const char* profile)
{
    return lib().plug(id, name, profile, -1, -1);
}
KELSIM_API int KelcamSim_Unplug(const char* id) { return lib().unplug(id); }
KELSIM_API int KelcamSim_Reorder(const char* const* ids, unsigned count) { return lib().reorder(ids, count); }
KELSIM_API unsigned KelcamSim_Count(void) { return lib().count(); }
KELSIM_API int KelcamSim_SetPicture(const char* id, int picture) { return lib().setPicture(id, picture); }
KELSIM_API int KelcamSim_SetFailures(const char* id, unsigned mask) { return lib().setFailures(id, mask); }
KELSIM_API void KelcamSim_SetFrameRate(int fps) { lib().setFrameRate(fps); }
KELSIM_API int KelcamSim_SetFrameSize(const char* id, int width, int height)
{
    return lib().setFrameSize(id, width, height);
}
KELSIM_API void KelcamSim_SetQuickStart(int on) { lib().setQuickStart(on != 0); }
// Only nEvent reaches a Vorlicam callback: the event lambda in lib() drops paramId and value.
KELSIM_API void KelcamSim_InjectEvent(unsigned nEvent, unsigned paramId, long value)
{
    lib().injectEvent(nEvent, paramId, value);
}
KELSIM_API void KelcamSim_FireHotplug(void) { lib().fireHotplug(); }
KELSIM_API unsigned KelcamSim_Journal(char* buf, unsigned size) { return lib().journal(buf, size); }
KELSIM_API void KelcamSim_ClearJournal(void) { lib().clearJournal(); }
KELSIM_API unsigned KelcamSim_OpenHandles(void) { return lib().openHandles(); }
KELSIM_API unsigned KelcamSim_HotplugCount(void) { return lib().hotplugCount(); }
KELSIM_API unsigned KelcamSim_Profiles(char* buf, unsigned size) { return lib().profileList(buf, size); }

} // extern "C"
