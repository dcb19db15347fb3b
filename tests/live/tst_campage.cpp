/*
 * Drives the whole camera page through hot-plug, panel and snapshot cases and checks what reaches
 * the simulated cameras. main() starts both simulators empty, initTestCase() loads them once, and
 * init() and cleanup() frame each test with a reset and a check for leftover handles. A test
 * changes the simulated devices through g_cam or g_sam, lets the page enumerate, in its
 * constructor or through enumCams(), and then reads the page's own lists, the open camera or the
 * journal of SDK calls. Pictures arrive later, through the event loop, so tests that need one wait
 * for it.
 */
#include "zebutton.h"
#include "zecam.h"
#include "zecamwidget.h"
#include "zecapturepanel.h"
#include "zechromepanel.h"
#include "zecolorpanel.h"
#include "zedisplayimageview.h"
#include "zedisplaywidget.h"
#include "zeexppanel.h"
#include "zeflippanel.h"
#include "zefont.h"
#include "zeglobal.h"
#include "zelibloader.h"
#include "zemaploader.h"
#include "zemeasurebar.h"
#include "zemeasurewidget.h"
#include "zemiscpanel.h"
#include "zepanelwidget.h"
#include "zescam.h"
#include "zetimerlabel.h"
#include "zeucam.h"
#include "zewbpanel.h"

#include "livetest.h"
#include "simtest.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The camera page on the stand-in libraries, steered through their control
// functions. Both start with no device; each test plugs what it needs and
// calls enumCams as the tab page does on a hot-plug notice.

namespace {
// File-wide so that free helpers such as calls() can reach them. They are handed to loadStandIn()
// in initTestCase() and must not be used before that.
SimControl g_cam;
SimControl g_sam;

// Gives an empty string both when no camera is open and when the open one is not a ZeUCam, since
// qobject_cast yields null in either case.
QString openId(ZeCamWidget& page)
{
    auto* cam = qobject_cast<ZeUCam*>(page.camera());
    return cam ? QString::fromLatin1(cam->deviceId()) : QString();
}

// Reads the page's own array up to its count, so the result has the order the page keeps, which
// may differ from the order the SDK reports.
QStringList listed(ZeCamWidget& page)
{
    QStringList out;
    for (int i = 0; i < page.m_uCount; ++i)
        out << QString::fromLatin1(page.m_uDevices[i].id);
    return out;
}

QStringList samListed(ZeCamWidget& page)
{
    QStringList out;
    for (int i = 0; i < page.m_sCount; ++i)
        out << QString::fromLatin1(page.m_sDevices[i].id);
    return out;
}

// Journal lines without their results.
QStringList calls()
{
    QStringList out;
    for (QString line : g_cam.journalLines()) {
        // Cuts at the first arrow, so "f(h1,0) -> 0" becomes "f(h1,0)"; a line without an arrow is
        // kept whole. The loop variable is a copy, which leaves the journal itself unchanged.
        const int arrow = line.indexOf(" -> ");
        if (arrow >= 0)
            line.truncate(arrow);
        out << line;
    }
    return out;
}
} // namespace

// One object serves all the tests, so the settings folder and the two libraries last for the whole
// run, while the pages are built anew in each test.
class TestCamPage : public QObject
{
    Q_OBJECT
    QTemporaryDir m_settings;
    std::unique_ptr<QLibrary> m_camLib;
    std::unique_ptr<QLibrary> m_samLib;

private slots:
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
        // Has to run before a page creates its settings object, because setPath does not affect
        // QSettings objects that already exist. On Unix the tests then write into the temporary
        // folder instead of the user's own settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        g_windowRatio = 1.0f;
        ZeFont::instance().init();
        ZeMapLoader::instance().loadXML(ZE_SOURCE_DIR "/i18n/en.xml", false);
        ZeLibLoader::instance().initFrom(ZE_OUT_DIR);
        QVERIFY(loadStandIn(m_camLib, g_cam, "kelcam"));
        QVERIFY(loadStandIn(m_samLib, g_sam, "kelsam"));
    }

    // QtTest calls this before each test. Tests leave devices plugged,
    // twentyPluggedSixteenListed() for one leaves nineteen, so the counts are checked to be zero
    // before the next page enumerates.
    void init()
    {
        g_cam.reset();
        g_sam.reset();
        QCOMPARE(g_cam.count(), 0u);
        QCOMPARE(g_sam.count(), 0u);
    }

    // Runs after the test function has returned, also after a failed one. The page is gone by
    // then, so a handle still open here is one that its destructor did not close.
    void cleanup()
    {
        dropModalWatchers();
        QCOMPARE(g_cam.openHandles(), 0u);
    }

    // With nothing plugged, the enumeration in the constructor finds no device, and the page has
    // to come up with its side panel hidden and its drawing tools disabled.
    void noCameraLeavesThePageDisabled()
    {
        ZeCamWidget page;
        QVERIFY(!page.camera());
        QVERIFY(page.m_displayWidget->m_panelWidget->isHidden());
        QVERIFY(page.m_displayWidget->m_view->m_rulerHidden);
        QVERIFY(!page.m_displayWidget->m_measureBar->buttons.value(ACTION_LINE)->isEnabled());
    }

    void unplugTheOpenCameraOpensTheNext()
    {
        QCOMPARE(g_cam.plug("cam-a", "Camera A", "hd720"), 0);
        QCOMPARE(g_cam.plug("cam-b", "Camera B", "hd720"), 0);
        ZeCamWidget page;
        // No enumCams() call is needed here: the constructor has already enumerated and opened the
        // first device in the list.
        QCOMPARE(openId(page), QString("cam-a"));
        QCOMPARE(page.m_displayWidget->m_panelWidget->panelMode(), PANEL_CAMERA);
        QVERIFY(!page.m_displayWidget->m_panelWidget->isHidden());

        QCOMPARE(g_cam.unplug("cam-a"), 0);
        page.enumCams();
        QCOMPARE(listed(page), QStringList{"cam-b"});
        QCOMPARE(openId(page), QString("cam-b"));
        // One handle, not two: the vanished camera was closed and not just replaced by the next
        // one.
        QCOMPARE(g_cam.openHandles(), 1u);
        QVERIFY(!page.m_displayWidget->m_panelWidget->isHidden());

        // The last one gone: the page is disabled; plugging one brings it back.
        QCOMPARE(g_cam.unplug("cam-b"), 0);
        page.enumCams();
        QVERIFY(!page.camera());
        QVERIFY(page.m_displayWidget->m_panelWidget->isHidden());
        QCOMPARE(g_cam.plug("cam-c", "Camera C", "hd720"), 0);
        page.enumCams();
        QCOMPARE(openId(page), QString("cam-c"));
        QVERIFY(!page.m_displayWidget->m_panelWidget->isHidden());
    }

    void plugWhileOpenAppends()
    {
        QCOMPARE(g_cam.plug("cam-a", "Camera A", "hd720"), 0);
        ZeCamWidget page;
        ZeCam* open = page.camera();
        QVERIFY(open);
        QCOMPARE(g_cam.plug("cam-0", "Camera 0", "hd720"), 0);
        // Puts the newcomer first in the SDK's order, so a page that simply copied the SDK's list
        // would show cam-0 before cam-a and fail. The temporary vector lives until the call has
        // returned, which keeps its data pointer valid.
        QCOMPARE(g_cam.reorder(std::vector<const char*>{"cam-0", "cam-a"}.data(), 2), 0);
        page.enumCams();
        // The extra parentheses are needed: without them the preprocessor would take the comma
        // inside the braces as a separator between macro arguments.
        QCOMPARE(listed(page), (QStringList{"cam-a", "cam-0"}));
        // The same object is still open, so plugging a second camera does not close and reopen the
        // one in use.
        QCOMPARE(page.camera(), open);
    }

    // The SDK's order is turned round completely, yet neither the places in the list nor the open
    // camera may change.
    void reorderKeepsPlaces()
    {
        for (const char* id : {"cam-a", "cam-b", "cam-c"})
            QCOMPARE(g_cam.plug(id, "Camera", "hd720"), 0);
        ZeCamWidget page;
        QCOMPARE(listed(page), (QStringList{"cam-a", "cam-b", "cam-c"}));
        QCOMPARE(g_cam.reorder(std::vector<const char*>{"cam-c", "cam-b", "cam-a"}.data(), 3), 0);
        page.enumCams();
        QCOMPARE(listed(page), (QStringList{"cam-a", "cam-b", "cam-c"}));
        QCOMPARE(openId(page), QString("cam-a"));
    }

    void twentyPluggedSixteenListed()
    {
        QStringList ids;
        for (int i = 0; i < 20; ++i) {
            // Pads the number to two digits, which gives cam-00 to cam-19.
            ids << QString("cam-%1").arg(i, 2, 10, QChar('0'));
            QCOMPARE(g_cam.plug(qPrintable(ids.last()), "Camera", "hd720"), 0);
        }
        ZeCamWidget page;
        QCOMPARE(page.m_uCount, 16);
        QCOMPARE(listed(page), ids.mid(0, 16));
        QCOMPARE(g_cam.unplug("cam-03"), 0);
        page.enumCams();
        QCOMPARE(page.m_uCount, 16);
        // The list was cam-00 to cam-15. Without cam-03 the first 3 and the following 12 ids keep
        // their order, 15 in all, and the freed place at the end goes to cam-16, which now falls
        // within the first sixteen the SDK reports.
        QCOMPARE(listed(page).mid(0, 15), ids.mid(0, 3) + ids.mid(4, 12));
        QCOMPARE(listed(page).last(), QString("cam-16"));
    }

    // Second-SDK devices are listed (only accepted models), and the first
    // listed one is opened.
    void secondSdkListsOnlyAcceptedModels()
    {
        // The foreign device is plugged first, so the page has to skip it and open the second
        // device of the SDK's order, not just the first one it meets.
        QCOMPARE(g_sam.plug("sam-f", "Webcam", "foreign"), 0);
        QCOMPARE(g_sam.plug("sam-a", "ScholarCam", "awb1080"), 0);
        ZeCamWidget page;
        QCOMPARE(samListed(page), QStringList{"sam-a"});
        auto* open = qobject_cast<ZeSCam*>(page.camera());
        QVERIFY(open);
        QCOMPARE(open->deviceId(), QByteArray("sam-a"));
        QCOMPARE(g_sam.plug("sam-f2", "Webcam", "foreign"), 0);
        QCOMPARE(g_sam.plug("sam-b", "ScholarCam", "rgb720"), 0);
        page.enumCams();
        QCOMPARE(samListed(page), (QStringList{"sam-a", "sam-b"}));
        QVERIFY(!ZeCamWidget::acceptedModel(0x1d6b, 0x0104));
        QVERIFY(ZeCamWidget::acceptedModel(0x3a9c, 0x1101));
    }

    // Emits the panel signals directly, without clicks, and looks for the matching SDK calls in
    // the journal. It then probes the connections that leave no such call, and finally repeats the
    // signals with the camera gone.
    void panelsReachTheCameraUntilItGoes()
    {
        QCOMPARE(g_cam.plug("cam-a", "Camera A", "hd720"), 0);
        ZeCamWidget page;
        ZeCam* cam = page.camera();
        QVERIFY(cam);
        ZePanelWidget* side = page.m_displayWidget->m_panelWidget;
        // For this camera kind the general white-balance pointer refers to the temperature and
        // tint panel, so the signals sent through m_wbPanel below come from that panel.
        QCOMPARE(side->m_wbPanel, static_cast<ZeWbPanel*>(side->m_tWbPanel));

        auto emitAll = [side]() {
            emit side->m_expPanel->aeStateChanged(0);
            emit side->m_expPanel->lowLightChanged(1);
            emit side->m_expPanel->expTargetValueChanged(100);
            emit side->m_expPanel->expTimeValueChanged(20000);
            emit side->m_expPanel->expGainValueChanged(200);
            emit side->m_wbPanel->wbTempValueChanged(5000);
            emit side->m_wbPanel->wbTintValueChanged(1200);
            emit side->m_wbPanel->awbStateChanged(1);
            emit side->m_wbPanel->wbRValueChanged(1);
            emit side->m_wbPanel->wbGValueChanged(2);
            emit side->m_wbPanel->wbBValueChanged(3);
            emit side->m_wbPanel->awbOnce();
            emit side->m_colorPanel->hueValueChanged(10);
            emit side->m_colorPanel->saturationValueChanged(100);
            emit side->m_colorPanel->brightValueChanged(5);
            emit side->m_colorPanel->contrastValueChanged(7);
            emit side->m_chromePanel->chromeModeChanged(1);
            emit side->m_flipPanel->vFliped(true);
            emit side->m_flipPanel->hFliped(false);
            emit side->m_miscPanel->sharpnessValueChanged(3);
            emit side->m_miscPanel->denoiseValueChanged(4);
        };
        // Drops the calls made while the page opened the camera, so that those cannot pass for an
        // answer to the signals.
        g_cam.clearJournal();
        emitAll();
        const QStringList got = calls();
        // These are beginnings of lines, not whole lines. The temperature is sent first, with
        // whatever tint the camera has then, so its second argument is left open; the tint that
        // follows must go out together with the temperature of 5000 just set.
        const QStringList expected = {
            "Vorlicam_put_AutoExpoEnable(h1,0)", "Vorlicam_put_AutoExpoTarget(h1,100)",
            "Vorlicam_put_ExpoTime(h1,20000)",   "Vorlicam_put_ExpoAGain(h1,200)",
            "Vorlicam_put_TempTint(h1,5000,",    "Vorlicam_put_TempTint(h1,5000,1200)",
            "Vorlicam_AwbOnce(h1,",              "Vorlicam_put_Hue(h1,10)",
            "Vorlicam_put_Saturation(h1,100)",   "Vorlicam_put_Brightness(h1,5)",
            "Vorlicam_put_Contrast(h1,7)",       "Vorlicam_put_Chrome(h1,1)",
            "Vorlicam_put_VFlip(h1,1)",          "Vorlicam_put_HFlip(h1,0)"};
        // Looks for each beginning anywhere in the journal, so neither the order of the calls nor
        // additional calls matter. The failure text shows the whole journal.
        for (const QString& e : expected) {
            bool found = false;
            for (const QString& g : got)
                found = found || g.startsWith(e);
            QVERIFY2(found, qPrintable(e + " not in " + got.join("; ")));
        }

        // The signals this camera kind ignores and the readings are wired too:
        // each connection exists exactly once.
        ZeExpPanel* exp = side->m_expPanel;
        ZeWbPanel* wb = side->m_wbPanel;
        // disconnect() returns true when it removed a connection, which makes it a probe for one.
        // The probe also takes the connection away, so it has to come after the signals whose
        // calls were checked above.
        QVERIFY(QObject::disconnect(exp, &ZeExpPanel::lowLightChanged, cam, &ZeCam::onLowLightChanged));
        QVERIFY(QObject::disconnect(wb, &ZeWbPanel::awbStateChanged, cam, &ZeCam::onAWBStateChanged));
        QVERIFY(QObject::disconnect(wb, &ZeWbPanel::wbRValueChanged, cam, &ZeCam::onWbRChanged));
        QVERIFY(QObject::disconnect(wb, &ZeWbPanel::wbGValueChanged, cam, &ZeCam::onWbGChanged));
        QVERIFY(QObject::disconnect(wb, &ZeWbPanel::wbBValueChanged, cam, &ZeCam::onWbBChanged));
        QVERIFY(QObject::disconnect(side->m_miscPanel, &ZeMiscPanel::sharpnessValueChanged, cam,
                                    &ZeCam::onSharpnessChanged));
        QVERIFY(QObject::disconnect(side->m_miscPanel, &ZeMiscPanel::denoiseValueChanged, cam,
                                    &ZeCam::onDenoiseChanged));
        // From here on the probes run the other way, from the camera's readings to the panel
        // setters.
        QVERIFY(QObject::disconnect(cam, &ZeCam::eventExpTime, exp, &ZeExpPanel::setExpTime));
        QVERIFY(QObject::disconnect(cam, &ZeCam::eventExpGain, exp, &ZeExpPanel::setExpGain));
        QVERIFY(QObject::disconnect(cam, &ZeCam::eventWbTemp, wb, &ZeWbPanel::setWbTemp));
        QVERIFY(QObject::disconnect(cam, &ZeCam::eventWbTint, wb, &ZeWbPanel::setWbTint));
        QVERIFY(QObject::disconnect(cam, &ZeCam::eventWbR, wb, &ZeWbPanel::setWbR));
        QVERIFY(QObject::disconnect(cam, &ZeCam::eventWbG, wb, &ZeWbPanel::setWbG));
        QVERIFY(QObject::disconnect(cam, &ZeCam::eventWbB, wb, &ZeWbPanel::setWbB));
        // The line before has already removed this connection, so the same call now has to return
        // false.
        QVERIFY(!QObject::disconnect(cam, &ZeCam::eventWbB, wb, &ZeWbPanel::setWbB));
        QVERIFY(!QObject::disconnect(cam, &ZeCam::onGammaChanged, cam, &ZeCam::onGammaChanged));

        // Once the camera is gone nothing reaches any camera.
        QCOMPARE(g_cam.unplug("cam-a"), 0);
        page.enumCams();
        QVERIFY(!page.camera());
        // Cleared after enumCams(), so that calls made while the camera was being closed are not
        // counted against the signals that follow.
        g_cam.clearJournal();
        emitAll();
        // The snap request must not freeze anything either, since there is no camera to take a
        // picture from.
        emit side->m_capturePanel->snapBtnCicked();
        QVERIFY2(calls().isEmpty(), qPrintable(calls().join("; ")));
        QVERIFY(!page.m_displayWidget->isSnapshot());
    }

    void snapButtonFreezesThePicture()
    {
        QCOMPARE(g_cam.plug("cam-a", "Camera A", "hd720"), 0);
        ZeCamWidget page;
        page.resize(1280, 720);
        page.show();
        ZeCapturePanel* capture = page.m_displayWidget->m_panelWidget->m_capturePanel;
        // Frames come in through the event loop, which this macro keeps running for up to ten
        // seconds. A click before the first frame would find no picture to freeze.
        QTRY_VERIFY_WITH_TIMEOUT(!page.m_displayWidget->m_view->image().isNull(), 10000);
        QTest::mouseClick(capture->m_snapBtn, Qt::LeftButton, Qt::NoModifier,
                          capture->m_snapBtn->rect().center());
        QVERIFY(page.m_displayWidget->isSnapshot());
        // A deep copy, so later drawing into the view's image cannot change the reference as well.
        const QImage frozen = page.m_displayWidget->m_view->image().copy();
        // Keeps the event loop running for 300 ms, time in which new frames could replace the
        // picture if it were not frozen.
        QTest::qWait(300);
        QCOMPARE(page.m_displayWidget->m_view->image(), frozen);
        // The record button is wired and does nothing yet.
        QTest::mouseClick(capture->m_recordBtn, Qt::LeftButton, Qt::NoModifier,
                          capture->m_recordBtn->rect().center());
        QVERIFY(!page.m_displayWidget->m_timerLabel->isRunning());
    }

    // The camera vanishes while the user is choosing a name: the frozen
    // picture is still saved with its drawing.
    void unplugWhileTheSaveDialogIsOpen()
    {
        QCOMPARE(g_cam.plug("cam-a", "Camera A", "hd720"), 0);
        ZeCamWidget page;
        page.resize(1280, 720);
        page.show();
        ZeDisplayWidget* display = page.m_displayWidget;
        QTRY_VERIFY_WITH_TIMEOUT(!display->m_view->image().isNull(), 10000);
        display->doSnap(true);
        const QSize size = display->m_view->image().size();
        ZeMeasureWidget* canvas = display->m_view->m_measureWidget;
        canvas->createShape(SHAPE_LINE, nullptr);
        // A level line through the middle row, from 10 pixels off the left edge to 10 pixels off
        // the right one.
        canvas->setPts({QPointF(10, size.height() / 2.0), QPointF(size.width() - 10, size.height() / 2.0)});
        canvas->setLineWidth(8);

        // Must be set up before the click on the save button, because that click does not return
        // until the modal dialog has closed. The unplug and the enumeration therefore run inside
        // the dialog's own event loop.
        whenModal<QFileDialog>([&page](QFileDialog* dlg) {
            QCOMPARE(g_cam.unplug("cam-a"), 0);
            page.enumCams();
            dlg->selectFile(ZeDisplayWidget::pictureFolder() + "/after-unplug");
            // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so
            // it still runs the file dialog's version.
            static_cast<QDialog*>(dlg)->accept();
        });
        QTest::mouseClick(display->m_saveBtn, Qt::LeftButton);
        QVERIFY(!page.camera());
        const QString path = ZeDisplayWidget::pictureFolder() + "/after-unplug.JPG";
        QVERIFY(QFile::exists(path));
        // The line covers width - 20 pixels of this row, so a saved drawing passes half the width
        // easily, even after JPEG compression.
        QVERIFY(redAlong(QImage(path), size.height() / 2) > size.width() / 2);
        QVERIFY(!display->isSnapshot());
        // Otherwise the next run could find this file and take it for its own.
        QFile::remove(path);
    }

    // A snapshot outlasts both the loss of its camera and the arrival of another. cam-b is opened,
    // but the picture stays frozen and the capture buttons stay off until the user cancels the
    // snapshot.
    void cameraBackDuringASnapshot()
    {
        QCOMPARE(g_cam.plug("cam-a", "Camera A", "hd720"), 0);
        ZeCamWidget page;
        ZeDisplayWidget* display = page.m_displayWidget;
        ZeCapturePanel* capture = display->m_panelWidget->m_capturePanel;
        QTRY_VERIFY_WITH_TIMEOUT(!display->m_view->image().isNull(), 10000);
        display->doSnap(true);
        const QImage frozen = display->m_view->image().copy();
        QCOMPARE(g_cam.unplug("cam-a"), 0);
        // The page has to see the loss before cam-b is plugged; a single enumeration after both
        // changes would be a swap, which is a different case.
        page.enumCams();
        QCOMPARE(g_cam.plug("cam-b", "Camera B", "hd720"), 0);
        page.enumCams();
        QCOMPARE(openId(page), QString("cam-b"));
        QVERIFY(display->isSnapshot());
        QVERIFY(!capture->m_snapBtn->isBtnEnabled());
        QVERIFY(!capture->m_recordBtn->isBtnEnabled());
        QTest::qWait(200);
        QCOMPARE(display->m_view->image(), frozen);
        QTest::mouseClick(display->m_cancelBtn, Qt::LeftButton);
        QVERIFY(capture->m_snapBtn->isBtnEnabled());
    }

    // Leaving the tab deletes the page: the camera is closed, its settings
    // written, and a selected shape goes without a report to a dead page.
    void leavingTheTabClosesAndSaves()
    {
        QCOMPARE(g_cam.plug("cam-a", "Camera A", "hd720"), 0);
        // On the heap, because the deletion is the step under test and the checks come after it.
        auto* page = new ZeCamWidget;
        page->resize(1280, 720);
        page->show();
        QVERIFY(page->camera());
        emit page->m_displayWidget->m_panelWidget->m_colorPanel->hueValueChanged(40);
        QTRY_VERIFY_WITH_TIMEOUT(!page->m_displayWidget->m_view->image().isNull(), 10000);
        emit page->m_displayWidget->m_measureBar->barActionClicked(ACTION_LINE, false);
        // Makes sure there really is a current shape when the page is deleted; without one the
        // deletion would not cover that case.
        QVERIFY(page->m_displayWidget->m_view->m_measureWidget->curShape);
        delete page;
        QCOMPARE(g_cam.openHandles(), 0u);
        QSettings store(QSettings::NativeFormat, QSettings::UserScope, "Orvana",
                        "Orvana Glimmer Education Series");
        // The settings group is the name the camera was plugged with. A missing key would read as
        // 0, so 40 can only come from the hue signal sent above.
        QCOMPARE(store.value("Camera A/Hue").toInt(), 40);
    }
};

// Written out instead of QTEST_MAIN because the variables have to be set before initTestCase()
// loads the libraries. The path names a file that is not created, inside a folder that lasts until
// main() returns.
int main(int argc, char** argv)
{
    // Both stand-ins start without devices.
    QTemporaryDir lists;
    qputenv("KELCAM_SIM", (lists.path() + "/none").toUtf8());
    qputenv("KELSAM_SIM", (lists.path() + "/none").toUtf8());
    QApplication app(argc, argv);
    TestCamPage test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_campage.moc"
