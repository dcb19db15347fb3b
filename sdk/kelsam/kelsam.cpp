// Stand-in for the device SDK: simulated USB microscope devices addressed
// by parameter ids.
#include "kelsam.h"
#include "kelsim.h"

#include "params.h"
#include "simcore.h"

#include <algorithm>
#include <cstring>
#include <string>

using namespace kelsim;

namespace {

// The one Library behind the exports below, created on first use with the Sam profile set. The
// unnamed namespace keeps it apart from a function of the same name in another source file, so the
// two SDKs share no devices or handles through it.
Library& lib()
{
    // The slots go by position. The middle one, for temperature and tint, is null because no
    // function of this API takes such a callback. The hotplug lambda passes a fixed 1 as the first
    // argument.
    static Library l(Sdk::Sam, Library::Delivery{
        [](Handle&, void* cb, void* ctx, unsigned ev, unsigned id, long v) {
            // This API's callback also receives the parameter id and its value, with ctx last, so
            // the order differs from the incoming one.
            reinterpret_cast<PVORLISAM_EVENT_CALLBACK>(cb)(ev, id, v, ctx);
        },
        nullptr,
        [](void* cb, void* ctx) { reinterpret_cast<PVORLISAM_HOTPLUG>(cb)(1u, ctx); }});
    return l;
}

std::string H(HVorlisam h) { return lib().handleName(h); }
std::string N(long v) { return std::to_string(v); }

// The operation runs while this call's arguments are evaluated, so the line is logged after it has
// finished, and the result is returned unchanged.
int ret(const std::string& call, int r)
{
    lib().log(call + " -> " + std::to_string(r));
    return r;
}

bool hasRange(const Profile& p, unsigned id)
{
    // The bound is tested first because id comes from the caller, and shifting by the width of the
    // type or more is undefined. With rangeIds 5 (binary 101), id 2 gives 1 and passes, while id 1
    // gives 0.
    return id < P_COUNT && ((p.rangeIds >> id) & 1u);
}

} // namespace

extern "C" {

// Takes no handle, so it belongs to no particular device. The value is logged but neither checked
// nor stored.
KELSAM_API int Vorlisam_set_Option(unsigned opt, long value)
{
    // Option 1 is accepted and has no visible effect here.
    return ret("Vorlisam_set_Option(" + N(opt) + "," + N(value) + ")", opt == 1 ? 0 : -1);
}

KELSAM_API unsigned Vorlisam_Enum(VorlisamDevice arr[VORLISAM_MAX_DEVICES])
{
    const std::string call = "Vorlisam_Enum(" + fmtPtr(arr, "buf") + ")";
    std::vector<Device> list = lib().devices();
    // The caller's array arrives as a bare pointer, so this cap guards its end. It is also the
    // returned count, even when arr is null and nothing is filled in.
    const unsigned n = static_cast<unsigned>(std::min<size_t>(list.size(), VORLISAM_MAX_DEVICES));
    if (arr) {
        for (unsigned i = 0; i < n; ++i) {
            VorlisamDevice& r = arr[i];
            // Clears the whole record so that the size-minus-one copies below always end in a zero
            // byte, even when a name or id is cut short.
            std::memset(&r, 0, sizeof r);
            r.vendorId = list[i].vid;
            r.productId = list[i].pid;
            std::strncpy(r.id, list[i].id.c_str(), sizeof r.id - 1);
            std::strncpy(r.name, list[i].name.c_str(), sizeof r.name - 1);
            // Flags are copied by value, so the record keeps no link to the profile.
            r.flags = list[i].profile->samFlags;
        }
    }
    lib().log(call + " -> " + std::to_string(n));
    return n;
}

// Hands out the Handle pointer under an opaque type. Null means the open failed and is logged as
// "h0".
KELSAM_API HVorlisam Vorlisam_Open(const char* id)
{
    Handle* h = lib().open(id);
    lib().log("Vorlisam_Open(" + fmtStr(id) + ") -> " + (h ? "h" + std::to_string(h->serial) : "h0"));
    return reinterpret_cast<HVorlisam>(h);
}

KELSAM_API void Vorlisam_Close(HVorlisam h)
{
    // The name is looked up before the close, while the handle still exists.
    lib().log("Vorlisam_Close(" + H(h) + ")");
    lib().close(reinterpret_cast<Handle*>(h));
}

KELSAM_API int Vorlisam_set_eSize(HVorlisam h, unsigned nIndex)
{
    const std::string call = "Vorlisam_set_eSize(" + H(h) + "," + N(nIndex) + ")";
    return ret(call, lib().selectSize(h, nIndex));
}

KELSAM_API int Vorlisam_get_Size(HVorlisam h, int* nWidth, int* nHeight)
{
    const std::string call = "Vorlisam_get_Size(" + H(h) + "," + fmtPtr(nWidth, "out") + "," + fmtPtr(nHeight, "out") + ")";
    return ret(call, lib().size(h, nWidth, nHeight));
}

KELSAM_API int Vorlisam_Start_StreamPullMode(HVorlisam h, PVORLISAM_EVENT_CALLBACK cb, void* ctx)
{
    const std::string call = "Vorlisam_Start_StreamPullMode(" + H(h) + "," + fmtPtr(reinterpret_cast<void*>(cb), "cb") + "," +
                             fmtPtr(ctx, "ctx") + ")";
    // The callback type is dropped here and restored in the event lambda of lib(); the two casts
    // must agree.
    return ret(call, lib().startStream(reinterpret_cast<Handle*>(h), reinterpret_cast<void*>(cb), ctx));
}

KELSAM_API int Vorlisam_PullImage(HVorlisam h, void* pImageData, int* pnWidth, int* pnHeight)
{
    const std::string call = "Vorlisam_PullImage(" + H(h) + "," + fmtPtr(pImageData, "buf") + "," + fmtPtr(pnWidth, "out") +
                             "," + fmtPtr(pnHeight, "out") + ")";
    // There is no depth argument in this API, so every call goes straight to pull.
    return ret(call, lib().pull(h, pImageData, pnWidth, pnHeight));
}

KELSAM_API int Vorlisam_range_Param(HVorlisam h, unsigned id, long* nMin, long* nMax, long* nDef)
{
    const std::string call = "Vorlisam_range_Param(" + H(h) + "," + N(id) + "," + fmtPtr(nMin, "out") + "," +
                             fmtPtr(nMax, "out") + "," + fmtPtr(nDef, "out") + ")";
    return ret(call, lib().withHandle(h, [&](Handle& d) {
        // Because hasRange runs first, the cast of id to int below can only see values under
        // P_COUNT. On -1 no output is written.
        if (!hasRange(*d.profile, id) || lib().failing(d, KELSIM_FAIL_RANGE))
            return -1;
        const Range r = paramRange(*d.profile, static_cast<int>(id));
        // Each output is optional, and a null one is skipped without making the call fail.
        if (nMin)
            *nMin = r.min;
        if (nMax)
            *nMax = r.max;
        if (nDef)
            *nDef = r.def;
        return 0;
    }));
}

KELSAM_API int Vorlisam_get_Param(HVorlisam h, unsigned id, long* value)
{
    const std::string call = "Vorlisam_get_Param(" + H(h) + "," + N(id) + "," + fmtPtr(value, "out") + ")";
    return ret(call, lib().withHandle(h, [&](Handle& d) {
        // Asks whether the parameter is supported, not whether it has a range. This must come
        // before d.p is indexed, since id is whatever number the caller passed.
        if (!paramSupported(*d.profile, static_cast<int>(id)) || lib().failing(d, KELSIM_FAIL_GET))
            return -1;
        // A null value still returns 0, so the call can be used just to find out whether a
        // parameter is readable.
        if (value)
            *value = d.p[id];
        return 0;
    }));
}

KELSAM_API int Vorlisam_set_Param(HVorlisam h, unsigned id, long value)
{
    const std::string call = "Vorlisam_set_Param(" + H(h) + "," + N(id) + "," + N(value) + ")";
    return ret(call, lib().withHandle(h, [&](Handle& d) {
        // Tint is refused for writing even where the profile supports it, while Vorlisam_get_Param
        // makes no such exception.
        if (id == P_TINT || !paramSupported(*d.profile, static_cast<int>(id)))
            return -1;
        long v = value;
        // Switches are reduced to 0 or 1 before clamping, so -1 counts as on; clamping it to 0..1
        // alone would have turned it into 0.
        if (id == P_AE || id == P_AWB || id == P_GREY || id == P_VFLIP || id == P_HFLIP)
            v = value ? 1 : 0;
        // Out-of-range values are clamped and still return 0, so the stored value can differ from
        // the one in the log line.
        d.p[id] = clampParam(*d.profile, static_cast<int>(id), v);
        ++d.paramVersion;
        return 0;
    }));
}

KELSAM_API void Vorlisam_Hotplug(PVORLISAM_HOTPLUG cb, void* ctx)
{
    // The line is logged before the callback is registered. The registration is for the library as
    // a whole and needs no open handle.
    lib().log("Vorlisam_Hotplug(" + fmtPtr(reinterpret_cast<void*>(cb), "cb") + "," + fmtPtr(ctx, "ctx") + ")");
    lib().setHotplug(reinterpret_cast<void*>(cb), ctx);
}

// ---------------------------------------------------------------- test control

KELSIM_API void KelsamSim_Reset(void) { lib().reset(); }
KELSIM_API int KelsamSim_Plug(const char* id, const char* name, const char* profile)
{
    // The -1 pair means no USB ids were given. It cannot be mistaken for real ones, because
    // Vorlisam ids given through KelsamSim_PlugUsb are unsigned 16-bit numbers from 0 to 65535.
    return lib().plug(id, name, profile, -1, -1);
}
KELSIM_API int KelsamSim_PlugUsb(const char* id, const char* name, const char* profile, unsigned short vendorId,
                                 unsigned short productId)
{
    return lib().plug(id, name, profile, vendorId, productId);
}
KELSIM_API int KelsamSim_Unplug(const char* id) { return lib().unplug(id); }
KELSIM_API int KelsamSim_Reorder(const char* const* ids, unsigned count) { return lib().reorder(ids, count); }
KELSIM_API unsigned KelsamSim_Count(void) { return lib().count(); }
KELSIM_API int KelsamSim_SetPicture(const char* id, int picture) { return lib().setPicture(id, picture); }
KELSIM_API int KelsamSim_SetFailures(const char* id, unsigned mask) { return lib().setFailures(id, mask); }
KELSIM_API void KelsamSim_SetFrameRate(int fps) { lib().setFrameRate(fps); }
KELSIM_API int KelsamSim_SetFrameSize(const char* id, int width, int height)
{
    return lib().setFrameSize(id, width, height);
}
KELSIM_API void KelsamSim_SetQuickStart(int on) { lib().setQuickStart(on != 0); }
// All three values can reach the callback here, since the event lambda in lib() forwards the
// parameter id and value along with the event number.
KELSIM_API void KelsamSim_InjectEvent(unsigned nEvent, unsigned paramId, long value)
{
    lib().injectEvent(nEvent, paramId, value);
}
KELSIM_API void KelsamSim_FireHotplug(void) { lib().fireHotplug(); }
KELSIM_API unsigned KelsamSim_Journal(char* buf, unsigned size) { return lib().journal(buf, size); }
KELSIM_API void KelsamSim_ClearJournal(void) { lib().clearJournal(); }
KELSIM_API unsigned KelsamSim_OpenHandles(void) { return lib().openHandles(); }
KELSIM_API unsigned KelsamSim_HotplugCount(void) { return lib().hotplugCount(); }
KELSIM_API unsigned KelsamSim_Profiles(char* buf, unsigned size) { return lib().profileList(buf, size); }

} // extern "C"
