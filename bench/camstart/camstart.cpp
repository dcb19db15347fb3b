// How soon a stand-in camera shows its first frame: from Open to the first
// frame event and to the first pulled frame, for each camera model in a fresh
// process (nothing prepared yet); when the full specimen field is there; and
// the first frame of the same model opened again once it is.
// Usage: camstart [runs per case] [library folder]
#include "kelcam.h"
#include "kelsam.h"
#include "kelsim.h"

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Filled by the callback and read by the thread waiting in firstFrame. The time in first means
// something only once frames is above zero.
struct Signal {
    std::mutex m;
    std::condition_variable cv;
    unsigned frames = 0;
    Clock::time_point first;
};

// Stamps the first frame inside the callback, so the delay in waking the waiting thread isn't
// counted. The post-increment makes later frames leave the stamp alone.
void camCb(unsigned ev, void* ctx)
{
    if (ev != VORLICAM_EVENT_IMAGE)
        return;
    auto* s = static_cast<Signal*>(ctx);
    std::lock_guard<std::mutex> l(s->m);
    if (s->frames++ == 0)
        s->first = Clock::now();
    s->cv.notify_all();
}

void samCb(unsigned ev, unsigned, long, void* ctx)
{
    if (ev == VORLISAM_EVENT_IMAGE)
        camCb(VORLICAM_EVENT_IMAGE, ctx);
}

// Used only in the forked child, where exiting with status 2 before writing any results makes the
// parent report the run as failed.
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
    bool kelcam;
    const char* profile;
};

// Milliseconds since Open; -1 marks a step that was not reached and ends up as a dash in the
// table.
struct Times {
    double event = -1, pulled = -1;
};

// Opens the model, starts it and waits for its first frame; ms since Open.
Times firstFrame(void* cam, void* sam, const Case& c)
{
    Signal sig;
    Times t;
    int w = 0, h = 0;
    // Taken before Open, so opening, setting the size and allocating the buffer all count, while
    // loading the libraries does not.
    const Clock::time_point t0 = Clock::now();
    std::vector<uint8_t> buf;
    auto ms = [&](Clock::time_point x) { return std::chrono::duration<double, std::milli>(x - t0).count(); };
    auto waitFirst = [&] {
        std::unique_lock<std::mutex> l(sig.m);
        // Returns the predicate's value: false after 20 seconds without a frame, which leaves both
        // times at -1 but still closes the camera.
        return sig.cv.wait_for(l, std::chrono::seconds(20), [&] { return sig.frames > 0; });
    };
    if (c.kelcam) {
        HVorlicam d = sym<PFN_Vorlicam_Open>(cam, "Vorlicam_Open")("bench");
        sym<PFN_Vorlicam_put_eSize>(cam, "Vorlicam_put_eSize")(d, 0);
        sym<PFN_Vorlicam_get_Size>(cam, "Vorlicam_get_Size")(d, &w, &h);
        // Sized before streaming starts, so the pull can follow the first event at once. Rows are
        // rounded up to 4 bytes: 1280 pixels give (30720 + 31) / 32 * 4 = 3840.
        buf.resize(static_cast<size_t>((w * 24 + 31) / 32 * 4) * h);
        sym<PFN_Vorlicam_StartPullModeWithCallback>(cam, "Vorlicam_StartPullModeWithCallback")(d, camCb, &sig);
        if (waitFirst()) {
            // Can be read without the lock, as the callback writes first only once.
            t.event = ms(sig.first);
            int pw = 0, ph = 0;
            // A failed pull keeps the event time and leaves pulled at -1.
            if (sym<PFN_Vorlicam_PullImage>(cam, "Vorlicam_PullImage")(d, buf.data(), 24, &pw, &ph) == 0)
                t.pulled = ms(Clock::now());
        }
        // Closed before returning, since the next call opens the same id again.
        sym<PFN_Vorlicam_Close>(cam, "Vorlicam_Close")(d);
    } else {
        HVorlisam d = sym<PFN_Vorlisam_Open>(sam, "Vorlisam_Open")("bench");
        sym<PFN_Vorlisam_set_eSize>(sam, "Vorlisam_set_eSize")(d, 0);
        sym<PFN_Vorlisam_get_Size>(sam, "Vorlisam_get_Size")(d, &w, &h);
        buf.resize(static_cast<size_t>((w * 24 + 31) / 32 * 4) * h);
        sym<PFN_Vorlisam_Start_StreamPullMode>(sam, "Vorlisam_Start_StreamPullMode")(d, samCb, &sig);
        if (waitFirst()) {
            t.event = ms(sig.first);
            int pw = 0, ph = 0;
            if (sym<PFN_Vorlisam_PullImage>(sam, "Vorlisam_PullImage")(d, buf.data(), &pw, &ph) == 0)
                t.pulled = ms(Clock::now());
        }
        sym<PFN_Vorlisam_Close>(sam, "Vorlisam_Close")(d);
    }
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    // At least one run, because the median below indexes into the collected values; text that
    // isn't a number also gives 1.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const std::string dir = argc > 2 ? argv[2] : ZE_OUT_DIR;
    const Case cases[] = {
        {"kelcam 1920x1080 onion", true, "hd1080"},
        {"kelcam 1280x720 blood", true, "hd720"},
        {"kelcam 2592x1944 pond", true, "qsxga"},
        {"kelcam 3840x2160 cheek", true, "uhd"},
        {"kelsam 1920x1080 blood", false, "awb1080"},
        {"kelsam 2592x1944 onion", false, "cube5mp"},
        {"kelsam 3840x2160 cheek", false, "mixed4k"},
    };
    std::printf("%-24s %14s %14s %14s %14s %14s\n", "case", "first event", "first pulled", "full field", "again event",
                "again pulled");
    for (const Case& c : cases) {
        // One column per printed figure, in the order of the table header and of the array sent
        // through the pipe.
        std::vector<double> col[5];
        for (int r = 0; r < runs; ++r) {
            int fds[2];
            if (pipe(fds) != 0)
                return 2;
            const pid_t pid = fork();
            if (pid == 0) {
                // A fresh process: the libraries have prepared nothing yet.
                close(fds[0]);
                // Loaded only in the child: the parent never holds the libraries, so no state of
                // theirs is inherited by a later fork.
                void* cam = dlopen((dir + "/libkelcam.so").c_str(), RTLD_NOW);
                void* sam = dlopen((dir + "/libkelsam.so").c_str(), RTLD_NOW);
                if (!cam || !sam)
                    _exit(2);
                void* lib = c.kelcam ? cam : sam;
                sym<PFN_KelsimPlug>(lib, c.kelcam ? "KelcamSim_Plug" : "KelsamSim_Plug")("bench", nullptr, c.profile);
                // Absent from libraries older than quick start: then only the first frame is measured.
                auto quick = reinterpret_cast<PFN_KelsimSetQuickStart>(
                    dlsym(lib, c.kelcam ? "KelcamSim_SetQuickStart" : "KelsamSim_SetQuickStart"));
                const Clock::time_point t0 = Clock::now();
                const Times a = firstFrame(cam, sam, c);
                if (!quick) {
                    const double v[5] = {a.event, a.pulled, -1, -1, -1};
                    // _exit skips flushing stdio, so table text still buffered when the parent
                    // forked isn't printed a second time by the child.
                    _exit(write(fds[1], v, sizeof v) == sizeof v ? 0 : 3);
                }
                // Without quick start the first frame waits for the full field.
                quick(0);
                const Times full = firstFrame(cam, sam, c);
                // Counted from the first Open, so it spans both calls, including their pulls and
                // closes. If the first takes 120 ms and the second 900, this is about 1020.
                const double fullMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
                quick(1);
                const Times b = firstFrame(cam, sam, c);
                // After a timeout the elapsed time says nothing about the field, so -1 is sent
                // instead.
                const double v[5] = {a.event, a.pulled, full.event < 0 ? -1 : fullMs, b.event, b.pulled};
                if (write(fds[1], v, sizeof v) != sizeof v)
                    _exit(3);
                _exit(0);
            }
            // With the parent's write end closed, read returns 0 if the child dies without
            // writing, instead of blocking forever.
            close(fds[1]);
            double v[5] = {-1, -1, -1, -1, -1};
            const ssize_t n = read(fds[0], v, sizeof v);
            close(fds[0]);
            int status = 0;
            waitpid(pid, &status, 0);
            // The run counts only if all five doubles arrived and the child exited normally with
            // 0.
            if (n != sizeof v || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                std::fprintf(stderr, "%s: run failed\n", c.label);
                return 1;
            }
            for (int k = 0; k < 5; ++k)
                col[k].push_back(v[k]);
        }
        double med[5];
        for (int k = 0; k < 5; ++k) {
            std::sort(col[k].begin(), col[k].end());
            // The upper middle value for an even number of runs: index 2 of 4. A -1 sorts first,
            // so {-1, 80, 90} still gives 80, and a dash appears only when -1 reaches the middle.
            med[k] = col[k][col[k].size() / 2];
        }
        std::printf("%-24s", c.label);
        for (double m : med) {
            if (m < 0)
                std::printf(" %14s", "-");
            else
                std::printf(" %11.0f ms", m);
        }
        std::printf("\n");
    }
    std::printf("Medians of %d runs, each in a new process. first: ms from the first Open; full field: ms from the\n"
                "first Open until the full specimen field is there; again: ms from Open when the model is reopened.\n",
                runs);
    return 0;
}
