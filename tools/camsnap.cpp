// Saves one live frame of each simulated specimen as a PNG, through the
// stand-in camera libraries' own interfaces.
// Usage: ze_camsnap <library folder> <output folder> [width]
#include "kelcam.h"
#include "kelsam.h"
#include "kelsim.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLibrary>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

// Frames announced by either library since the current shot began. The callbacks raise it while
// waitFrames polls it from the main thread, and being atomic it needs no lock even if a library
// calls back from a thread of its own.
std::atomic<int> g_frames{0};
void camEvent(unsigned ev, void*) { if (ev == VORLICAM_EVENT_IMAGE) ++g_frames; }
void samEvent(unsigned ev, unsigned, long, void*) { if (ev == VORLISAM_EVENT_IMAGE) ++g_frames; }

// Looks the symbol up by name and casts it to T. The cast checks nothing, so T must match the
// function's real signature. A missing name ends the program with code 2, which is why callers use
// the result without a null test.
template <typename T>
T fn(QLibrary& l, const char* name)
{
    auto p = reinterpret_cast<T>(l.resolve(name));
    if (!p) {
        std::fprintf(stderr, "missing %s\n", name);
        std::exit(2);
    }
    return p;
}

// Polls every 10 ms until n frames are counted, and returns false if 20 seconds pass first. The
// steady clock keeps a change of the system time from moving the deadline.
bool waitFrames(int n)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (g_frames.load() < n && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return g_frames.load() >= n;
}

void save(const std::vector<uint8_t>& buf, int w, int h, const QString& path, int outW)
{
    // The image borrows buf's memory instead of copying it, so buf must outlive img. Rows are
    // padded to a multiple of 4 bytes: a width of 1366 has 4098 bytes of pixels and a stride of
    // 4100.
    QImage img(buf.data(), w, h, ((w * 24 + 31) / 32) * 4, QImage::Format_RGB888);
    QImage out = img.scaledToWidth(outW, Qt::SmoothTransformation);
    if (!out.save(path))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    else
        std::printf("%s (%dx%d from %dx%d)\n", qPrintable(path), out.width(), out.height(), w, h);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <library folder> <output folder> [width]\n", argv[0]);
        return 1;
    }
    const QString libDir = argv[1];
    const QString outDir = argv[2];
    const int outW = argc > 3 ? std::atoi(argv[3]) : 1280;
    QDir().mkpath(outDir);

    // QLibrary adds the platform's suffix, such as .so, itself.
    QLibrary cam(libDir + "/libkelcam");
    QLibrary sam(libDir + "/libkelsam");
    if (!cam.load() || !sam.load()) {
        std::fprintf(stderr, "cannot load the libraries from %s\n", qPrintable(libDir));
        return 2;
    }

    struct Shot { bool kelcam; const char* profile; const char* file; };
    const Shot shots[] = {
        {true, "hd1080", "onion-epidermis.png"},
        {false, "awb1080", "blood-smear.png"},
        {true, "qsxga", "pond-algae.png"},
        {true, "uhd", "cheek-cells.png"},
    };
    for (const Shot& s : shots) {
        // Cleared before the stream starts, or the previous shot's frames would satisfy waitFrames
        // at once.
        g_frames = 0;
        std::vector<uint8_t> buf;
        int w = 0, h = 0;
        if (s.kelcam) {
            fn<PFN_KelsimReset>(cam, "KelcamSim_Reset")();
            // The full specimen field, not the coarse one of the first moments.
            fn<PFN_KelsimSetQuickStart>(cam, "KelcamSim_SetQuickStart")(0);
            fn<PFN_KelsimPlug>(cam, "KelcamSim_Plug")("snap", nullptr, s.profile);
            auto h0 = fn<PFN_Vorlicam_Open>(cam, "Vorlicam_Open")("snap");
            fn<PFN_Vorlicam_put_eSize>(cam, "Vorlicam_put_eSize")(h0, 0);
            // Asked after the size is chosen, because w and h decide how large the buffer is.
            fn<PFN_Vorlicam_get_Size>(cam, "Vorlicam_get_Size")(h0, &w, &h);
            // A balanced picture, as after a press of the white-balance button.
            fn<PFN_Vorlicam_put_TempTint>(cam, "Vorlicam_put_TempTint")(h0, 5600, 1060);
            fn<PFN_Vorlicam_StartPullModeWithCallback>(cam, "Vorlicam_StartPullModeWithCallback")(h0, camEvent, nullptr);
            waitFrames(3);
            // Same stride as in save; the two must change together. The cast makes the product
            // with h a size_t: 1920x1080 gives 5760 * 1080 = 6220800 bytes.
            buf.resize(static_cast<size_t>((w * 24 + 31) / 32 * 4) * h);
            fn<PFN_Vorlicam_PullImage>(cam, "Vorlicam_PullImage")(h0, buf.data(), 24, &w, &h);
            fn<PFN_Vorlicam_Close>(cam, "Vorlicam_Close")(h0);
        } else {
            // Same order of steps as the other branch, but here the temperature goes through a
            // general parameter call and the pull takes no bit depth.
            fn<PFN_KelsimReset>(sam, "KelsamSim_Reset")();
            fn<PFN_KelsimSetQuickStart>(sam, "KelsamSim_SetQuickStart")(0);
            fn<PFN_KelsimPlug>(sam, "KelsamSim_Plug")("snap", nullptr, s.profile);
            auto h0 = fn<PFN_Vorlisam_Open>(sam, "Vorlisam_Open")("snap");
            fn<PFN_Vorlisam_set_eSize>(sam, "Vorlisam_set_eSize")(h0, 0);
            fn<PFN_Vorlisam_get_Size>(sam, "Vorlisam_get_Size")(h0, &w, &h);
            fn<PFN_Vorlisam_set_Param>(sam, "Vorlisam_set_Param")(h0, VORLISAM_PARAM_TEMPERATURE, 5400);
            fn<PFN_Vorlisam_Start_StreamPullMode>(sam, "Vorlisam_Start_StreamPullMode")(h0, samEvent, nullptr);
            waitFrames(3);
            buf.resize(static_cast<size_t>((w * 24 + 31) / 32 * 4) * h);
            fn<PFN_Vorlisam_PullImage>(sam, "Vorlisam_PullImage")(h0, buf.data(), &w, &h);
            fn<PFN_Vorlisam_Close>(sam, "Vorlisam_Close")(h0);
        }
        save(buf, w, h, outDir + "/" + s.file, outW);
    }
    return 0;
}
