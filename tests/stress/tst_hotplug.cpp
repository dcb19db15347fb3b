#include "mainwindow.h"
#include "zebutton.h"
#include "zecam.h"
#include "zecamwidget.h"
#include "zecapturepanel.h"
#include "zedisplayimageview.h"
#include "zedisplaywidget.h"
#include "zefont.h"
#include "zeglobal.h"
#include "zelibloader.h"
#include "zemaploader.h"
#include "zemsgbox.h"
#include "zepanelwidget.h"
#include "zerecorddialog.h"
#include "zerecordpanel.h"
#include "zescam.h"
#include "zetabwidget.h"
#include "zetimerlabel.h"
#include "zeucam.h"

#include "livetest.h"
#include "motreltest.h"
#include "simtest.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QPushButton>
#include <QPointer>
#include <QProcess>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <memory>

// Cameras plugged and unplugged at random moments under the real main
// window's camera tab: the page follows through the SDKs' own hot-plug
// notices (nothing here calls enumCams), keeps at most one device open,
// and every recording cut short by an unplug is a playable file.
namespace {
SimControl g_cam;
SimControl g_sam;

bool fullRun()
{
    return qEnvironmentVariableIntValue("ZE_STRESS_FULL") != 0;
}

int cycles(int small, int full)
{
    return fullRun() ? full : small;
}

int threadCount()
{
    return QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

bool threadsBackTo(int count, int ms = 3000)
{
    QElapsedTimer t;
    t.start();
    while (threadCount() > count && t.elapsed() < ms)
        QTest::qWait(10);
    return threadCount() <= count;
}

void press(ZeButton* b)
{
    QTest::mousePress(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
    QTest::mouseRelease(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
}

// Counts the frames of the page's open camera; a frame from a camera the
// page let go counts as stale once the queue had time to drain.
class FrameWatch : public QObject
{
public:
    void follow(ZeCam* cam)
    {
        if (cam == m_cam)
            return;
        m_cam = cam;
        ++m_gen;
        m_frames = 0;
        m_changed.start();
        if (!cam)
            return;
        const int gen = m_gen;
        connect(cam, &ZeCam::eventImage, this, [this, gen] {
            if (gen == m_gen)
                ++m_frames;
            else if (m_changed.elapsed() > 300)
                ++stale;
        });
    }
    int frames() const { return m_frames; }
    int stale = 0;

private:
    QPointer<ZeCam> m_cam;
    int m_gen = 0;
    int m_frames = 0;
    QElapsedTimer m_changed;
};

// Ids the SDKs list now, as the page should list them.
QStringList enumerated()
{
    ZeLibLoader& l = ZeLibLoader::instance();
    QStringList out;
    VorlisamDevice s[VORLISAM_MAX_DEVICES];
    std::memset(s, 0, sizeof(s));
    const unsigned ns = l.Vorlisam_Enum(s);
    for (unsigned i = 0; i < ns && i < VORLISAM_MAX_DEVICES; ++i)
        out << QString::fromLatin1(s[i].id);
    VorlicamDeviceV2 u[VORLICAM_MAX_DEVICES];
    std::memset(u, 0, sizeof(u));
    const unsigned nu = l.Vorlicam_EnumV2(u);
    for (unsigned i = 0; i < nu && i < VORLICAM_MAX_DEVICES; ++i)
        out << QString::fromLatin1(u[i].id);
    out.sort();
    return out;
}

QStringList listedBy(ZeCamWidget* page)
{
    QStringList out;
    for (int i = 0; i < page->m_sCount; ++i)
        out << QString::fromLatin1(page->m_sDevices[i].id);
    for (int i = 0; i < page->m_uCount; ++i)
        out << QString::fromLatin1(page->m_uDevices[i].id);
    out.sort();
    return out;
}

QString openId(ZeCamWidget* page)
{
    if (auto* u = qobject_cast<ZeUCam*>(page->camera()))
        return QString::fromLatin1(u->deviceId());
    if (auto* s = qobject_cast<ZeSCam*>(page->camera()))
        return QString::fromLatin1(s->deviceId());
    return QString();
}

QString runTool(const QString& tool, const QStringList& args, int* exitCode)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(tool, args);
    if (!p.waitForFinished(60000)) {
        p.kill();
        *exitCode = -1;
        return QStringLiteral("%1 did not finish").arg(tool);
    }
    *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromLocal8Bit(p.readAll());
}
} // namespace

class TestHotplug : public QObject
{
    Q_OBJECT
    QTemporaryDir m_settings;
    std::unique_ptr<QLibrary> m_camLib;
    std::unique_ptr<QLibrary> m_samLib;
    QRandomGenerator m_rng;
    std::unique_ptr<MainWindow> m_window;

    int randomMs(int lo, int hi) { return lo + int(m_rng.bounded(quint32(hi - lo + 1))); }

    // The camera tab of a fresh main window, as a user reaches it.
    ZeCamWidget* openCameraTab()
    {
        m_window = std::make_unique<MainWindow>(1.0f);
        m_window->resize(1280, 800);
        m_window->show();
        m_window->onGetStarted();
        m_window->onMenuItemSelected(2);
        return qobject_cast<ZeCamWidget*>(m_window->m_tabWidget->currentPage());
    }

    // Leaves the tab (the page is destroyed) and the window.
    void closeWindow()
    {
        if (m_window)
            m_window->m_tabWidget->onTabClicked(0);
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private slots:
    void initTestCase()
    {
        quint32 seed = quint32(qEnvironmentVariableIntValue("ZE_STRESS_SEED"));
        if (!seed)
            seed = QRandomGenerator::global()->generate() | 1u;
        m_rng.seed(seed);
        std::printf("stress seed: %u (ZE_STRESS_SEED=%u repeats it)%s\n", seed, seed,
                    fullRun() ? ", full counts" : "");
        std::fflush(stdout);

        QVERIFY(m_settings.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        g_windowRatio = 1.0f;
        ZeFont::instance().init();
        ZeMapLoader::instance().loadXML(ZE_SOURCE_DIR "/i18n/en.xml", false);
        ZeLibLoader::instance().initFrom(ZE_OUT_DIR);
        QVERIFY(ZeLibLoader::instance().Encoder_Open);
        QVERIFY(loadStandIn(m_camLib, g_cam, "kelcam"));
        QVERIFY(loadStandIn(m_samLib, g_sam, "kelsam"));
    }

    void init()
    {
        g_cam.reset();
        g_sam.reset();
    }

    void cleanup()
    {
        dropModalWatchers();
        closeWindow();
        QCOMPARE(g_cam.openHandles(), 0u);
        QCOMPARE(g_sam.openHandles(), 0u);
    }

    // Live view; the open camera unplugged and plugged back after 0-300 ms.
    void liveUnplugReplug()
    {
        ZeCamWidget* page = openCameraTab();
        QVERIFY(page);
        QVERIFY(!page->camera());
        FrameWatch watch;
        QCOMPARE(g_cam.plug("cam-1", "Stress Cam", "hd720"), 0);
        const int n = cycles(20, 300);
        int live = 0; // threads with one camera running, after the first frames
        for (int i = 0; i < n; ++i) {
            QTRY_VERIFY_WITH_TIMEOUT(page->camera(), 2000);
            watch.follow(page->camera());
            QTRY_VERIFY2_WITH_TIMEOUT(watch.frames() > 0, qPrintable(QString("cycle %1: no frame").arg(i)), 2000);
            if (i == 0)
                live = threadCount();
            QVERIFY(g_cam.openHandles() <= 1u);
            QCOMPARE(g_cam.unplug("cam-1"), 0);
            QTest::qWait(randomMs(0, 300));
            QVERIFY(g_cam.openHandles() <= 1u);
            watch.follow(page->camera());
            QCOMPARE(g_cam.plug("cam-1", "Stress Cam", "hd720"), 0);
        }
        QTRY_VERIFY_WITH_TIMEOUT(page->camera(), 2000);
        watch.follow(page->camera());
        QTRY_VERIFY_WITH_TIMEOUT(watch.frames() > 0, 2000);
        QCOMPARE(watch.stale, 0);
        // No thread left behind by a closed camera.
        QVERIFY2(threadsBackTo(live), qPrintable(QString("%1 threads, %2 after the first open").arg(threadCount()).arg(live)));
        m_window->m_tabWidget->onTabClicked(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(g_cam.openHandles(), 0u);
        QVERIFY2(threadsBackTo(live - 1), qPrintable(QString("%1 threads after the page, %2 live").arg(threadCount()).arg(live)));
    }

    // One device in each SDK: the second SDK's opens first; when the open one
    // goes, the other opens in the same enumeration and gets the panels.
    void bothSdksOneGoes()
    {
        ZeCamWidget* page = openCameraTab();
        QVERIFY(page);
        const int n = cycles(10, 100);
        for (int i = 0; i < n; ++i) {
            g_cam.reset();
            g_sam.reset();
            QTRY_VERIFY_WITH_TIMEOUT(!page->camera(), 2000);
            QCOMPARE(g_cam.plug("cam-1", "Stress Cam", "hd720"), 0);
            QCOMPARE(g_sam.plug("sam-1", "Stress Sam", "awb1080"), 0);
            QTRY_COMPARE_WITH_TIMEOUT(listedBy(page), QStringList({"cam-1", "sam-1"}), 2000);
            QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<ZeSCam*>(page->camera()), 2000);
            QTest::qWait(randomMs(0, 200));
            QSignalSpy forwarded(m_window->m_tabWidget, &ZeTabWidget::hotplugForwarded);
            QCOMPARE(g_sam.unplug("sam-1"), 0);
            QVERIFY(forwarded.wait(2000));
            // The enumeration that dropped the open camera opened the other.
            QCoreApplication::processEvents();
            QCOMPARE(openId(page), QString("cam-1"));
            QVERIFY(qobject_cast<ZeUCam*>(page->camera()));
            QVERIFY(!page->m_displayWidget->m_panelWidget->isHidden());
            QCOMPARE(g_sam.openHandles(), 0u);
            QCOMPARE(g_cam.openHandles(), 1u);
        }
    }

    // Recordings in each format cut by an unplug 0.2-3 s after the start.
    void unplugWhileRecording()
    {
        QTemporaryDir out;
        ZeCamWidget* page = openCameraTab();
        QVERIFY(page);
        const char* formats[] = {"mp4", "wmv", "avi"};
        const char* codecs[] = {"h264", "wmv2", "mjpeg"};
        const int n = cycles(3, 30);
        for (int i = 0; i < n; ++i) {
            const int f = i % 3;
            QCOMPARE(g_cam.plug("cam-1", "Stress Cam", "hd720"), 0);
            QTRY_VERIFY_WITH_TIMEOUT(page->camera(), 2000);
            ZeCapturePanel* capture = page->m_displayWidget->m_panelWidget->m_capturePanel;
            QVERIFY(capture->m_snapBtn->isBtnEnabled()); // idle: not recording
            const QString name = QString("cut%1").arg(i);
            whenModal<ZeRecordDialog>([&](ZeRecordDialog* dlg) {
                QRadioButton* radio[] = {dlg->m_recordPanel->m_mp4Radio, dlg->m_recordPanel->m_wmvRadio,
                                         dlg->m_recordPanel->m_aviRadio};
                radio[f]->setChecked(true);
                dlg->m_recordPanel->setDirName(out.path());
                dlg->m_recordPanel->setFileName(name);
                press(dlg->m_startBtn);
            });
            press(capture->m_recordBtn);
            QPointer<ZeCam> cam = page->camera();
            QVERIFY(cam && cam->isRecording());
            const QString path = cam->recordPath();
            QVERIFY(path.endsWith(QString(".") + formats[f]));
            const QRect region = cam->recordRect();
            QTest::qWait(randomMs(200, 3000));
            const long long handedOver = cam->framesPushed();
            QCOMPARE(g_cam.unplug("cam-1"), 0);
            QTRY_VERIFY_WITH_TIMEOUT(!page->camera(), 2000);
            QVERIFY(!cam); // closed and gone, its writer with it
            ZeTimerLabel* clock = page->m_displayWidget->m_timerLabel;
            QVERIFY(clock->isHidden());
            QVERIFY(!clock->isRunning());

            QVERIFY2(QFile::exists(path), qPrintable(path));
            const mtest::ProbeInfo info = mtest::probe(path);
            QVERIFY2(info.ok, qPrintable(path + ": " + info.error));
            QCOMPARE(info.streamCount, 1);
            QCOMPARE(info.codecName, QString(codecs[f]));
            QCOMPARE(info.width, region.width() & ~1);
            QCOMPARE(info.height, region.height() & ~1);
            // Decoded in full, stopping at the first error. The frames keep the
            // camera's own times, closer than 1/30 s now and then, so the
            // decode keeps the file's time base instead of one tick a frame.
            int code = 0;
            const QString errors = runTool("ffmpeg", {"-nostdin", "-v", "error", "-xerror", "-i", path,
                                                      "-enc_time_base", "-1", "-f", "null", "-"},
                                           &code);
            QVERIFY2(code == 0 && errors.trimmed().isEmpty(), qPrintable(path + ": " + errors));
            // Frames handed over before the unplug are in the file; none after.
            const int frames = info.packets.isEmpty() ? 0 : mtest::countDecodedFrames(path);
            QVERIFY2(frames >= handedOver, qPrintable(QString("%1: %2 frames, %3 handed over before the unplug")
                                                          .arg(path).arg(frames).arg(handedOver)));
            QCOMPARE(qint64(frames), qint64(info.packets.size()));
        }
    }

    // The record dialog open when the camera goes: Start records from the
    // camera open then, or nothing.
    void unplugWithTheRecordDialogOpen()
    {
        QTemporaryDir out;
        ZeCamWidget* page = openCameraTab();
        QVERIFY(page);
        const int n = cycles(3, 10);
        for (int i = 0; i < n; ++i) {
            g_cam.reset();
            g_sam.reset();
            QTRY_VERIFY_WITH_TIMEOUT(!page->camera(), 2000);
            const bool another = i % 2;
            QCOMPARE(g_sam.plug("sam-1", "Stress Sam", "awb1080"), 0);
            if (another)
                QCOMPARE(g_cam.plug("cam-1", "Stress Cam", "hd720"), 0);
            QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<ZeSCam*>(page->camera()), 2000);
            const int waitMs = randomMs(0, 300);
            whenModal<ZeRecordDialog>([&](ZeRecordDialog* dlg) {
                dlg->m_recordPanel->setDirName(out.path());
                dlg->m_recordPanel->setFileName(QString("dialog%1").arg(i));
                g_sam.unplug("sam-1");
                QTest::qWait(waitMs); // the dialog's loop delivers the notice
                press(dlg->m_startBtn);
            });
            press(page->m_displayWidget->m_panelWidget->m_capturePanel->m_recordBtn);
            QTRY_VERIFY_WITH_TIMEOUT(!qobject_cast<ZeSCam*>(page->camera()), 2000);
            if (page->camera()) {
                QVERIFY(qobject_cast<ZeUCam*>(page->camera()));
                if (page->camera()->isRecording())
                    press(page->m_displayWidget->m_panelWidget->m_capturePanel->m_recordBtn);
            }
            QCOMPARE(g_sam.openHandles(), 0u);
        }
    }

    // A frozen picture's save dialog open when the camera goes: the picture
    // is saved all the same and the page goes on without the camera.
    void unplugWithTheSaveDialogOpen()
    {
        QTemporaryDir out;
        ZeCamWidget* page = openCameraTab();
        QVERIFY(page);
        ZeDisplayWidget* display = page->m_displayWidget;
        const int n = cycles(3, 10);
        for (int i = 0; i < n; ++i) {
            QCOMPARE(g_cam.plug("cam-1", "Stress Cam", "hd720"), 0);
            QTRY_VERIFY_WITH_TIMEOUT(page->camera(), 2000);
            QTRY_VERIFY_WITH_TIMEOUT(!display->m_view->image().isNull(), 5000);
            press(display->m_panelWidget->m_capturePanel->m_snapBtn);
            QVERIFY(display->isSnapshot());
            const int waitMs = randomMs(0, 300);
            whenModal<QFileDialog>([&](QFileDialog* dlg) {
                g_cam.unplug("cam-1");
                QTest::qWait(waitMs); // the dialog's loop delivers the notice
                dlg->setDirectory(out.path());
                static_cast<QDialog*>(dlg)->accept();
            });
            QTest::mouseClick(display->m_saveBtn, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!page->camera(), 2000);
            // The picture went into the folder chosen (under the name the
            // dialog ends with) and decodes; it is moved off for the next cycle.
            const QFileInfoList saved = QDir(out.path()).entryInfoList({"*.JPG"}, QDir::Files);
            QCOMPARE(saved.size(), 1);
            QVERIFY(!QImage(saved.first().filePath()).isNull());
            QVERIFY(QFile::remove(saved.first().filePath()));
            QVERIFY(!display->isSnapshot());
            QCOMPARE(g_cam.openHandles(), 0u);
        }
    }

    // A message box open when the camera goes: a picture that could not be
    // saved, or a recording the camera refused (both into a "folder" that is
    // a file, which refuses even root). The box closes with its button, the
    // page goes on without the camera, and the unsaved picture is still
    // there to be saved elsewhere.
    void unplugWithAMessageBoxOpen()
    {
        QTemporaryDir out;
        QFile blocker(out.filePath("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        ZeCamWidget* page = openCameraTab();
        QVERIFY(page);
        ZeDisplayWidget* display = page->m_displayWidget;
        ZeCapturePanel* capture = display->m_panelWidget->m_capturePanel;
        const int n = cycles(4, 20);
        for (int i = 0; i < n; ++i) {
            QCOMPARE(g_cam.plug("cam-1", "Stress Cam", "hd720"), 0);
            QTRY_VERIFY_WITH_TIMEOUT(page->camera(), 2000);
            QTRY_VERIFY_WITH_TIMEOUT(!display->m_view->image().isNull(), 5000);
            const int waitMs = randomMs(0, 300);
            bool boxShown = false;
            whenModal<ZeMsgBox>([&](ZeMsgBox* box) {
                boxShown = true;
                g_cam.unplug("cam-1");
                QTest::qWait(waitMs); // the box's loop delivers the notice
                const QList<ZeButton*> buttons = box->findChildren<ZeButton*>();
                QVERIFY(!buttons.isEmpty());
                press(buttons.first());
            });
            const bool picture = i % 2 == 0;
            if (picture) {
                press(capture->m_snapBtn);
                QVERIFY(display->isSnapshot());
                answerSaveDialog(out.filePath(QString("blocker/picture%1").arg(i)));
                QTest::mouseClick(display->m_saveBtn, Qt::LeftButton);
            } else {
                whenModal<ZeRecordDialog>([&](ZeRecordDialog* dlg) {
                    dlg->m_recordPanel->setDirName(blocker.fileName());
                    dlg->m_recordPanel->setFileName(QString("refused%1").arg(i));
                    press(dlg->m_startBtn);
                });
                press(capture->m_recordBtn);
            }
            QTRY_VERIFY_WITH_TIMEOUT(boxShown, 5000);
            QTRY_VERIFY_WITH_TIMEOUT(!page->camera(), 2000);
            QCOMPARE(g_cam.openHandles(), 0u);
            QVERIFY(!display->m_timerLabel->isVisible());
            if (picture) {
                // Nothing lost: the picture still saves, into a real folder.
                QVERIFY(display->isSnapshot());
                const QString name = out.filePath(QString("picture%1").arg(i));
                answerSaveDialog(name);
                QTest::mouseClick(display->m_saveBtn, Qt::LeftButton);
                QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(name + ".JPG"), 5000);
                QVERIFY(!QImage(name + ".JPG").isNull());
                QVERIFY(!display->isSnapshot());
            }
        }
        QCOMPARE(QDir(out.path()).entryList(QDir::Files).size(), 1 + (n + 1) / 2);
    }

    // Fifty plug changes within 100 ms end in one consistent device list.
    void burstOfPlugChanges()
    {
        ZeCamWidget* page = openCameraTab();
        QVERIFY(page);
        const int n = cycles(3, 10);
        for (int round = 0; round < n; ++round) {
            for (int k = 0; k < 50; ++k) {
                const bool sam = m_rng.bounded(2u);
                const QByteArray id = QByteArray(sam ? "sam-" : "cam-") + QByteArray::number(m_rng.bounded(4u));
                SimControl& sim = sam ? g_sam : g_cam;
                if (m_rng.bounded(2u))
                    sim.plug(id.constData(), "Burst", sam ? "awb1080" : "hd720");
                else
                    sim.unplug(id.constData());
                if (m_rng.bounded(4u) == 0)
                    QTest::qWait(randomMs(0, 6));
            }
            const QStringList now = enumerated();
            QTRY_COMPARE_WITH_TIMEOUT(listedBy(page), now, 3000);
            QTest::qWait(100);
            QCOMPARE(listedBy(page), now);
            if (now.isEmpty()) {
                QVERIFY(!page->camera());
            } else {
                QVERIFY(page->camera());
                QVERIFY2(now.contains(openId(page)), qPrintable(openId(page)));
            }
            QVERIFY(g_cam.openHandles() + g_sam.openHandles() <= 1u);
        }
    }
};

int main(int argc, char** argv)
{
    // Both stand-ins start without devices.
    QTemporaryDir lists;
    qputenv("KELCAM_SIM", (lists.path() + "/none").toUtf8());
    qputenv("KELSAM_SIM", (lists.path() + "/none").toUtf8());
    QApplication app(argc, argv);
    TestHotplug test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_hotplug.moc"
