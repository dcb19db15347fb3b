// Shared machinery of the two stand-in camera libraries: device list,
// hot-plug thread, journal, per-handle stream threads and the renderer.
#ifndef KELSIM_SIMCORE_H
#define KELSIM_SIMCORE_H

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kelsim {

enum class Sdk { Cam, Sam };

enum class Specimen { Onion, Blood, Algae, Cheek };

struct Size { int w, h; };

// Parameter ids: the second SDK's numbers; the first SDK's calls map onto
// them (tint has no id there and uses 7).
enum ParamId {
    P_AE = 1, P_AE_TARGET = 3, P_EXPO = 4, P_AWB = 5, P_TEMP = 6, P_TINT = 7,
    P_BLUE = 8, P_GREEN = 9, P_RED = 10, P_LOWLIGHT = 11, P_GREY = 12, P_HUE = 13,
    P_SAT = 15, P_BRIGHT = 16, P_CONTRAST = 17, P_GAMMA = 19, P_GAIN = 20,
    P_SHARP = 22, P_DENOISE = 23, P_VFLIP = 24, P_HFLIP = 25, P_COUNT = 26
};

struct Range { long min, max, def; };

// The first SDK's one-shot white balance: this many steps, this far apart;
// the last one is the result.
constexpr int kAwbSteps = 5;
constexpr auto kAwbStepTime = std::chrono::milliseconds(50);

struct Profile {
    const char* key;
    const char* model;        // model name, default display name
    const char* description;
    Sdk sdk;
    std::vector<Size> sizes;  // index 0 first
    int fps;
    Specimen specimen;
    bool mono;
    unsigned long long camFlags;
    unsigned samFlags;
    unsigned short vid, pid;
    bool failOpen, failStream;
    uint32_t getIds;          // ids answering get (second SDK probing)
    uint32_t rangeIds;        // ids answering range
    Range expo, gain;
    int illumTemp, illumTint; // light source the white balance has to meet
    bool rgbWb;               // white balance through R/G/B gains
};

const std::vector<Profile>& profiles(Sdk sdk);
const Profile* findProfile(Sdk sdk, const char* key);
const char* defaultProfile(Sdk sdk);

// Renders the specimen field: (w x h) packed RGB, deterministic for a seed.
void renderSpecimen(Specimen s, int w, int h, uint32_t seed, uint8_t* rgb);

// Everything the frame renderer needs from the parameter set.
struct Look {
    bool grey = false;
    int hue = 0, sat = 128, sharp = 50, denoise = 0;
    bool operator==(const Look& o) const {
        return grey == o.grey && hue == o.hue && sat == o.sat && sharp == o.sharp && denoise == o.denoise;
    }
};

struct Tone {
    double k = 1.0;              // exposure x gain against the defaults
    double wb[3] = {1, 1, 1};    // white balance gains
    double cast[3] = {1, 1, 1};  // tint of the light source
    int bright = 0, contrast = 0, gamma = 100;
    bool operator==(const Tone& o) const {
        return k == o.k && wb[0] == o.wb[0] && wb[1] == o.wb[1] && wb[2] == o.wb[2] &&
               cast[0] == o.cast[0] && cast[1] == o.cast[1] && cast[2] == o.cast[2] &&
               bright == o.bright && contrast == o.contrast && gamma == o.gamma;
    }
};

// Renders frames of one stream; owned by the stream thread.
class Renderer {
public:
    Renderer(const Profile& p, int w, int h);
    // Renders frame f into dst (padded RGB24 rows). Returns the mean luma.
    // quickStart: until the specimen field of this size is made, frames show
    // a coarse field of the same slide instead of waiting for it.
    int render(uint8_t* dst, uint32_t f, int picture, double t, const Look& look, const Tone& tone,
               bool vflip, bool hflip, double noiseSigma, bool quickStart);
    int width() const { return m_w; }
    int height() const { return m_h; }
    static int stride(int w) { return ((w * 24 + 31) / 32) * 4; }

private:
    void prepareBase(bool quickStart);
    void prepareLook(const Look& look);
    void prepareTone(const Tone& tone, bool grey);
    void prepareNoise(double sigma);
    void moveSwimmers(double t, bool grey);
    void restoreSwimmers();

    // Organisms that swim across the field (pond water).
    struct Swimmer {
        int kind;             // 0 ciliate, 1 green flagellate
        double cx, cy, ax, ay, wx, wy, px, py, len, wid;
    };
    struct Patch {
        int x0 = 0, y0 = 0, w = 0, h = 0;
        std::vector<uint8_t> saved;
    };
    std::vector<Swimmer> m_swimmers;
    std::vector<Patch> m_patches;

    const Profile& m_p;
    int m_w, m_h, m_margin, m_bw, m_bh;
    std::shared_ptr<const std::vector<uint8_t>> m_base;
    bool m_basePreview = false;    // m_base is the coarse field
    std::vector<uint8_t> m_looked; // base after colour, grey, sharpness, noise reduction
    bool m_lookValid = false, m_lookNeutral = true;
    Look m_look;
    bool m_toneValid = false, m_toneGrey = false;
    Tone m_tone;
    uint8_t m_lut[4][384]; // r, g, b, grey; index = value + noise + 64
    std::vector<uint8_t> m_noise; // noise + 64
    double m_sigma = -1;
    uint32_t m_rng = 0x9e3779b9u;
};

// One open device.
struct Handle;
class Library;

struct Device {
    std::string id, name;
    const Profile* profile = nullptr;
    unsigned short vid = 0, pid = 0;
    int picture = 0;
    unsigned failMask = 0;
    Size frameSize{0, 0};    // frames in this size whatever is selected; 0 = the selected
};

using EventFn = std::function<void(unsigned ev, unsigned id, long value)>;

struct Handle {
    Library* lib = nullptr;
    unsigned serial = 0;
    std::string devId;
    const Profile* profile = nullptr;

    std::mutex m;
    std::condition_variable cv;
    std::thread worker;
    bool stop = false;
    bool kick = false;       // wake the thread: stream or settings changed
    bool selfDelete = false; // closed from its own thread
    std::atomic<bool> closing{false}; // set by Close before anything else
    bool unplugged = false;
    int picture = 0;
    unsigned failMask = 0;   // the device's mask, copied on changes
    Size frameSize{0, 0};    // the device's frame size override, copied on changes
    unsigned sizeIndex = 0;
    int fpsLimit = 0;        // frame-rate option, 0 none
    long p[P_COUNT] = {};
    unsigned paramVersion = 0;

    // Streaming.
    bool streaming = false;
    void* evCb = nullptr;    // opaque, called through evCall
    void* evCtx = nullptr;
    std::vector<uint8_t> frame;      // latest delivered frame
    int frameW = 0, frameH = 0;
    bool haveFrame = false;
    bool framePulled = false;        // each frame is handed out once
    uint32_t frameCounter = 0;

    // One-shot white balance (first SDK): steps from where it started toward
    // the light of the profile, then answers.
    bool awbPending = false;
    void* awbCb = nullptr;
    void* awbCtx = nullptr;
    std::chrono::steady_clock::time_point awbNext; // time of the next step
    int awbStep = 0;
    long awbFromTemp = 0, awbFromTint = 0;

    std::deque<std::array<long, 3>> injected;
};

class Library {
public:
    struct Delivery {
        std::function<void(Handle&, void* cb, void* ctx, unsigned ev, unsigned id, long v)> event;
        std::function<void(void* cb, void* ctx, int temp, int tint)> awb;
        std::function<void(void* cb, void* ctx)> hotplug;
    };
    Library(Sdk sdk, Delivery d);
    ~Library();

    Sdk sdk() const { return m_sdk; }
    const char* prefix() const { return m_sdk == Sdk::Cam ? "Vorlicam_" : "Vorlisam_"; }

    // Journal.
    void log(const std::string& line);
    std::string handleName(const void* h);

    // Device list.
    std::vector<Device> devices();
    int plug(const char* id, const char* name, const char* profile, int vid, int pid);
    int unplug(const char* id);
    int reorder(const char* const* ids, unsigned n);
    unsigned count();
    int setPicture(const char* id, int picture);
    int setFailures(const char* id, unsigned mask);
    int setFrameSize(const char* id, int w, int h);
    void setFrameRate(int fps);
    int frameRate() const { return m_fpsOverride.load(); }
    void setQuickStart(bool on) { m_quickStart = on; }
    void injectEvent(unsigned ev, unsigned id, long value);
    void fireHotplug();
    unsigned journal(char* buf, unsigned size);
    void clearJournal();
    unsigned openHandles();
    unsigned hotplugCount() const { return m_hotplugCount.load(); }
    unsigned profileList(char* buf, unsigned size);
    void reset();

    void setHotplug(void* cb, void* ctx);

    // Handles.
    Handle* open(const char* id);
    void close(Handle* h);
    // Runs fn with the handle locked when h is a live, plugged handle; else -1.
    int withHandle(void* h, const std::function<int(Handle&)>& fn, bool allowUnplugged = false);
    bool failing(Handle& h, unsigned bit);
    bool deviceFailing(const std::string& id, unsigned bit);
    int startStream(Handle* h, void* cb, void* ctx);
    // The size and frame calls both SDKs share.
    int selectSize(void* h, unsigned index);
    int size(void* h, int* w, int* hh);
    int pull(void* h, void* buf, int* w, int* hh);

    // How each library calls its callbacks; fixed before any thread starts.
    const Delivery deliver;

private:
    void hubLoop();
    void streamLoop(Handle* h);
    void changedLocked();
    void loadStartupLocked();
    bool readListFile(std::vector<Device>& out);
    void applyToHandlesLocked();

    Sdk m_sdk;
    std::mutex m_m;                  // device list, handles, hot-plug state
    std::condition_variable m_cv;
    std::vector<Device> m_devices;
    std::map<void*, Handle*> m_handles;
    unsigned m_serial = 0;
    unsigned m_globalFail = 0;
    std::atomic<int> m_fpsOverride{0};
    std::atomic<bool> m_quickStart{true};
    unsigned m_pendingHotplug = 0;
    bool m_hotRegistered = false;    // under m_m
    bool m_quit = false;
    std::string m_listFile;
    bool m_watchFile = false;
    long long m_fileStamp = -1;

    std::mutex m_cbm;                // held while a hot-plug callback runs
    void* m_hotCb = nullptr;
    void* m_hotCtx = nullptr;
    std::atomic<unsigned> m_hotplugCount{0};

    std::mutex m_jm;
    std::deque<std::string> m_journal;

    std::thread m_hub;
    std::thread::id m_hubId;
};

std::string fmtStr(const char* s);
std::string fmtPtr(const void* p, const char* nonNull);

} // namespace kelsim

#endif
