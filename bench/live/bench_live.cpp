// The live camera page on the stand-in camera, in a 1920 x 1080 window: what
// each frame costs the GUI thread (pull, copy, paint), how many delivered
// frames are painted, the delay from the SDK's frame event to the end of the
// paint that shows it and how much of it the event waited for the GUI thread
// (a backlog shows there), and the time from opening the page to its first
// painted frame.
// Usage: bench_live [seconds per case]
#include "zecam.h"
#include "zecamwidget.h"
#include "zedisplayimageview.h"
#include "zedisplaywidget.h"
#include "zefont.h"
#include "zeglobal.h"
#include "zemeasurewidget.h"
#include "zelibloader.h"
#include "zemaploader.h"
#include "zeucam.h"

#include "simtest.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <mutex>
#include <vector>

namespace {

SimControl g_sim;
QElapsedTimer g_clock;

double nowMs() { return g_clock.nsecsElapsed() / 1e6; }

struct Stats {
    std::vector<double> v;
    double pct(double p) const
    {
        if (v.empty())
            return 0;
        std::vector<double> s = v;
        std::sort(s.begin(), s.end());
        return s[std::min(s.size() - 1, size_t(p * (s.size() - 1) + 0.5))];
    }
};

// Times the events of one object: the camera's queued frame events and the
// view's paints.
class Probe : public QObject
{
public:
    QObject* cam = nullptr;
    QWidget* view = nullptr;
    QWidget* canvas = nullptr; // painted after the view, in the same pass
    double viewPaint = 0;
    ZeDisplayWidget* page = nullptr;

    std::mutex m;
    std::deque<double> frameSdk; // SDK times of the recent frame events
    long sdkEvents = 0;     // frame events

    double eventStart = 0;
    double shownSdkTime = -1; // SDK time of the frame in the view, not yet painted
    Stats pull, copy, paint, delay, queue;
    long delivered = 0;
    long painted = 0;
    double firstPaint = -1;
    double firstSdk = -1;

    void onSdkEvent(unsigned code)
    {
        std::lock_guard<std::mutex> l(m);
        if (code == VORLICAM_EVENT_IMAGE) {
            if (firstSdk < 0)
                firstSdk = nowMs();
            frameSdk.push_back(nowMs());
            if (frameSdk.size() > 64)
                frameSdk.pop_front();
            ++sdkEvents;
        }
    }

    bool eventFilter(QObject* obj, QEvent* e) override
    {
        if (obj == cam && e->type() == QEvent::MetaCall) {
            m_current = nowMs();
            eventStart = nowMs();
            return false;
        }
        if (obj == view && e->type() == QEvent::Paint) {
            const double t0 = nowMs();
            static_cast<QObject*>(view)->event(e);
            viewPaint = nowMs() - t0;
            return true;
        }
        if (obj == canvas && e->type() == QEvent::Paint) {
            const double t0 = nowMs() - viewPaint;
            viewPaint = 0;
            static_cast<QObject*>(canvas)->event(e);
            const double t1 = nowMs();
            if (shownSdkTime >= 0) {
                // The SDK thread stamps its event just after posting it, so
                // the GUI thread may take it first: the frame's SDK time is
                // the stamp nearest to when its call arrived.
                double sdk = shownSdkTime;
                {
                    std::lock_guard<std::mutex> l(m);
                    double best = 1e9;
                    for (double t : frameSdk) {
                        if (std::abs(t - shownSdkTime) < best) {
                            best = std::abs(t - shownSdkTime);
                            sdk = t;
                        }
                    }
                }
                queue.v.push_back(shownSdkTime - sdk);
                paint.v.push_back(t1 - t0);
                delay.v.push_back(t1 - sdk);
                ++painted;
                if (firstPaint < 0)
                    firstPaint = t1;
                shownSdkTime = -1;
            }
            return true;
        }
        return false;
    }

    void onFrame(void* rgb, int w, int h)
    {
        const double t1 = nowMs();
        page->present(rgb, w, h);
        const double t2 = nowMs();
        pull.v.push_back(t1 - eventStart);
        copy.v.push_back(t2 - t1);
        shownSdkTime = m_current;
        ++delivered;
    }

private:
    double m_current = 0;
};

void runCase(const char* label, const char* profile, double seconds)
{
    g_sim.reset();
    g_sim.plug("bench-cam", "Bench camera", profile);

    QWidget window;
    window.resize(1920, 1080);
    window.show();
    QApplication::processEvents();

    const double open0 = nowMs();
    auto* page = new ZeCamWidget(&window);
    page->resize(window.size());
    page->show();
    auto* cam = qobject_cast<ZeUCam*>(page->camera());
    if (!cam) {
        std::printf("%s: no camera opened\n", label);
        delete page;
        return;
    }
    Probe probe;
    probe.cam = cam;
    probe.page = page->m_displayWidget;
    probe.view = page->m_displayWidget->m_view;
    cam->installEventFilter(&probe);
    probe.view->installEventFilter(&probe);
    probe.canvas = page->m_displayWidget->m_view->m_measureWidget;
    probe.canvas->installEventFilter(&probe);
    QObject::connect(cam, &ZeUCam::vorlicamEvent, &probe,
                     [&probe](unsigned ev) { probe.onSdkEvent(ev); },
                     Qt::DirectConnection);
    QObject::disconnect(cam, &ZeCam::eventImage, page->m_displayWidget, &ZeDisplayWidget::present);
    QObject::connect(cam, &ZeCam::eventImage, &probe,
                     [&probe](void* rgb, int w, int h) { probe.onFrame(rgb, w, h); });

    // The first frame, then the measured stretch.
    QElapsedTimer wait;
    wait.start();
    while (probe.firstPaint < 0 && wait.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    const double first = probe.firstPaint - open0;
    double firstSdk;
    {
        std::lock_guard<std::mutex> l(probe.m);
        firstSdk = probe.firstSdk - open0;
    }
    probe.pull.v.clear();
    probe.copy.v.clear();
    probe.paint.v.clear();
    probe.delay.v.clear();
    probe.queue.v.clear();
    probe.delivered = probe.painted = 0;
    const long sdk0 = probe.sdkEvents;
    wait.restart();
    while (wait.elapsed() < seconds * 1000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    const long sdkN = probe.sdkEvents - sdk0;

    std::printf("%-22s %4dx%-4d first frame %7.1f ms (the stand-in's first frame event at %.1f) | per frame ms (median/p95): pull %.2f/%.2f  copy %.2f/%.2f  "
                "paint %.2f/%.2f  total %.2f | fps camera %.1f shown %.1f  painted/delivered %.2f  "
                "delay %.1f/%.1f ms, of it waiting in the queue %.1f/%.1f (max %.1f)\n",
                label, cam->m_width, cam->m_height, first, firstSdk, probe.pull.pct(0.5), probe.pull.pct(0.95),
                probe.copy.pct(0.5), probe.copy.pct(0.95), probe.paint.pct(0.5), probe.paint.pct(0.95),
                probe.pull.pct(0.5) + probe.copy.pct(0.5) + probe.paint.pct(0.5), sdkN / seconds,
                probe.painted / seconds, probe.delivered ? double(probe.painted) / probe.delivered : 0.0,
                probe.delay.pct(0.5), probe.delay.pct(0.95), probe.queue.pct(0.5), probe.queue.pct(0.95),
                probe.queue.pct(1.0));
    std::fflush(stdout);
    delete page;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    // Only the camera of each case is plugged.
    qputenv("KELCAM_SIM", (home.path() + "/none").toUtf8());
    qputenv("KELSAM_SIM", (home.path() + "/none").toUtf8());
    QApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
    g_clock.start();
    g_windowRatio = 1.0f;
    ZeFont::instance().init();
    ZeMapLoader::instance().initFrom(ZE_OUT_DIR, "en");
    ZeLibLoader::instance().initFrom(ZE_OUT_DIR);
    QLibrary sim(ZE_OUT_DIR "/libkelcam");
    if (!sim.load() || !g_sim.bind(sim, "KelcamSim")) {
        std::fprintf(stderr, "cannot steer the stand-in camera\n");
        return 2;
    }
    runCase("1080p (hd1080, 30 fps)", "hd1080", seconds);
    runCase("4K (uhd, its cap)", "uhd", seconds);
    return 0;
}
