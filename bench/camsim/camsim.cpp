// CPU cost of the stand-in camera libraries while streaming: per frame and as
// a share of one core, with a consumer that pulls every frame like the program.
// Usage: camsim [seconds per case] [library folder]
#include "kelcam.h"
#include "kelsam.h"
#include "kelsim.h"

#include <dlfcn.h>
#include <time.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Returns a clock reading as seconds in a double. The zero point doesn't matter here, since the
// callers subtract two readings of the same clock.
double cpuNow(clockid_t id)
{
    timespec ts;
    clock_gettime(id, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

// Shared between the library's callback and main, with frames guarded by m. Its address goes to
// the library as the callback context, so it must outlive the streaming; main closes the handle
// before the loop body ends.
struct Signal {
    std::mutex m;
    std::condition_variable cv;
    unsigned frames = 0;
};

// Only counts and wakes main. The pull is left to main's thread, where the thread CPU clock can
// time it apart from the library's work.
void camCb(unsigned ev, void* ctx)
{
    if (ev != VORLICAM_EVENT_IMAGE)
        return;
    auto* s = static_cast<Signal*>(ctx);
    std::lock_guard<std::mutex> l(s->m);
    ++s->frames;
    s->cv.notify_all();
}

// Adapts the other library's callback signature and passes on the event code that camCb tests for,
// so both libraries share one counting path.
void samCb(unsigned ev, unsigned, long, void* ctx)
{
    if (ev == VORLISAM_EVENT_IMAGE)
        camCb(VORLICAM_EVENT_IMAGE, ctx);
}

// Never returns null: a missing symbol ends the program with status 2, so callers invoke the
// result at once. The cast is unchecked, so T must match the real signature of the named function.
template <typename T>
T sym(void* lib, const char* name)
{
    void* p = dlsym(lib, name);
    if (!p) {
        std::fprintf(stderr, "missing %s\n", name);
        std::exit(2);
    }
    return reinterpret_cast<T>(p);
}

struct Case {
    const char* label;
    // Selects the library and API for the whole case: setup, pull and close must all follow the
    // same branch, because h is kept as a plain void pointer.
    bool kelcam;
    const char* profile;
    int option17; // what the program would set, 0 for kelsam
    bool grey;
};

} // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
    const std::string dir = argc > 2 ? argv[2] : ZE_OUT_DIR;
    // RTLD_NOW binds the functions at load time, so an unresolved one fails here and no lazy
    // binding falls into the measured time.
    void* cam = dlopen((dir + "/libkelcam.so").c_str(), RTLD_NOW);
    void* sam = dlopen((dir + "/libkelsam.so").c_str(), RTLD_NOW);
    if (!cam || !sam) {
        std::fprintf(stderr, "cannot load the libraries from %s: %s\n", dir.c_str(), dlerror());
        return 2;
    }

    const Case cases[] = {
        {"kelcam 1920x1080 colour", true, "hd1080", 50, false},
        {"kelcam 1920x1080 grey", true, "hd1080", 50, true},
        {"kelcam 3840x2160 colour", true, "uhd", 35, false},
        {"kelcam 2592x1944 pond", true, "qsxga", 35, false},
        {"kelsam 1920x1080 colour", false, "awb1080", 0, false},
        {"kelsam 2592x1944 onion", false, "cube5mp", 0, false},
        {"kelsam 3840x2160 colour", false, "mixed4k", 0, false},
    };
    std::printf("%-26s %6s %6s %12s %12s %12s %10s\n", "case", "fps", "frames", "lib ms/frame", "pull ms/frame",
                "total ms/fr", "lib core%");
    for (const Case& c : cases) {
        Signal sig;
        void* h = nullptr;
        int w = 0, hh = 0;
        if (c.kelcam) {
            sym<PFN_KelsimReset>(cam, "KelcamSim_Reset")();
            // Streaming cost only: the warm-up waits for the full specimen field.
            sym<PFN_KelsimSetQuickStart>(cam, "KelcamSim_SetQuickStart")(0);
            sym<PFN_KelsimPlug>(cam, "KelcamSim_Plug")("bench", nullptr, c.profile);
            HVorlicam d = sym<PFN_Vorlicam_Open>(cam, "Vorlicam_Open")("bench");
            sym<PFN_Vorlicam_put_eSize>(cam, "Vorlicam_put_eSize")(d, 0);
            // Read after the size has been selected, because w and hh determine the pull buffer.
            sym<PFN_Vorlicam_get_Size>(cam, "Vorlicam_get_Size")(d, &w, &hh);
            sym<PFN_Vorlicam_put_Option>(cam, "Vorlicam_put_Option")(d, VORLICAM_OPTION_FRAMERATE, c.option17);
            sym<PFN_Vorlicam_put_Chrome>(cam, "Vorlicam_put_Chrome")(d, c.grey);
            sym<PFN_Vorlicam_StartPullModeWithCallback>(cam, "Vorlicam_StartPullModeWithCallback")(d, camCb, &sig);
            h = d;
        } else {
            sym<PFN_KelsimReset>(sam, "KelsamSim_Reset")();
            sym<PFN_KelsimSetQuickStart>(sam, "KelsamSim_SetQuickStart")(0);
            sym<PFN_KelsimPlug>(sam, "KelsamSim_Plug")("bench", nullptr, c.profile);
            HVorlisam d = sym<PFN_Vorlisam_Open>(sam, "Vorlisam_Open")("bench");
            sym<PFN_Vorlisam_set_eSize>(sam, "Vorlisam_set_eSize")(d, 0);
            sym<PFN_Vorlisam_get_Size>(sam, "Vorlisam_get_Size")(d, &w, &hh);
            sym<PFN_Vorlisam_set_Param>(sam, "Vorlisam_set_Param")(d, VORLISAM_PARAM_CHROME, c.grey);
            sym<PFN_Vorlisam_Start_StreamPullMode>(sam, "Vorlisam_Start_StreamPullMode")(d, samCb, &sig);
            h = d;
        }
        // Rows of 24-bit pixels are padded to a multiple of 4 bytes. A width of 1366 gives (32784
        // + 31) / 32 * 4 = 4100 bytes, not 4098.
        std::vector<uint8_t> buf(static_cast<size_t>((w * 24 + 31) / 32 * 4) * hh);
        auto pull = [&] {
            int pw = 0, ph = 0;
            if (c.kelcam)
                sym<PFN_Vorlicam_PullImage>(cam, "Vorlicam_PullImage")(static_cast<HVorlicam>(h), buf.data(), 24, &pw, &ph);
            else
                sym<PFN_Vorlisam_PullImage>(sam, "Vorlisam_PullImage")(static_cast<HVorlisam>(h), buf.data(), &pw, &ph);
        };
        // Warm up: the specimen field is made once per size.
        {
            std::unique_lock<std::mutex> l(sig.m);
            // The predicate also covers frames counted before the wait began.
            sig.cv.wait(l, [&] { return sig.frames >= 3; });
        }
        const unsigned f0 = sig.frames;
        const double p0 = cpuNow(CLOCK_PROCESS_CPUTIME_ID);
        const auto t0 = std::chrono::steady_clock::now();
        double pullCpu = 0;
        unsigned seen = f0;
        while (std::chrono::steady_clock::now() - t0 < std::chrono::duration<double>(seconds)) {
            {
                std::unique_lock<std::mutex> l(sig.m);
                // The timeout lets the loop check its time limit even when no frames come. Taking
                // the current count into seen merges a backlog: if frames goes from 10 to 12
                // during a pull, one pull follows, not two.
                sig.cv.wait_for(l, std::chrono::milliseconds(200), [&] { return sig.frames > seen; });
                seen = sig.frames;
            }
            // The thread clock leaves out what library threads spend while the pull runs.
            const double a = cpuNow(CLOCK_THREAD_CPUTIME_ID);
            pull();
            pullCpu += cpuNow(CLOCK_THREAD_CPUTIME_ID) - a;
        }
        // Measured anew, because the last pass can run beyond the requested seconds.
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const double total = cpuNow(CLOCK_PROCESS_CPUTIME_ID) - p0;
        const unsigned frames = sig.frames - f0;
        if (c.kelcam)
            sym<PFN_Vorlicam_Close>(cam, "Vorlicam_Close")(static_cast<HVorlicam>(h));
        else
            sym<PFN_Vorlisam_Close>(sam, "Vorlisam_Close")(static_cast<HVorlisam>(h));
        // Also holds the little that main spends on waiting and reading clocks. With 0.6 s over
        // 150 frames in 5 s, the table shows 4 ms per frame and 12% of a core.
        const double lib = total - pullCpu;
        std::printf("%-26s %6.1f %6u %12.2f %12.2f %12.2f %9.1f%%\n", c.label, frames / wall, frames,
                    1000 * lib / frames, 1000 * pullCpu / frames, 1000 * total / frames, 100 * lib / wall);
    }
    std::printf("lib: everything the library's threads spent; pull: the consumer's copy out of the library.\n");
    return 0;
}
