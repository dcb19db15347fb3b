// Soak run of the real main window on the stand-in camera (1920 x 1080 at
// 30 fps): 60 s recordings in each format in turn, 10 s apart, a picture
// saved every 2 minutes, all through the window's own buttons. RSS, threads
// and open files go to a CSV every 5 s. Passes when, after a 2-minute
// warm-up, RSS between recordings grows less than 1 MB a minute (least-
// squares slope) and spreads less than 32 MB, threads and files are back to
// their idle count between recordings, and every recording plays in full.
//   ze_soak [MINUTES] [CSV]
#include "mainwindow.h"
#include "zeallocator.h"
#include "zebutton.h"
#include "zecam.h"
#include "zebuffer.h"
#include "zecamwidget.h"
#include "zecapturepanel.h"
#include "zedisplaywidget.h"
#include "zefont.h"
#include "zeglobal.h"
#include "zelibloader.h"
#include "zemaploader.h"
#include "zepanelwidget.h"
#include "zerecorddialog.h"
#include "zerecordpanel.h"
#include "zetabwidget.h"

#include "livetest.h"
#include "motreltest.h"
#include "simtest.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <cmath>
#include <malloc.h>
#include <cstdio>

namespace {

struct Sample
{
    double minutes;
    double rssMb;
    double heapMb;
    int threads;
    int files;
    bool recording;
};

double rssMb()
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

// Bytes the program holds from malloc, all arenas, mmapped blocks included:
// RSS growing while this stays flat is memory the allocator keeps, not ours.
double heapMb()
{
    const struct mallinfo2 mi = mallinfo2();
    return double(mi.uordblks + mi.hblkhd) / (1024.0 * 1024.0);
}

int countIn(const char* dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size();
}

void press(ZeButton* b)
{
    QTest::mousePress(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
    QTest::mouseRelease(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
}

struct Recording
{
    QString path;
    long long pushed = 0;
    long long dropped = 0;
};

} // namespace

int main(int argc, char** argv)
{
    // As the program does at start.
    if (!qEnvironmentVariableIsSet("ZE_SOAK_SLIDING_THRESHOLD"))
        ZeTuneAllocator();
    QTemporaryDir lists;
    qputenv("KELCAM_SIM", (lists.path() + "/none").toUtf8());
    qputenv("KELSAM_SIM", (lists.path() + "/none").toUtf8());
    QApplication app(argc, argv);
    const double minutes = argc > 1 ? QString(argv[1]).toDouble() : 10.0;
    const QString csvPath = argc > 2 ? QString(argv[2]) : QString("soak.csv");

    QTemporaryDir home;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.path());
    g_windowRatio = 1.0f;
    ZeFont::instance().init();
    ZeMapLoader::instance().loadXML(ZE_SOURCE_DIR "/i18n/en.xml", false);
    ZeLibLoader::instance().initFrom(ZE_OUT_DIR);
    std::unique_ptr<QLibrary> camLib;
    SimControl cam;
    if (!loadStandIn(camLib, cam, "kelcam")) {
        std::fprintf(stderr, "soak: stand-in camera library not found\n");
        return 2;
    }
    cam.setFrameRate(30);
    QTemporaryDir out;

    MainWindow window(1.0f);
    window.resize(1600, 900);
    window.show();
    window.onGetStarted();
    window.onMenuItemSelected(2);
    auto* page = qobject_cast<ZeCamWidget*>(window.m_tabWidget->currentPage());
    cam.plug("soak-1", "Soak Cam", "hd1080");
    QElapsedTimer clock;
    clock.start();
    while (!page->camera() && clock.elapsed() < 5000)
        QTest::qWait(20);
    if (!page->camera()) {
        std::fprintf(stderr, "soak: the camera did not open\n");
        return 2;
    }
    ZeCapturePanel* capture = page->m_displayWidget->m_panelWidget->m_capturePanel;

    QFile csv(csvPath);
    if (!csv.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "soak: cannot write %s\n", qPrintable(csvPath));
        return 2;
    }
    QTextStream csvOut(&csv);
    csvOut << "seconds,rss_mb,heap_mb,threads,open_files,recording\n";
    QVector<Sample> samples;
    auto sample = [&] {
        const Sample s{clock.elapsed() / 60000.0, rssMb(), heapMb(), countIn("/proc/self/task"), countIn("/proc/self/fd"),
                       page->camera() && page->camera()->isRecording()};
        samples << s;
        csvOut << QString::number(s.minutes * 60, 'f', 1) << ',' << QString::number(s.rssMb, 'f', 1) << ','
               << QString::number(s.heapMb, 'f', 1) << ',' << s.threads << ',' << s.files << ',' << int(s.recording) << '\n';
        csvOut.flush();
    };
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, sample);
    sampler.start(5000);
    sample();

    const qint64 endMs = qint64(minutes * 60000);
    const char* formats[] = {"mp4", "wmv", "avi"};
    QVector<Recording> recordings;
    QStringList failures;
    int idleThreads = -1, idleFiles = -1, pictures = 0;
    qint64 nextPictureMs = 0;
    for (int i = 0; clock.elapsed() + 70000 <= endMs || recordings.isEmpty(); ++i) {
        // Idle gap: threads and files back to their count before the first
        // recording; a picture saved when one is due.
        QTest::qWait(10000);
        const int threads = countIn("/proc/self/task"), files = countIn("/proc/self/fd");
        if (idleThreads < 0) {
            idleThreads = threads;
            idleFiles = files;
        } else if (threads > idleThreads || files > idleFiles) {
            failures << QString("gap %1: %2 threads, %3 files (idle %4, %5)")
                            .arg(i).arg(threads).arg(files).arg(idleThreads).arg(idleFiles);
        }
        if (clock.elapsed() >= nextPictureMs) {
            press(capture->m_snapBtn);
            const QString name = out.filePath(QString("picture%1").arg(pictures++));
            whenModal<QFileDialog>([name](QFileDialog* dlg) {
                dlg->selectFile(name);
                static_cast<QDialog*>(dlg)->accept();
            });
            QTest::mouseClick(page->m_displayWidget->m_saveBtn, Qt::LeftButton);
            nextPictureMs += 120000;
        }

        const int f = i % 3;
        whenModal<ZeRecordDialog>([&](ZeRecordDialog* dlg) {
            QRadioButton* radio[] = {dlg->m_recordPanel->m_mp4Radio, dlg->m_recordPanel->m_wmvRadio,
                                     dlg->m_recordPanel->m_aviRadio};
            radio[f]->setChecked(true);
            dlg->m_recordPanel->setDirName(out.path());
            dlg->m_recordPanel->setFileName(QString("soak%1").arg(i));
            press(dlg->m_startBtn);
        });
        press(capture->m_recordBtn);
        ZeCam* c = page->camera();
        if (!c || !c->isRecording()) {
            failures << QString("recording %1 (%2) did not start").arg(i).arg(formats[f]);
            break;
        }
        QTest::qWait(60000);
        Recording r;
        r.path = c->recordPath();
        r.dropped = c->m_buffer ? c->m_buffer->droppedCount() : -1;
        press(capture->m_recordBtn);
        r.pushed = c->framesPushed();
        recordings << r;
        QTest::qWait(2000);
        const double after = rssMb();
        // Tells memory the allocator keeps for reuse from memory still in use.
        if (qEnvironmentVariableIsSet("ZE_SOAK_TRIM"))
            malloc_trim(0);
        std::printf("recording %d: %s, %lld frames, %lld dropped; RSS %.0f MB after it, %.0f MB trimmed, "
                    "heap in use %.0f MB\n",
                    i, qPrintable(QFileInfo(r.path).fileName()), r.pushed, r.dropped, after, rssMb(), heapMb());
        std::fflush(stdout);
    }
    while (clock.elapsed() < endMs)
        QTest::qWait(1000);
    sampler.stop();
    sample();

    // Every recording plays: all its frames decode without an error.
    long long dropped = 0;
    for (const Recording& r : recordings) {
        dropped += qMax(0LL, r.dropped);
        const int frames = mtest::countDecodedFrames(r.path);
        QString error;
        mtest::runFfmpeg({"-v", "error", "-xerror", "-i", r.path, "-enc_time_base", "-1", "-f", "null", "-"}, &error);
        if (frames != r.pushed || !error.trimmed().isEmpty())
            failures << QString("%1: %2 frames decoded, %3 handed over %4")
                            .arg(r.path).arg(frames).arg(r.pushed).arg(error.trimmed());
    }

    // RSS after the warm-up: least-squares slope and spread. While a
    // recording runs the encoder's own working set comes on top (x264 at
    // 1080p holds a few hundred megabytes of look-ahead), so the rule is
    // applied to the samples between recordings; all samples are printed too.
    struct Fit
    {
        double slope = 0, spread = 0;
        int n = 0;
    };
    auto fit = [&samples](bool idleOnly) {
        double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0, lo = 1e18, hi = -1e18;
        for (const Sample& s : samples) {
            if (s.minutes < 2.0 || (idleOnly && s.recording))
                continue;
            n += 1;
            sx += s.minutes;
            sy += s.rssMb;
            sxx += s.minutes * s.minutes;
            sxy += s.minutes * s.rssMb;
            lo = qMin(lo, s.rssMb);
            hi = qMax(hi, s.rssMb);
        }
        Fit f;
        f.n = int(n);
        f.slope = n >= 2 && (n * sxx - sx * sx) > 0 ? (n * sxy - sx * sy) / (n * sxx - sx * sx) : 0;
        f.spread = n > 0 ? hi - lo : 0;
        return f;
    };
    const Fit idle = fit(true), all = fit(false);
    double peak = 0;
    for (const Sample& s : samples)
        peak = qMax(peak, s.rssMb);
    std::printf("soak: %.1f min, %d recordings, %d pictures, %lld frames dropped\n", clock.elapsed() / 60000.0,
                int(recordings.size()), pictures, dropped);
    std::printf("soak: RSS between recordings after warm-up: slope %.2f MB/min (limit 1), spread %.1f MB "
                "(limit 32), %d samples\n",
                idle.slope, idle.spread, idle.n);
    std::printf("soak: RSS of all samples after warm-up: slope %.2f MB/min, spread %.1f MB, peak %.0f MB\n",
                all.slope, all.spread, peak);
    std::printf("soak: idle %d threads, %d open files; CSV %s\n", idleThreads, idleFiles, qPrintable(csvPath));
    if (minutes >= 3 && (idle.slope >= 1.0 || idle.spread >= 32.0))
        failures << QString("RSS between recordings: slope %1 MB/min, spread %2 MB").arg(idle.slope).arg(idle.spread);
    for (const QString& f : failures)
        std::printf("soak FAILED: %s\n", qPrintable(f));
    if (failures.isEmpty())
        std::printf("soak passed\n");
    window.m_tabWidget->onTabClicked(0);
    return failures.isEmpty() ? 0 : 1;
}
