// Player benchmark.
//  1. Decode-and-convert throughput on a 1080p H.264 file, the player against
//     `ffmpeg -threads 1 ... -filter_threads 1 -pix_fmt rgb24 -f rawvideo`
//     (both one decoding thread and one conversion thread), alternating in
//     one run; medians and their ratio are printed. The file says 200 frames
//     a second, so at speed 4 the player waits 1 ms a picture at most, far
//     below the decoding time: the figure is the unpaced throughput.
//  2. Paced playback of a 1080p 30/s file at speed 0: CPU per frame, mean
//     and 95th-percentile period, against `ffmpeg -re` doing the same work.
// Usage: bench_decode [frames (300)] [rounds (5)] [work dir (/dev/shm)]
#include "motrel.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace {

double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double cpuOf(const rusage& r)
{
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

double selfCpu()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return cpuOf(r);
}

// Runs a program; wall and CPU time of the child. False when it failed.
bool runTool(const std::vector<std::string>& args, double* wall, double* cpu)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const double t0 = now();
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage r{};
    if (wait4(pid, &status, 0, &r) != pid)
        return false;
    if (wall)
        *wall = now() - t0;
    if (cpu)
        *cpu = cpuOf(r);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Player
{
    HDecoder handle = nullptr;
    std::vector<unsigned char> buffer;
    std::mutex mutex;
    std::condition_variable cond;
    std::vector<double> times;
    int target = 0;
    bool eof = false;

    static void callback(unsigned int event, void* context)
    {
        Player* p = static_cast<Player*>(context);
        if (event == DECODER_EVENT_EOF) {
            std::lock_guard<std::mutex> l(p->mutex);
            p->eof = true;
            p->cond.notify_all();
            return;
        }
        if (event != DECODER_EVENT_IMAGE)
            return;
        // Timed at the announcement; the copy that follows is the caller's.
        const double t = now();
        int w = 0, h = 0;
        if (Decoder_PullImage(p->handle, p->buffer.data(), &w, &h) != MOTREL_S_OK)
            return;
        std::lock_guard<std::mutex> l(p->mutex);
        p->times.push_back(t);
        p->cond.notify_all();
    }
};

// Plays `frames` pictures; wall time from the start to the last picture and
// the process's CPU time over it. Periods between pictures go to *periods.
bool play(const std::string& path, int speed, int frames, double* wall, double* cpu,
          std::vector<double>* periods = nullptr)
{
    Player p;
    p.handle = Decoder_Open(path.c_str());
    if (!p.handle)
        return false;
    int w = 0, h = 0;
    Decoder_put_Speed(p.handle, speed);
    p.target = frames;
    const double c0 = selfCpu();
    const double t0 = now();
    if (Decoder_StartWithCallback(p.handle, &Player::callback, &p) != MOTREL_S_OK
        || Decoder_PullImage(p.handle, nullptr, &w, &h) != MOTREL_S_OK) {
        Decoder_Close(p.handle);
        return false;
    }
    {
        // Sized before the first image can arrive: the callback copies into it.
        std::lock_guard<std::mutex> l(p.mutex);
        p.buffer.resize(size_t(((w * 24 + 31) / 32) * 4) * size_t(h));
    }
    bool ok;
    {
        std::unique_lock<std::mutex> l(p.mutex);
        ok = p.cond.wait_for(l, std::chrono::seconds(120), [&] { return int(p.times.size()) >= frames; });
    }
    const double t1 = now();
    const double c1 = selfCpu();
    Decoder_Close(p.handle);
    if (wall)
        *wall = (ok ? p.times[size_t(frames - 1)] : t1) - t0;
    if (cpu)
        *cpu = c1 - c0;
    if (periods) {
        periods->clear();
        for (size_t i = 1; i < p.times.size(); ++i)
            periods->push_back((p.times[i] - p.times[i - 1]) * 1000.0);
    }
    return ok;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double percentile(std::vector<double> v, double q)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}

} // namespace

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::atoi(argv[1]) : 300;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    const std::string dir = argc > 3 ? argv[3] : "/dev/shm";
    const std::string fast = dir + "/motrel_bench_1080p200.mp4";
    const std::string paced = dir + "/motrel_bench_1080p30.mp4";
    Motrel_Init();

    std::printf("making fixtures in %s ...\n", dir.c_str());
    for (const auto& f : {std::make_pair(fast, std::string("200")), std::make_pair(paced, std::string("30"))}) {
        const int n = f.second == "30" ? 90 : frames;
        if (!runTool({"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                      "testsrc2=size=1920x1080:rate=" + f.second, "-frames:v", std::to_string(n),
                      "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", f.first},
                     nullptr, nullptr)) {
            std::fprintf(stderr, "could not make %s\n", f.first.c_str());
            return 1;
        }
    }

    const std::vector<std::string> cli{"ffmpeg", "-nostdin", "-v", "error", "-threads", "1", "-i", fast,
                                       "-filter_threads", "1", "-sws_flags", "fast_bilinear", "-fps_mode",
                                       "passthrough", "-pix_fmt", "rgb24", "-f", "rawvideo", "-y", "/dev/null"};
    std::vector<double> mWall, mCpu, cWall, cCpu;
    for (int r = 0; r < rounds; ++r) {
        double w = 0, c = 0;
        if (!play(fast, 4, frames, &w, &c)) {
            std::fprintf(stderr, "player run failed\n");
            return 1;
        }
        mWall.push_back(w);
        mCpu.push_back(c);
        if (!runTool(cli, &w, &c)) {
            std::fprintf(stderr, "ffmpeg run failed\n");
            return 1;
        }
        cWall.push_back(w);
        cCpu.push_back(c);
        std::printf("round %d: player %.3f s (%.3f s CPU), ffmpeg %.3f s (%.3f s CPU)\n", r + 1,
                    mWall.back(), mCpu.back(), cWall.back(), cCpu.back());
    }
    const double mw = median(mWall), cw = median(cWall);
    std::printf("\n1080p H.264, %d frames, one decoding and one conversion thread each (medians of %d):\n", frames,
                rounds);
    std::printf("  player  %.3f s  %.1f frames/s  CPU %.2f ms/frame\n", mw, frames / mw, median(mCpu) * 1000 / frames);
    std::printf("  ffmpeg  %.3f s  %.1f frames/s  CPU %.2f ms/frame\n", cw, frames / cw, median(cCpu) * 1000 / frames);
    std::printf("  throughput ratio player/ffmpeg = %.2f (goal >= 0.9)\n", cw / mw);

    // Paced playback at 30/s.
    std::vector<double> periods;
    double w = 0, c = 0;
    const int pacedFrames = 90;
    if (!play(paced, 0, pacedFrames, &w, &c, &periods)) {
        std::fprintf(stderr, "paced run failed\n");
        return 1;
    }
    double sum = 0;
    for (double p : periods)
        sum += p;
    double rw = 0, rc = 0;
    const bool reOk = runTool({"ffmpeg", "-nostdin", "-v", "error", "-re", "-threads", "1", "-i", paced,
                               "-filter_threads", "1", "-sws_flags", "fast_bilinear", "-pix_fmt", "rgb24",
                               "-f", "rawvideo", "-y", "/dev/null"}, &rw, &rc);
    std::printf("\npaced 1080p 30/s, %d frames at speed 0:\n", pacedFrames);
    std::printf("  player  CPU %.2f ms/frame, period mean %.2f ms, p95 %.2f ms, min %.2f ms (nominal 33)\n",
                c * 1000 / pacedFrames, periods.empty() ? 0 : sum / double(periods.size()),
                percentile(periods, 0.95), periods.empty() ? 0 : *std::min_element(periods.begin(), periods.end()));
    if (reOk)
        std::printf("  ffmpeg -re  CPU %.2f ms/frame over %.2f s\n", rc * 1000 / pacedFrames, rw);
    std::remove(fast.c_str());
    std::remove(paced.c_str());
    return 0;
}
