// bench_record [seconds]: each case opens a stand-in camera with the real
// camera object, runs it live, then records for the same time, and prints
// one row of figures. Files go to a temporary folder and are counted with
// ffprobe.
#include "zebuffer.h"
#include "zelibloader.h"
#include "zemeasurebuffer.h"
#include "zeucam.h"
#include "zevideoparam.h"

#include "simtest.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLibrary>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <sys/resource.h>

namespace {
SimControl g_sim;

// User plus system time of the whole process, all its threads included; a child process such as
// ffprobe is not counted.
double cpuSeconds()
{
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_utime.tv_sec + ru.ru_stime.tv_sec + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

// Runs the event loop for ms milliseconds; returns the CPU share (100 = one core).
double runFor(int ms)
{
    const double c0 = cpuSeconds();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // Divides by the time that really passed, since the last pass of the loop may overrun ms. 1.5
    // s of CPU over 2 s gives 75, and several busy threads can take it above 100.
    return 100.0 * (cpuSeconds() - c0) / (t.elapsed() / 1000.0);
}

// Lets ffprobe count the packets of the first video stream. Returns -1 if ffprobe doesn't start,
// takes longer than two minutes or prints something that isn't a number, so -1 in the table means
// not counted, while 0 means an empty stream.
long long packetsInFile(const QString& path)
{
    QProcess p;
    p.start("ffprobe", {"-v", "error", "-select_streams", "v:0", "-count_packets", "-show_entries",
                        "stream=nb_read_packets", "-of", "default=nokey=1:noprint_wrappers=1", path});
    if (!p.waitForFinished(120000))
        return -1;
    bool ok = false;
    const long long n = p.readAllStandardOutput().trimmed().toLongLong(&ok);
    return ok ? n : -1;
}

struct Case {
    const char* profile;
    int format;
};
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // atoi gives 0 for text that isn't a number, which max raises to 1; the writer's share below
    // divides by this value.
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 30;
    QTemporaryDir tmp;
    // Must come before the first QSettings object is created, as the path doesn't affect existing
    // ones; it keeps the user's own settings out of the run.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, tmp.filePath("settings"));

    ZeLibLoader::instance().initFrom(ZE_OUT_DIR);
    // Entry points are null when they were not resolved, so these two are tested before the run
    // calls through the loader.
    if (!ZeLibLoader::instance().Vorlicam_Open || !ZeLibLoader::instance().Encoder_Open) {
        std::fprintf(stderr, "libraries not found in %s\n", ZE_OUT_DIR);
        return 1;
    }
    ZeLibLoader::instance().Motrel_Init();
    QLibrary sim(ZE_OUT_DIR "/libkelcam");
    if (!sim.load() || !g_sim.bind(sim, "KelcamSim")) {
        std::fprintf(stderr, "no stand-in control\n");
        return 1;
    }

    const Case cases[] = {{"hd1080", VIDEO_FORMAT_MP4}, {"hd1080", VIDEO_FORMAT_AVI}, {"uhd", VIDEO_FORMAT_MP4}};
    std::printf("%d s live, then %d s recording per case\n", seconds, seconds);
    std::printf("%-7s %-10s %-4s %9s %7s %7s %7s %7s %7s %8s %8s %9s\n", "camera", "size", "fmt", "delivered",
                "queued", "dropped", "atstop", "pushed", "infile", "cpu-live", "cpu-rec", "writer");
    for (const Case& c : cases) {
        g_sim.reset();
        const char* id = "bench-1";
        g_sim.plug(id, "Bench Cam", c.profile);
        VorlicamDeviceV2 arr[VORLICAM_MAX_DEVICES];
        std::memset(arr, 0, sizeof(arr));
        const unsigned n = ZeLibLoader::instance().Vorlicam_EnumV2(arr);
        const VorlicamDeviceV2* dev = nullptr;
        // Bounded by the array as well as by n, so a larger count can't read past arr. dev points
        // into arr, which lasts for the whole case.
        for (unsigned i = 0; i < n && i < VORLICAM_MAX_DEVICES; ++i)
            if (qstrncmp(arr[i].id, id, sizeof(arr[i].id)) == 0)
                dev = &arr[i];
        if (!dev)
            return 1;

        ZeUCam cam(*dev);
        if (cam.openDevice() != 0)
            return 1;
        // The measure buffer is a singleton that outlives the case, so the size is set again for
        // each camera and the region cleared before recording starts.
        ZeMeasureBuffer::instance().imgWidth = cam.m_width;
        ZeMeasureBuffer::instance().imgHeight = cam.m_height;
        ZeMeasureBuffer::instance().roi = QRect();
        long long delivered = 0;
        QObject::connect(&cam, &ZeCam::eventImage, [&delivered](void*, int, int) { ++delivered; });

        runFor(1000); // the stream settles
        const double cpuLive = runFor(seconds * 1000);

        VideoParam p;
        p.format = c.format;
        p.dir = tmp.path();
        // The format number keeps the two hd1080 cases in separate files.
        p.fileName = QString("%1-%2").arg(c.profile).arg(c.format);
        if (!cam.startRecord(p))
            return 1;
        // Restarts the count so that the settling and live stretches stay out of the delivered
        // column.
        delivered = 0;
        const double cpuRec = runFor(seconds * 1000);
        // Read while the recording still runs: the waiting count is the backlog at the moment of
        // stopping, which a later reading would miss.
        const long long queued = cam.m_buffer->queuedCount();
        const long long dropped = cam.m_buffer->droppedCount();
        const int atStop = cam.m_buffer->waitingCount();
        const QString path = cam.recordPath();
        cam.stopRecord();
        // Read after the stop, so frames pushed while it finishes are included, and the file is
        // probed only once recording has ended.
        const long long pushed = cam.framesPushed();
        const double writerCpu = cam.writerCpuUs() / 1e6;
        cam.closeDevice();
        const long long inFile = packetsInFile(path);

        std::printf("%-7s %4dx%-5d %-4s %9lld %7lld %7lld %7d %7lld %7lld %7.1f%% %7.1f%% %7.1f%%\n", c.profile,
                    cam.recordRect().width(), cam.recordRect().height(), c.format == VIDEO_FORMAT_MP4 ? "mp4" : "avi",
                    delivered, queued, dropped, atStop, pushed, inFile, cpuLive, cpuRec,
                    100.0 * writerCpu / seconds);
        std::fflush(stdout);
    }
    std::printf("cpu: process CPU in %% of one core; writer: the writer thread's CPU over the recording\n");
    return 0;
}
