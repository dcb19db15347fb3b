/*
 * Runs the camera page as a whole: devices are plugged into two simulated SDK libraries, the page
 * opens one, and the tests press its record button, answer the dialog and inspect the resulting
 * file. The page looks for devices when it is built and when enumCams() is called, so a test calls
 * that itself after an unplug. whenModal() has to come before the press that opens the dialog,
 * because that press returns only after the dialog closes. The simulators are shared by all tests,
 * so devices are cleared before each.
 */
#include "zebutton.h"
#include "zecamwidget.h"
#include "zecapturepanel.h"
#include "zedisplaywidget.h"
#include "zeexppanel.h"
#include "zefont.h"
#include "zeglobal.h"
#include "zelibloader.h"
#include "zemaploader.h"
#include "zemsgbox.h"
#include "zepanelwidget.h"
#include "zerecorddialog.h"
#include "zerecordpanel.h"
#include "zescam.h"
#include "zetimerlabel.h"
#include "zeucam.h"
#include "zewbpanel.h"

#include "livetest.h"
#include "motreltest.h"
#include "simtest.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <memory>

// Recording from the camera page, with the record dialog answered from a
// timer, on the stand-in cameras and the real video library; and the panels
// second-SDK devices get. Both stand-ins start without devices.

namespace {
SimControl g_camSim;
SimControl g_samSim;

ZeButton* recordButton(ZeCamWidget& page)
{
    return page.m_displayWidget->m_panelWidget->m_capturePanel->m_recordBtn;
}

ZeButton* snapButton(ZeCamWidget& page)
{
    return page.m_displayWidget->m_panelWidget->m_capturePanel->m_snapBtn;
}

void clearDevices()
{
    g_camSim.reset();
    g_samSim.reset();
}

// Plugs a device and opens it directly, without a page. The result is null when plugging, finding
// or opening fails, so the caller has to check it, and also has to close the device: cleanup()
// expects no open handles.
std::unique_ptr<ZeSCam> openKelsam(const char* id, const char* profile)
{
    if (g_samSim.plug(id, nullptr, profile) != 0)
        return nullptr;
    VorlisamDevice arr[VORLISAM_MAX_DEVICES];
    std::memset(arr, 0, sizeof(arr));
    const unsigned n = ZeLibLoader::instance().Vorlisam_Enum(arr);
    // The count comes from the library and is checked against the array size too, so a count above
    // VORLISAM_MAX_DEVICES cannot lead to a read past the array.
    for (unsigned i = 0; i < n && i < VORLISAM_MAX_DEVICES; ++i) {
        if (qstrcmp(arr[i].id, id) == 0) {
            auto cam = std::make_unique<ZeSCam>(arr[i]);
            if (cam->openDevice() < 0)
                return nullptr;
            return cam;
        }
    }
    return nullptr;
}
} // namespace

class TestRecordPage : public QObject
{
    Q_OBJECT
    QTemporaryDir m_settingsDir;
    std::unique_ptr<QLibrary> m_camLib;
    std::unique_ptr<QLibrary> m_samLib;

private slots:
    void initTestCase()
    {
        QVERIFY(m_settingsDir.isValid());
        // Has to come before the first QSettings object, since setPath() does not affect existing
        // ones. From here on, native user settings live in a temporary folder.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
        g_windowRatio = 1.0f;
        ZeFont::instance().init();
        ZeMapLoader::instance().loadXML(ZE_SOURCE_DIR "/i18n/en.xml", false);
        ZeLibLoader::instance().initFrom(ZE_OUT_DIR);
        // A failure in initTestCase() makes Qt Test skip all test functions, so an encoder that
        // was not resolved shows up here and not as a recording error later.
        QVERIFY(ZeLibLoader::instance().Encoder_Open);
        ZeLibLoader::instance().Motrel_Init();
        QVERIFY(loadStandIn(m_camLib, g_camSim, "kelcam"));
        QVERIFY(loadStandIn(m_samLib, g_samSim, "kelsam"));
    }

    void init()
    {
        clearDevices();
        std::unique_ptr<QSettings> s(openStore());
        s->clear();
    }

    void cleanup()
    {
        // Comes first because a failing QCOMPARE leaves the function at once, and the watchers
        // must be dropped in that case too.
        dropModalWatchers();
        QCOMPARE(g_camSim.openHandles(), 0u);
        QCOMPARE(g_samSim.openHandles(), 0u);
    }

    // --- the side panel ---

    void secondSdkPanels_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<bool>("automatic");
        QTest::newRow("flags 0x01: automatic white balance, low light") << "awb1080" << true;
        QTest::newRow("flags 0x00: R, G, B, no low light") << "rgb720" << false;
        QTest::newRow("flags 0x09: automatic white balance, low light") << "mixed4k" << true;
    }

    void secondSdkPanels()
    {
        QFETCH(QString, profile);
        QFETCH(bool, automatic);
        auto cam = openKelsam("sam-1", qPrintable(profile));
        QVERIFY(cam);
        ZePanelWidget side(true);
        side.installCam(cam.get());
        // The two panels have different classes, and the conditional operator needs one common
        // type. The casts give both branches the base type used for the comparison.
        QCOMPARE(side.m_wbPanel, automatic ? static_cast<ZeWbPanel*>(side.m_aWbPanel)
                                           : static_cast<ZeWbPanel*>(side.m_rgbWbPanel));
        QVERIFY(!side.m_wbPanel->isHidden());
        QCOMPARE(side.m_expPanel->llMode(), automatic);
        QVERIFY(side.m_tWbPanel->isHidden());
        side.installCam(nullptr);
        cam->closeDevice();
    }

    // --- the camera page ---

    void bothSdksOpenTheSecond_data()
    {
        QTest::addColumn<QString>("samProfile");
        QTest::addColumn<int>("type");
        QTest::newRow("kelsam device first") << "awb1080" << int(CAM_TYPE_S);
        QTest::newRow("a model outside the list never opens") << "foreign" << int(CAM_TYPE_U);
    }

    void bothSdksOpenTheSecond()
    {
        QFETCH(QString, samProfile);
        QFETCH(int, type);
        clearDevices();
        // The cam device is plugged first, yet the kelsam one is preferred when its model is
        // accepted. plug() succeeds for the foreign model as well; it is left out later, so
        // m_sCount stays 0.
        QCOMPARE(g_camSim.plug("cam-1", "Page Cam", "hd720"), 0);
        QCOMPARE(g_samSim.plug("sam-1", "Page Sam", qPrintable(samProfile)), 0);
        ZeCamWidget page;
        QVERIFY(page.camera());
        QCOMPARE(int(page.camera()->m_type), type);
        QCOMPARE(page.m_sCount, type == CAM_TYPE_S ? 1 : 0);
    }

    void vanishedSecondSdkCameraClosed()
    {
        clearDevices();
        QCOMPARE(g_camSim.plug("cam-1", "Page Cam", "hd720"), 0);
        QCOMPARE(g_samSim.plug("sam-1", "Page Sam", "awb1080"), 0);
        ZeCamWidget page;
        QVERIFY(qobject_cast<ZeSCam*>(page.camera()));
        QCOMPARE(g_samSim.unplug("sam-1"), 0);
        page.enumCams();
        // Closed, and the remaining camera opened in the same pass.
        QVERIFY(qobject_cast<ZeUCam*>(page.camera()));
        QCOMPARE(g_samSim.openHandles(), 0u);
    }

    void recordFromThePage()
    {
        clearDevices();
        QCOMPARE(g_camSim.plug("cam-1", "Page Cam", "hd720"), 0);
        QTemporaryDir out;
        // Held by pointer, because the stored choices are checked both before and after the page
        // is destroyed.
        auto page = std::make_unique<ZeCamWidget>();
        QVERIFY(page->camera());
        bool seen = false;
        whenModal<ZeRecordDialog>([&](ZeRecordDialog* dlg) {
            seen = true;
            dlg->m_recordPanel->m_aviRadio->setChecked(true);
            dlg->m_recordPanel->setDirName(out.path());
            dlg->m_recordPanel->setFileName("page");
            press(dlg->m_startBtn);
        });
        press(recordButton(*page));
        QVERIFY(seen);
        QVERIFY(page->camera()->isRecording());
        QVERIFY(!page->m_displayWidget->m_timerLabel->isHidden());
        QVERIFY(!snapButton(*page)->isBtnEnabled());
        // Waits with the event loop running until five frames have been pushed, 10 seconds at
        // most. Without it the stop could come before the first frame and the file would prove
        // nothing.
        QTRY_VERIFY_WITH_TIMEOUT(page->camera()->framesPushed() >= 5, 10000);

        press(recordButton(*page)); // stops, no dialog
        QVERIFY(!page->camera()->isRecording());
        QVERIFY(page->m_displayWidget->m_timerLabel->isHidden());
        QVERIFY(snapButton(*page)->isBtnEnabled());
        const QString path = out.filePath("page.avi");
        // Each pushed frame must be decodable as soon as the stopping press returns, so the stop
        // has to write out what the encoder still holds and finish the file. The camera keeps its
        // count after recording ends.
        QCOMPARE(qint64(mtest::countDecodedFrames(path)), page->camera()->framesPushed());

        // Choices reach the settings when the page goes.
        {
            std::unique_ptr<QSettings> s(openStore());
            QVERIFY(!s->contains("VideoParamFormat"));
        }
        page.reset();
        std::unique_ptr<QSettings> s(openStore());
        QCOMPARE(s->value("VideoParamFormat").toInt(), 2);
        QCOMPARE(s->value("VideoParamDir").toString(), out.path());
    }

    void closedDialogRecordsNothing()
    {
        clearDevices();
        QCOMPARE(g_camSim.plug("cam-1", "Page Cam", "hd720"), 0);
        QTemporaryDir out;
        ZeCamWidget page;
        whenModal<ZeRecordDialog>([&](ZeRecordDialog* dlg) {
            dlg->m_recordPanel->setDirName(out.path());
            dlg->navBar()->closeButton()->click();
        });
        press(recordButton(page));
        QVERIFY(!page.camera()->isRecording());
        QVERIFY(page.m_displayWidget->m_timerLabel->isHidden());
        QVERIFY(QDir(out.path()).isEmpty());
    }

    // The dialog's loop runs the hot-plug: the camera it was opened for can
    // be gone (or replaced) when Start is pressed.
    void unplugWhileTheDialogIsOpen_data()
    {
        QTest::addColumn<bool>("another");
        QTest::newRow("no camera left") << false;
        QTest::newRow("another camera opened") << true;
    }

    void unplugWhileTheDialogIsOpen()
    {
        QFETCH(bool, another);
        clearDevices();
        QCOMPARE(g_samSim.plug("sam-1", "Page Sam", "awb1080"), 0);
        if (another)
            QCOMPARE(g_camSim.plug("cam-1", "Page Cam", "hd720"), 0);
        QTemporaryDir out;
        ZeCamWidget page;
        // The kelsam camera is opened first even when cam-1 is present, so the unplug below hits
        // the very camera the dialog was opened for.
        QVERIFY(qobject_cast<ZeSCam*>(page.camera()));
        whenModal<ZeRecordDialog>([&](ZeRecordDialog* dlg) {
            dlg->m_recordPanel->setDirName(out.path());
            // The order matters: the device goes, the page notices, and only then is Start
            // pressed. After the dialog the page must not rely on a camera pointer taken before
            // it, nor start recording on the replacement.
            g_samSim.unplug("sam-1");
            page.enumCams(); // as the tab page does on the hot-plug signal
            press(dlg->m_startBtn);
        });
        press(recordButton(page));
        if (another) {
            QVERIFY(qobject_cast<ZeUCam*>(page.camera()));
            QVERIFY(!page.camera()->isRecording());
        } else {
            QVERIFY(!page.camera());
        }
        QVERIFY(page.m_displayWidget->m_timerLabel->isHidden());
        QVERIFY(QDir(out.path()).isEmpty());
    }

    void unplugWhileRecording()
    {
        clearDevices();
        QCOMPARE(g_camSim.plug("cam-1", "Page Cam", "hd720"), 0);
        QTemporaryDir out;
        ZeCamWidget page;
        whenModal<ZeRecordDialog>([&](ZeRecordDialog* dlg) {
            dlg->m_recordPanel->setDirName(out.path());
            dlg->m_recordPanel->setFileName("gone");
            press(dlg->m_startBtn);
        });
        press(recordButton(page));
        QVERIFY(page.camera()->isRecording());
        QTRY_VERIFY_WITH_TIMEOUT(page.camera()->framesPushed() >= 5, 10000);
        QCOMPARE(g_camSim.unplug("cam-1"), 0);
        page.enumCams();
        QVERIFY(!page.camera());
        ZeTimerLabel* clock = page.m_displayWidget->m_timerLabel;
        QVERIFY(clock->isHidden());
        QVERIFY(!clock->isRunning());
        QCOMPARE(clock->text(), QString("00:00:00"));
        // The store was cleared and no format is chosen in the dialog, so the default mp4 applies.
        const QString path = out.filePath("gone.mp4");
        const int frames = mtest::countDecodedFrames(path);
        QVERIFY2(frames >= 5, qPrintable(QString::number(frames)));
        // The camera object is gone, so its pushed count can no longer be asked for. Instead each
        // packet in the file must decode, which requires the file to be finished properly although
        // the device vanished.
        QCOMPARE(qint64(frames), qint64(mtest::probe(path).packets.size()));
    }

    // A start the camera refuses, and a file that stops taking data: the
    // page says so, naming the file.
    void failuresAreReported_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder cannot be made") << "refused";
        QTest::newRow("file cannot be written") << "full";
    }

    void failuresAreReported()
    {
        QFETCH(QString, kind);
        clearDevices();
        QCOMPARE(g_camSim.plug("cam-1", "Page Cam", "hd720"), 0);
        QTemporaryDir out;
        // With a plain file of this name in place, the folder file/sub cannot be created, which
        // makes the camera refuse to start.
        QFile blocker(out.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // /dev/full can be opened but fails each write for lack of space, so recording starts and
        // the error appears later, when data is written.
        QVERIFY(QFile::link("/dev/full", out.filePath("full.avi")));
        const QString dir = kind == "refused" ? out.filePath("file/sub") : out.path();
        const QString expectedPath = dir + (kind == "refused" ? "/clip.avi" : "/full.avi");

        ZeCamWidget page;
        QString message;
        // Catches the message box whenever it comes up.
        QTimer watcher;
        // Polls every 50 ms instead of firing once, because the box can open while press() is
        // still running or some time after. While the record dialog is the modal window the cast
        // gives null and the call does nothing.
        connect(&watcher, &QTimer::timeout, [&] {
            auto* box = dynamic_cast<ZeMsgBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            for (QLabel* l : box->findChildren<QLabel*>())
                message += l->text();
            box->reject();
        });
        watcher.start(50);
        whenModal<ZeRecordDialog>([&](ZeRecordDialog* dlg) {
            dlg->m_recordPanel->m_aviRadio->setChecked(true);
            dlg->m_recordPanel->setDirName(dir);
            dlg->m_recordPanel->setFileName(kind == "refused" ? "clip" : "full");
            press(dlg->m_startBtn);
        });
        press(recordButton(page));
        // A refused start has been reported by the time press() returns. A write error only arises
        // once data reaches the file, so this case waits up to 20 seconds.
        if (kind == "full")
            QTRY_VERIFY_WITH_TIMEOUT(!message.isEmpty(), 20000);
        QVERIFY2(message.contains(expectedPath), qPrintable(message));
        QVERIFY(!page.camera()->isRecording());
        QVERIFY(page.m_displayWidget->m_timerLabel->isHidden());
        QVERIFY(snapButton(page)->isBtnEnabled());
    }
};

int main(int argc, char** argv)
{
    // Both variables name a file that does not exist in a fresh folder, so the simulators begin
    // with no devices. They are set before the application object and before the libraries are
    // loaded in initTestCase(), which is why main() is written out here instead of using
    // QTEST_MAIN.
    QTemporaryDir lists;
    qputenv("KELCAM_SIM", (lists.path() + "/none").toUtf8());
    qputenv("KELSAM_SIM", (lists.path() + "/none").toUtf8());
    QApplication app(argc, argv);
    TestRecordPage test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_recordpage.moc"
