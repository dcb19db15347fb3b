// The simulated camera models.
#include "simcore.h"

#include <cstring>

namespace kelsim {

namespace {

// Ids index bits of a 32-bit mask, so an id must stay below 32; a larger shift is undefined.
constexpr uint32_t bit(int id) { return 1u << id; }

// Second SDK: what a full-featured device answers.
constexpr uint32_t kSamGetAll = bit(P_AE) | bit(P_LOWLIGHT) | bit(P_AWB) | bit(P_GREY);
constexpr uint32_t kSamRangeTemp = bit(P_AE_TARGET) | bit(P_EXPO) | bit(P_GAIN) | bit(P_TEMP) |
                                   bit(P_HUE) | bit(P_SAT) | bit(P_BRIGHT) | bit(P_CONTRAST) |
                                   bit(P_SHARP) | bit(P_DENOISE);
// The colour controls are exchanged, not added: temperature goes out and the red, green and blue
// gains come in, while the rest stays as in kSamRangeTemp.
constexpr uint32_t kSamRangeRgb = (kSamRangeTemp & ~bit(P_TEMP)) | bit(P_RED) | bit(P_GREEN) | bit(P_BLUE);
constexpr uint32_t kCamExpo = bit(P_EXPO) | bit(P_GAIN);

// Builds the common case of a camera; makeCam then changes single fields for the special models.
// Value initialisation matters, because mono, failOpen and failStream are not assigned here.
Profile cam(const char* key, const char* model, const char* desc, std::vector<Size> sizes, int fps,
            Specimen s)
{
    Profile p{};
    p.key = key;
    p.model = model;
    p.description = desc;
    p.sdk = Sdk::Cam;
    p.sizes = std::move(sizes);
    p.fps = fps;
    p.specimen = s;
    p.rangeIds = kCamExpo;
    // Minimum, maximum and default: exposure runs from 100 to 2000000 and starts at 10000.
    // Library::open loads the default into each new handle.
    p.expo = {100, 2000000, 10000};
    p.gain = {100, 500, 100};
    p.illumTemp = 5600;
    p.illumTint = 1060;
    return p;
}

Profile sam(const char* key, const char* model, const char* desc, std::vector<Size> sizes, int fps,
            Specimen s, unsigned flags, unsigned short vid, unsigned short pid)
{
    Profile p{};
    p.key = key;
    p.model = model;
    p.description = desc;
    p.sdk = Sdk::Sam;
    p.sizes = std::move(sizes);
    p.fps = fps;
    p.specimen = s;
    p.samFlags = flags;
    p.vid = vid;
    p.pid = pid;
    // Starts from the full set of controls, so a model with fewer must overwrite getIds and
    // rangeIds after this call, as rgb720 and bare do.
    p.getIds = kSamGetAll;
    p.rangeIds = kSamRangeTemp;
    p.expo = {100, 2000000, 10000};
    p.gain = {100, 1600, 100};
    p.illumTemp = 5400;
    p.illumTint = 1000;
    return p;
}

std::vector<Profile> makeCam()
{
    std::vector<Profile> v;
    v.push_back(cam("hd1080", "LumiScope HD", "1080p colour camera, onion epidermis",
                    {{1920, 1080}, {1280, 720}, {640, 360}}, 30, Specimen::Onion));
    v.push_back(cam("hd720", "LumiScope Mini", "720p colour camera, stained blood smear",
                    {{1280, 720}, {640, 360}}, 30, Specimen::Blood));
    v.push_back(cam("qsxga", "LumiScope 5MP", "5 MP colour camera, pond-water algae",
                    {{2592, 1944}, {1296, 972}}, 20, Specimen::Algae));
    v.push_back(cam("uhd", "LumiScope 4K", "4K colour camera, cheek cells",
                    {{3840, 2160}, {1920, 1080}}, 15, Specimen::Cheek));
    {
        Profile p = cam("mono", "LumiScope Mono", "monochrome camera (no colour controls), onion epidermis",
                        {{1280, 960}, {640, 480}}, 30, Specimen::Onion);
        p.mono = true;
        p.camFlags = 0x10;
        v.push_back(p);
    }
    {
        Profile p = cam("noexpo", "LumiScope Basic", "camera without exposure control, blood smear",
                        {{640, 480}}, 30, Specimen::Blood);
        // Takes away both exposure and gain, which the helper has set.
        p.rangeIds = 0;
        v.push_back(p);
    }
    // A row of 1366 pixels takes 4098 bytes and one of 683 takes 2049; neither is a multiple of 4,
    // which is what makes the rows padded.
    v.push_back(cam("wide", "LumiScope Wide", "1366x768 camera (padded rows), pond-water algae",
                    {{1366, 768}, {683, 384}}, 30, Specimen::Algae));
    {
        Profile p = cam("failopen", "LumiScope Broken", "camera whose open fails",
                        {{1280, 720}}, 30, Specimen::Onion);
        // Library::open returns null for this profile before it creates a handle.
        p.failOpen = true;
        v.push_back(p);
    }
    {
        Profile p = cam("failstream", "LumiScope Stalled", "camera whose stream start fails",
                        {{1280, 720}}, 30, Specimen::Onion);
        // Opening works here; the failure comes later, when startStream returns -1.
        p.failStream = true;
        v.push_back(p);
    }
    return v;
}

std::vector<Profile> makeSam()
{
    std::vector<Profile> v;
    v.push_back(sam("awb1080", "ScholarCam AWB", "flags 0x01: auto white balance, low light, log exposure; blood smear",
                    {{1920, 1080}, {1280, 720}}, 30, Specimen::Blood, 0x01, 0x3a9c, 0x1101));
    {
        Profile p = sam("rgb720", "ScholarCam RGB", "flags 0x00: R/G/B gains, linear exposure 10..1000 us; pond-water algae",
                        {{1280, 720}, {640, 360}}, 30, Specimen::Algae, 0x00, 0x3a9c, 0x1201);
        // This model answers neither auto white balance nor low light, and its colour is set by
        // gains, so getIds, rangeIds and rgbWb have to change together.
        p.getIds = bit(P_AE) | bit(P_GREY);
        p.rangeIds = kSamRangeRgb;
        p.expo = {10, 1000, 400};
        p.rgbWb = true;
        v.push_back(p);
    }
    v.push_back(sam("cube5mp", "ScholarCam 5MP", "flags 0x18: cube-root exposure; onion epidermis",
                    {{2592, 1944}, {1296, 972}}, 20, Specimen::Onion, 0x18, 0x4e21, 0x0a01));
    v.push_back(sam("mixed4k", "ScholarCam 4K", "flags 0x09: cube-root exposure with auto white balance; cheek cells",
                    {{3840, 2160}, {1920, 1080}}, 15, Specimen::Cheek, 0x09, 0x4e21, 0x0b01));
    {
        Profile p = sam("bare", "ScholarCam Lite", "no adjustable parameters but flips; onion epidermis",
                        {{640, 480}}, 30, Specimen::Onion, 0x00, 0x52b7, 0x0100);
        p.getIds = 0;
        p.rangeIds = 0;
        v.push_back(p);
    }
    v.push_back(sam("foreign", "Unlisted Webcam", "vendor/product pair outside the accepted list; blood smear",
                    {{1280, 720}}, 30, Specimen::Blood, 0x00, 0x1d6b, 0x0104));
    {
        Profile p = sam("zeromin", "ScholarCam Zero", "flags 0x01 with an exposure minimum of 0; pond-water algae",
                        {{1280, 720}}, 30, Specimen::Algae, 0x01, 0x3a9c, 0x1301);
        // Flags 0x01 go with logarithmic exposure in awb1080, and a logarithm has no finite value
        // at 0, so this range exercises the lower edge of that mapping.
        p.expo = {0, 1000000, 10000};
        v.push_back(p);
    }
    {
        Profile p = sam("failopen", "ScholarCam Broken", "device whose open fails",
                        {{1280, 720}}, 30, Specimen::Blood, 0x01, 0x3a9c, 0x1102);
        p.failOpen = true;
        v.push_back(p);
    }
    {
        Profile p = sam("failstream", "ScholarCam Stalled", "device whose stream start fails",
                        {{1280, 720}}, 30, Specimen::Blood, 0x01, 0x3a9c, 0x1103);
        p.failStream = true;
        v.push_back(p);
    }
    return v;
}

} // namespace

// Both tables are built once, on the first call for either SDK, and are not changed afterwards.
// Pointers to their elements therefore stay good in Device and Handle until the statics are
// destroyed at exit.
const std::vector<Profile>& profiles(Sdk sdk)
{
    static const std::vector<Profile> c = makeCam();
    static const std::vector<Profile> s = makeSam();
    return sdk == Sdk::Cam ? c : s;
}

// Keys are compared exactly, case included, and are unique only within one SDK: failopen and
// failstream exist in both tables. A null or unknown key gives null.
const Profile* findProfile(Sdk sdk, const char* key)
{
    if (!key)
        return nullptr;
    for (const Profile& p : profiles(sdk))
        if (std::strcmp(p.key, key) == 0)
            return &p;
    return nullptr;
}

// Each key must be present in its own table, since loadStartupLocked builds the start-up device
// straight from the profile found.
const char* defaultProfile(Sdk sdk)
{
    return sdk == Sdk::Cam ? "hd1080" : "awb1080";
}

} // namespace kelsim
