#include "zebutton.h"
#include "zecam.h"
#include "zecapturepanel.h"
#include "zechromepanel.h"
#include "zecolorpanel.h"
#include "zeexppanel.h"
#include "zeflippanel.h"
#include "zefont.h"
#include "zelibloader.h"
#include "zemeasurepanel.h"
#include "zemiscpanel.h"
#include "zepanelwidget.h"
#include "zescrollwidget.h"
#include "zeucam.h"
#include "zewbpanel.h"

#include "simtest.h"

#include <QSettings>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <memory>

// The side panel fits its sections to the installed camera: which
// white-balance kind, the low-light box, which sections show at all.

namespace {
SimControl g_sim;

std::unique_ptr<ZeUCam> openKelcam(const char* profile)
{
    if (g_sim.plug("cam-1", "Bench camera", profile) != 0)
        return nullptr;
    VorlicamDeviceV2 arr[VORLICAM_MAX_DEVICES];
    std::memset(arr, 0, sizeof(arr));
    const unsigned n = ZeLibLoader::instance().Vorlicam_EnumV2(arr);
    unsigned i = 0;
    while (i < n && i < VORLICAM_MAX_DEVICES && qstrcmp(arr[i].id, "cam-1") != 0)
        ++i;
    if (i >= n || i >= VORLICAM_MAX_DEVICES)
        return nullptr;
    auto cam = std::make_unique<ZeUCam>(arr[i]);
    if (cam->openDevice() < 0)
        return nullptr;
    return cam;
}

// Which sections a user sees, by name, on a shown side panel.
QStringList shownSections(ZePanelWidget& side)
{
    QStringList out;
    const QList<QPair<QString, QWidget*>> all = {
        {"capture", side.m_capturePanel}, {"exp", side.m_expPanel},
        {"awb", side.m_aWbPanel},         {"rgbwb", side.m_rgbWbPanel},
        {"twb", side.m_tWbPanel},         {"color", side.m_colorPanel},
        {"chrome", side.m_chromePanel},   {"flip", side.m_flipPanel},
        {"misc", side.m_miscPanel}};
    for (const auto& p : all) {
        if (!p.second->isHidden())
            out << p.first;
    }
    return out;
}
} // namespace

class TestSidePanel : public QObject
{
    Q_OBJECT
    QTemporaryDir m_settingsDir;
    std::unique_ptr<QLibrary> m_simLib;

private slots:
    void initTestCase()
    {
        QVERIFY(m_settingsDir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
        ZeFont::instance().init();
        ZeLibLoader::instance().initFrom(ZE_OUT_DIR);
        QVERIFY(loadStandIn(m_simLib, g_sim, "kelcam"));
    }

    void init() { g_sim.reset(); }
    void cleanup() { QCOMPARE(g_sim.openHandles(), 0u); }

    void sectionsFollowTheCamera_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("wb");
        QTest::newRow("kelcam colour") << "hd1080"
                                       << QStringList{"capture", "exp", "twb", "color", "chrome", "flip"}
                                       << "twb";
        // A monochrome model has no colour mode to choose.
        QTest::newRow("kelcam mono") << "mono"
                                     << QStringList{"capture", "exp", "twb", "color", "flip"} << "twb";
    }

    void sectionsFollowTheCamera()
    {
        QFETCH(QString, profile);
        QFETCH(QStringList, shown);
        QFETCH(QString, wb);
        auto cam = openKelcam(qPrintable(profile));
        QVERIFY(cam);

        ZePanelWidget side(true);
        side.installCam(cam.get());
        QCOMPARE(shownSections(side).join(","), shown.join(","));
        QCOMPARE(side.m_wbPanel, static_cast<ZeWbPanel*>(side.m_tWbPanel));
        QVERIFY(!side.m_expPanel->llMode());
        QVERIFY(side.m_capturePanel->m_snapBtn->isBtnEnabled());

        // Without a camera every camera section is hidden and switched off.
        side.installCam(nullptr);
        QCOMPARE(shownSections(side), QStringList());
        QCOMPARE(side.m_wbPanel, static_cast<ZeWbPanel*>(side.m_rgbWbPanel));
        QVERIFY(!side.m_expPanel->llMode());
        QVERIFY(!side.m_capturePanel->m_snapBtn->isBtnEnabled());
        QVERIFY(!side.m_capturePanel->m_recordBtn->isBtnEnabled());
        cam->closeDevice();
    }

    void tableWithoutOptionalSections()
    {
        ZeCam cam(CAM_TYPE_U);
        for (int r = 0; r < CAM_PARAM_COUNT; ++r)
            cam.m_params[r].supported = true;
        for (int r : {CAM_PARAM_CHROME, CAM_PARAM_HFLIP, CAM_PARAM_VFLIP, CAM_PARAM_SHARPNESS,
                      CAM_PARAM_DENOISE})
            cam.m_params[r].supported = false;
        ZePanelWidget side(true);
        side.installCam(&cam);
        QCOMPARE(shownSections(side), (QStringList{"capture", "exp", "twb", "color"}));

        // One flip or one of sharpness and noise is enough for its section.
        cam.m_params[CAM_PARAM_VFLIP].supported = true;
        cam.m_params[CAM_PARAM_DENOISE].supported = true;
        side.installCam(&cam);
        QCOMPARE(shownSections(side), (QStringList{"capture", "exp", "twb", "color", "flip", "misc"}));
        side.installCam(nullptr);
    }

    void exposureConversionsGoThroughTheCamera()
    {
        ZePanelWidget side(true);
        int min = -7, max = -7;
        side.panelGetExpSliderRange(&min, &max);
        QCOMPARE(min, -7);
        QCOMPARE(max, -7);
        QCOMPARE(side.panelGetExpSliderValue(10000), 0);
        QCOMPARE(side.panelGetExpRealValue(50), 0L);

        auto cam = openKelcam("hd1080");
        QVERIFY(cam);
        side.installCam(cam.get());
        int cmin = 0, cmax = 0;
        cam->expSliderRange(&cmin, &cmax);
        side.panelGetExpSliderRange(&min, &max);
        QCOMPARE(min, cmin);
        QCOMPARE(max, cmax);
        QVERIFY(max > min);
        QCOMPARE(side.panelGetExpSliderValue(10000), cam->expReal2Slider(10000));
        QCOMPARE(side.panelGetExpRealValue(max), cam->expSlider2Real(max));
        side.installCam(nullptr);
        cam->closeDevice();
    }

    void pageModes()
    {
        ZePanelWidget live(true);
        QVERIFY(live.m_stackedWidget->currentWidget()->isHidden());
        live.setPanelMode(PANEL_MEASURE);
        QCOMPARE(live.m_stackedWidget->currentWidget(), live.m_measurePage);
        QVERIFY(!live.m_measurePage->isHidden());
        live.setPanelMode(PANEL_CAMERA);
        QCOMPARE(live.m_stackedWidget->currentWidget(), static_cast<QWidget*>(live.m_cameraPage));
        QVERIFY(!live.m_cameraPage->isHidden());
        live.setPanelMode(PANEL_NONE);
        QVERIFY(live.m_cameraPage->isHidden());
        QCOMPARE(live.panelMode(), PANEL_NONE);

        // A stored picture's side panel holds only the measurement page.
        ZePanelWidget stored(false);
        QVERIFY(!stored.m_capturePanel && !stored.m_expPanel && !stored.m_cameraPage);
        QCOMPARE(stored.m_stackedWidget->count(), 1);
        QVERIFY(stored.m_measurePage->isHidden());
        stored.setPanelMode(PANEL_MEASURE);
        QVERIFY(!stored.m_measurePage->isHidden());
        stored.m_measurePage->hide();
        // The same mode again does nothing.
        stored.setPanelMode(PANEL_MEASURE);
        QVERIFY(stored.m_measurePage->isHidden());
        stored.installCam(nullptr);
    }
};

QTEST_MAIN(TestSidePanel)
#include "tst_sidepanel.moc"
