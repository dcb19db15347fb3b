// Encodes the same raw RGB24 frames with libmotrel.so and with the ffmpeg
// command line, alternating, and prints frames per second, wall-time and
// CPU-time ratios (medians over the repetitions).
//
//   bench_encode [--frames N] [--reps R] [--sizes 1080,2160] [--formats mp4,wmv,avi]
//                [--full] [--lib path/libmotrel.so] [--keep] [--motrel-only] [--no-warmup]
//
// Default: 120 frames at 1920x1080 and 60 at 3840x2160, one untimed warm-up
// round, then 5 timed repetitions.
// --full: 300 frames at 1920x1080 and 150 at 3840x2160.
// The frames and outputs live in /dev/shm (about 0.75 GB per 120 1080p frames).
#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "motrel.h"

// Handed to posix_spawnp() so that ffmpeg runs with this process's environment.
extern char** environ;

namespace {

// Entry points looked up at run time, which lets --lib choose the library to measure. main()
// checks that the four are present before the first call.
struct Api
{
    PFN_Motrel_Init init = nullptr;
    PFN_Encoder_Open open = nullptr;
    PFN_Encoder_Push push = nullptr;
    PFN_Encoder_Close close = nullptr;
};

// Cost of one encoding run, filled in by runMotrel() or runCli(); the medians are taken over
// these.
struct Sample
{
    double wall = 0;  // s
    double cpu = 0;   // s, user + system
};

struct Size
{
    int w, h;
    int frames;
};

// The monotonic clock has no meaningful zero but does not jump when the system time is set, so
// differences are sound.
double now()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

double seconds(const timeval& t)
{
    return double(t.tv_sec) + double(t.tv_usec) * 1e-6;
}

// Covers the threads of this process, the library's workers included, but not child processes, so
// the ffmpeg runs do not leak into motrel's figure.
double cpuSelf()
{
    rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    return seconds(ru.ru_utime) + seconds(ru.ru_stime);
}

// Takes a copy, so sorting leaves the caller's order alone. An even count averages the middle
// pair: 1, 2, 4, 8 gives 3.
double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// A moving pattern with camera-like noise: gradients, bars and a disc that
// move with the frame index, plus noise that changes every frame.
bool writeFrames(const std::string& path, int w, int h, int frames)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const size_t frameBytes = size_t(w) * h * 3;
    // The spare 65536 bytes let a frame start reading at an offset of up to 65535 without running
    // past the end.
    std::vector<uint8_t> noise(frameBytes + 65536);
    // A fixed seed gives the same noise in every run, so results from different runs compare.
    uint32_t s = 12345u;
    for (auto& n : noise) {
        s = s * 1664525u + 1013904223u;
        n = uint8_t((s >> 24) % 25);  // 0..24, centred on 12 below
    }
    std::vector<uint8_t> f(frameBytes);
    for (int i = 0; i < frames; ++i) {
        // The disc moves 9 pixels right per frame and wraps at the edge. At height 1080 its centre
        // swings 270 around 540, and with radius 180 it stays between rows 90 and 990.
        const int cx = (w / 4 + i * 9) % w, cy = h / 2 + int(std::lround(h / 4 * std::sin(i * 0.05)));
        const int r2 = (h / 6) * (h / 6);
        // Shifting the start is far cheaper than making new noise for each frame. Frame 1 starts
        // at 7919, frame 9 at 71271 - 65536 = 5735.
        const uint8_t* nz = noise.data() + (size_t(i) * 7919u) % 65536u;
        for (int y = 0; y < h; ++y) {
            uint8_t* row = f.data() + size_t(y) * w * 3;
            const uint8_t* nrow = nz + size_t(y) * w * 3;
            for (int x = 0; x < w; ++x) {
                int r = (x * 255) / w, g = (y * 255) / h, b = ((x + y + i * 4) / 8) & 255;
                // Bars 64 pixels wide repeat every 320 and move 6 pixels left per frame.
                if (((x + i * 6) / 64) % 5 == 0)
                    r = g = b = 230;
                const int dx = x - cx, dy = y - cy;
                // Tested after the bars, so the disc covers them.
                if (dx * dx + dy * dy < r2) {
                    r = 40;
                    g = 160;
                    b = 190;
                }
                // Noise shifts a channel by -12 to +12, and the clamp stops dark values from
                // wrapping to bright: 0 with noise 0 would be -12 and becomes 0.
                row[x * 3 + 0] = uint8_t(std::clamp(r + nrow[x * 3 + 0] - 12, 0, 255));
                row[x * 3 + 1] = uint8_t(std::clamp(g + nrow[x * 3 + 1] - 12, 0, 255));
                row[x * 3 + 2] = uint8_t(std::clamp(b + nrow[x * 3 + 2] - 12, 0, 255));
            }
        }
        size_t done = 0;
        // write() may take part of the buffer, so the loop goes on from what was accepted.
        while (done < frameBytes) {
            const ssize_t n = ::write(fd, f.data() + done, frameBytes - done);
            if (n <= 0) {
                ::close(fd);
                return false;
            }
            done += size_t(n);
        }
    }
    ::close(fd);
    return true;
}

// Fills the buffer completely or fails. Short reads are continued and an interrupted call is
// repeated; a file that ends early gives false, so a partly filled frame is not encoded.
bool readFull(int fd, uint8_t* p, size_t n)
{
    while (n) {
        const ssize_t r = ::read(fd, p, n);
        if (r <= 0) {
            if (r < 0 && errno == EINTR)
                continue;
            return false;
        }
        p += r;
        n -= size_t(r);
    }
    return true;
}

// The program's own settings: quality 80, 30 fps, 4 Mbit/s, no codec name.
bool runMotrel(const Api& api, const std::string& in, const std::string& out, int w, int h, int frames,
               Sample* s)
{
    // Allocated and zeroed before the clocks start, which keeps its first-touch cost out of the
    // sample.
    std::vector<uint8_t> buf(size_t(w) * h * 3);
    const int quality = 80;
    const float fps = 30.0f;
    const int64_t rate = 4000000;
    // Opening, reading the frames, pushing and closing are all inside the timing, because the
    // ffmpeg figure likewise runs from start to exit and includes reading the same file.
    const double c0 = cpuSelf(), t0 = now();
    HEncoder e = api.open(out.c_str(), &w, &h, &quality, &fps, &rate, nullptr);
    if (!e)
        return false;
    const int fd = ::open(in.c_str(), O_RDONLY);
    bool ok = fd >= 0;
    // The stamps run 33, 67, 100 ms and so on; counting from i + 1 keeps the first one off 0.
    for (int i = 0; ok && i < frames; ++i) {
        ok = readFull(fd, buf.data(), buf.size());
        // Explicit stamps keep the run deterministic (0 would mean "now").
        if (ok)
            api.push(e, buf.data(), int(std::lround((i + 1) * 1000.0 / 30.0)));
    }
    if (fd >= 0)
        ::close(fd);
    // Closed before the clocks are read, so the time spent finishing the file belongs to the
    // sample, and closed after a failed read as well.
    api.close(e);
    s->wall = now() - t0;
    s->cpu = cpuSelf() - c0;
    return ok;
}

// Builds the ffmpeg command for one run. The order matters: options before -i describe the
// headerless raw input, those after it apply to the output. With matched set, the thread counts
// are pinned; otherwise ffmpeg chooses its own.
std::vector<std::string> cliArgs(const std::string& fmt, bool matched, const std::string& in,
                                 const std::string& out, int w, int h)
{
    std::vector<std::string> a = {"ffmpeg", "-nostdin", "-y", "-v", "error", "-f", "rawvideo", "-pix_fmt",
                                  "rgb24", "-video_size", std::to_string(w) + "x" + std::to_string(h),
                                  "-framerate", "30", "-i", in};
    if (matched)
        a.insert(a.end(), {"-filter_threads", "1"});
    a.insert(a.end(), {"-sws_flags", "bilinear", "-pix_fmt", "yuv420p", "-strict", "-1", "-g", "60", "-b:v",
                       "4000000"});
    // motrel stamps in milliseconds. wmv2's rate control depends on the time
    // base, so the CLI gets the same one there; x264 plans by the nominal
    // frame rate, which both sides give it.
    if (fmt != "mp4")
        a.insert(a.end(), {"-fps_mode", "passthrough", "-enc_time_base", "1:1000"});
    // The mp4 branch gets no codec thread limit even when matched; the other two do. A format name
    // other than mp4 or wmv ends up as mjpeg in avi.
    if (fmt == "mp4") {
        a.insert(a.end(), {"-c:v", "libx264", "-preset", "superfast", "-profile:v", "baseline", "-crf", "24",
                           "-level", "4.2", "-f", "mp4"});
    } else if (fmt == "wmv") {
        a.insert(a.end(), {"-c:v", "wmv2", "-f", "asf"});
        if (matched)
            a.insert(a.end(), {"-threads", "1"});
    } else {
        a.insert(a.end(), {"-c:v", "mjpeg", "-f", "avi"});
        if (matched)
            a.insert(a.end(), {"-threads", "1"});
    }
    a.push_back(out);
    return a;
}

// Runs ffmpeg and waits for it. The argument array borrows the strings in args, which must stay
// unchanged until the spawn. A non-zero exit or death by a signal gives false, although the sample
// is already filled.
bool runCli(const std::vector<std::string>& args, Sample* s)
{
    std::vector<char*> argv;
    for (const auto& x : args)
        argv.push_back(const_cast<char*>(x.c_str()));
    argv.push_back(nullptr);
    const double t0 = now();
    pid_t pid;
    if (posix_spawnp(&pid, "ffmpeg", nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    rusage ru;
    // wait4() reports the usage of this one child, where RUSAGE_CHILDREN would add up earlier
    // runs.
    if (wait4(pid, &status, 0, &ru) != pid)
        return false;
    s->wall = now() - t0;
    s->cpu = seconds(ru.ru_utime) + seconds(ru.ru_stime);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// What ffprobe says about an output file. The defaults stay when probing fails, and zero packets
// then cannot match the expected frame count.
struct Probe
{
    std::string codec;
    int w = 0, h = 0, packets = 0;
    long long bytes = 0;
};

Probe probe(const std::string& path)
{
    Probe p;
    struct stat st;
    if (stat(path.c_str(), &st) == 0)
        p.bytes = st.st_size;
    const std::string cmd = "ffprobe -v error -select_streams v:0 -count_packets -show_entries "
                            "stream=codec_name,width,height,nb_read_packets -of csv=p=0 '" + path + "'";
    FILE* f = popen(cmd.c_str(), "r");
    if (!f)
        return p;
    char line[256] = {};
    if (fgets(line, sizeof line, f)) {
        char codec[64] = {};
        // The parse follows ffprobe's field order, as in "h264,1920,1080,120". The limit of 63
        // leaves room for the terminator, and the codec is stored when the four fields are all
        // read.
        if (sscanf(line, "%63[^,],%d,%d,%d", codec, &p.w, &p.h, &p.packets) == 4)
            p.codec = codec;
    }
    pclose(f);
    return p;
}

// Cuts at commas and keeps empty pieces: "a,,b" gives three entries and an empty string gives one.
std::vector<std::string> split(const std::string& s)
{
    std::vector<std::string> v;
    size_t b = 0;
    // The equality lets a trailing comma yield its last empty piece.
    while (b <= s.size()) {
        const size_t e = s.find(',', b);
        v.push_back(s.substr(b, e == std::string::npos ? std::string::npos : e - b));
        if (e == std::string::npos)
            break;
        b = e + 1;
    }
    return v;
}

} // namespace

// Loads the library, then for each size writes one raw file and encodes it in the chosen formats.
// Returns 2 for bad usage and 1 when setup, a run or an output check failed.
int main(int argc, char** argv)
{
    // Zero frames means the default for the size.
    int frames = 0, reps = 5;
    bool full = false, keep = false, motrelOnly = false, warmup = true;
    std::string lib = ZE_OUT_DIR "/libmotrel.so";
    std::vector<std::string> sizes = {"1080", "2160"}, formats = {"mp4", "wmv", "avi"};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Steps i past the value it returns. A missing value comes back empty and atoi() makes it
        // 0, so a bare --frames keeps the defaults and a bare --reps becomes 1.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (a == "--frames")
            frames = std::atoi(next().c_str());
        else if (a == "--reps")
            reps = std::max(1, std::atoi(next().c_str()));
        else if (a == "--sizes")
            sizes = split(next());
        else if (a == "--formats")
            formats = split(next());
        else if (a == "--lib")
            lib = next();
        else if (a == "--full")
            full = true;
        else if (a == "--keep")
            keep = true;
        else if (a == "--motrel-only")
            motrelOnly = true;
        else if (a == "--no-warmup")
            warmup = false;
        else {
            std::fprintf(stderr,
                         "usage: %s [--frames N] [--reps R] [--sizes 1080,2160] [--formats mp4,wmv,avi] "
                         "[--full] [--lib path] [--keep] [--motrel-only] [--no-warmup]\n",
                         argv[0]);
            return 2;
        }
    }

    // RTLD_NOW makes unresolved symbols fail here rather than in the middle of a timed run.
    void* handle = dlopen(lib.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "cannot load %s: %s\n", lib.c_str(), dlerror());
        return 1;
    }
    Api api;
    api.init = reinterpret_cast<PFN_Motrel_Init>(dlsym(handle, "Motrel_Init"));
    api.open = reinterpret_cast<PFN_Encoder_Open>(dlsym(handle, "Encoder_Open"));
    api.push = reinterpret_cast<PFN_Encoder_Push>(dlsym(handle, "Encoder_Push"));
    api.close = reinterpret_cast<PFN_Encoder_Close>(dlsym(handle, "Encoder_Close"));
    if (!api.init || !api.open || !api.push || !api.close) {
        std::fprintf(stderr, "%s lacks the encoder functions\n", lib.c_str());
        return 1;
    }
    api.init();

    char dirTemplate[] = "/dev/shm/motrel-bench-XXXXXX";
    // mkdtemp() fills in the X's in place, so dir points into dirTemplate.
    const char* dir = mkdtemp(dirTemplate);
    if (!dir) {
        std::fprintf(stderr, "cannot create a folder in /dev/shm\n");
        return 1;
    }

    double load[3] = {0, 0, 0};
    getloadavg(load, 3);
    std::printf("encode benchmark: %ld CPUs, load %.2f, %d repetitions (medians), library %s\n",
                sysconf(_SC_NPROCESSORS_ONLN), load[0], reps, lib.c_str());
    std::printf("motrel: quality 80, 30 fps, 4 Mbit/s, no codec name; CLI matched: same codec, preset, "
                "profile, level, rate factor, GOP 60, yuv420p, bilinear, 1 conversion thread (and 1 codec "
                "thread for wmv2/mjpeg); CLI default: its own threading\n\n");
    std::printf("%-10s %-4s %6s | %8s %8s %8s | %-17s | %-17s | %-24s\n", "size", "fmt", "frames", "motrel",
                "CLI-mt", "CLI-def", "vs matched", "vs default", "output check (motrel/CLI-mt)");
    std::printf("%-10s %-4s %6s | %8s %8s %8s | %8s %8s | %8s %8s |\n", "", "", "", "fps", "fps", "fps",
                "wall", "CPU", "wall", "CPU");

    int failures = 0;
    for (const std::string& sz : sizes) {
        Size size{1920, 1080, full ? 300 : 120};
        if (sz == "2160" || sz == "4k" || sz == "4K")
            size = Size{3840, 2160, full ? 150 : 60};
        else if (sz != "1080")
            continue;
        if (frames > 0)
            size.frames = frames;
        // Both encoders read this same file, so they get identical pixels.
        const std::string raw = std::string(dir) + "/frames.rgb";
        if (!writeFrames(raw, size.w, size.h, size.frames)) {
            std::fprintf(stderr, "cannot write %s\n", raw.c_str());
            ++failures;
            continue;
        }
        for (const std::string& fmt : formats) {
            const std::string outM = std::string(dir) + "/m." + fmt, outC = std::string(dir) + "/c." + fmt,
                              outD = std::string(dir) + "/d." + fmt;
            // First letter: m for motrel, c for the matched ffmpeg run, d for the default one.
            // Second letter: w for wall time, c for CPU time.
            std::vector<double> mw, mc, cw, cc, dw, dc;
            bool ok = true;
            if (warmup && !motrelOnly) {
                // One untimed round: first runs pay for first-touch page
                // faults and cold caches that later ones do not.
                Sample x;
                ok = runMotrel(api, raw, outM, size.w, size.h, size.frames, &x)
                     && runCli(cliArgs(fmt, false, raw, outD, size.w, size.h), &x);
            }
            // The three encoders take turns within a repetition, so a slow drift in machine load
            // touches them alike. The first failure ends the loop.
            for (int r = 0; ok && r < reps; ++r) {
                Sample m, c, d;
                ok = runMotrel(api, raw, outM, size.w, size.h, size.frames, &m);
                if (motrelOnly) {
                    std::printf("  motrel run %d: %.3f s wall, %.3f s CPU\n", r + 1, m.wall, m.cpu);
                    continue;
                }
                ok = ok && runCli(cliArgs(fmt, true, raw, outC, size.w, size.h), &c)
                     && runCli(cliArgs(fmt, false, raw, outD, size.w, size.h), &d);
                mw.push_back(m.wall);
                mc.push_back(m.cpu);
                cw.push_back(c.wall);
                cc.push_back(c.cpu);
                dw.push_back(d.wall);
                dc.push_back(d.cpu);
            }
            if (motrelOnly) {
                unlink(outM.c_str());
                continue;
            }
            char label[32];
            std::snprintf(label, sizeof label, "%dx%d", size.w, size.h);
            if (!ok) {
                std::printf("%-10s %-4s %6d | run failed\n", label, fmt.c_str(), size.frames);
                ++failures;
                continue;
            }
            // Repetitions overwrite the same names, so this looks at the last run's files. The
            // default ffmpeg output is timed but not probed.
            const Probe pm = probe(outM), pc = probe(outC);
            char check[96];
            const double sizeRatio = pc.bytes ? double(pm.bytes) / double(pc.bytes) : 0;
            // Packets are compared with the frame count on both sides, which catches dropped and
            // duplicated frames that a codec and size check would miss.
            const bool same = pm.codec == pc.codec && pm.w == pc.w && pm.h == pc.h && pm.packets == size.frames
                              && pc.packets == size.frames;
            std::snprintf(check, sizeof check, "%s %s %d/%d pk, size %.2f", same ? "ok" : "MISMATCH",
                          pm.codec.c_str(), pm.packets, pc.packets, sizeRatio);
            if (!same)
                ++failures;
            const double n = size.frames;
            // With 120 frames, medians of 2.4 s for motrel and 3.0 s for the matched run print
            // 50.0 and 40.0 fps and a wall ratio of 0.80.
            std::printf("%-10s %-4s %6d | %8.1f %8.1f %8.1f | %8.2f %8.2f | %8.2f %8.2f | %s\n", label,
                        fmt.c_str(), size.frames, n / median(mw), n / median(cw), n / median(dw),
                        median(mw) / median(cw), median(mc) / median(cc), median(mw) / median(dw),
                        median(mc) / median(dc), check);
            // Shows the finished row at once even when the output goes to a pipe or file.
            std::fflush(stdout);
            if (!keep) {
                unlink(outM.c_str());
                unlink(outC.c_str());
                unlink(outD.c_str());
            }
        }
        // Removed before the next size is written, even with --keep, because raw frames fill
        // memory in /dev/shm: 60 frames at 3840x2160 take about 1.5 GB.
        unlink(raw.c_str());
    }
    std::printf("\nratios are motrel / CLI: below 1 means motrel takes less wall or CPU time\n");
    if (keep)
        std::printf("outputs kept in %s\n", dir);
    else
        rmdir(dir);
    dlclose(handle);
    return failures ? 1 : 0;
}
