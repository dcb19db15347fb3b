#include "zebutton.h"
#include "zecam.h"
#include "zecamwidget.h"
#include "zechromepanel.h"
#include "zecolorpanel.h"
#include "zedisplaywidget.h"
#include "zeexppanel.h"
#include "zeexptime.h"
#include "zeflippanel.h"
#include "zefont.h"
#include "zeglobal.h"
#include "zelibloader.h"
#include "zemaploader.h"
#include "zemiscpanel.h"
#include "zepanelwidget.h"
#include "zescam.h"
#include "zeucam.h"
#include "zevaluecontrol.h"
#include "zewbpanel.h"

#include "paneltest.h"
#include "simtest.h"

#include <QCheckBox>
#include <QLabel>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

// The camera panels end to end: the camera page on the stand-in libraries,
// a user's actions on the panels, what the SDK is told (its journal) and
// what comes back in the frames and the readings.

namespace {
SimControl g_cam;
SimControl g_sam;

// The newest frame the camera handed out, copied as the display page does.
struct FrameTap {
    QImage last;
    int count = 0;
    QMetaObject::Connection connection;

    void attach(ZeCam* cam)
    {
        QObject::disconnect(connection);
        connection = QObject::connect(cam, &ZeCam::eventImage, [this](void* data, int w, int h) {
            last = QImage(static_cast<const uchar*>(data), w, h, frameStride(w), QImage::Format_RGB888).copy();
            ++count;
        });
    }
    ~FrameTap() { QObject::disconnect(connection); }

    // Frames already on their way may predate the change; skip a few.
    bool fresh(int n = 3)
    {
        const int target = count + n;
        return QTest::qWaitFor([&] { return count >= target; }, 5000);
    }

    // Waits until the newest frame shows what pred looks for: on a loaded
    // machine frames made before a change keep arriving for a while.
    bool until(const std::function<bool(const QImage&)>& pred, int ms = 10000)
    {
        return QTest::qWaitFor([&] { return !last.isNull() && pred(last); }, ms);
    }
};

double meanGreen(const QImage& img)
{
    double sum = 0;
    for (int y = 0; y < img.height(); y += 7)
        for (int x = 0; x < img.width(); x += 7)
            sum += qGreen(img.pixel(x, y));
    return sum / ((img.height() + 6) / 7 * ((img.width() + 6) / 7));
}

// The journal's calls of one function, without their results.
QStringList callsOf(SimControl& sim, const QString& function)
{
    QStringList out;
    for (QString line : sim.journalLines()) {
        if (!line.startsWith(function + "("))
            continue;
        const int arrow = line.indexOf(" -> ");
        if (arrow >= 0)
            line.truncate(arrow);
        out << line;
    }
    return out;
}

// The camera tab as a user sees it: shown, every section opened.
struct Page {
    std::unique_ptr<ZeCamWidget> page;
    ZePanelWidget* side = nullptr;
    FrameTap tap;

    Page() { open(); }

    void open()
    {
        page = std::make_unique<ZeCamWidget>();
        side = page->m_displayWidget->m_panelWidget;
        page->resize(1280, 720);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        for (ZePanel* p : QList<ZePanel*>{side->m_expPanel, side->m_aWbPanel, side->m_rgbWbPanel,
                                         side->m_tWbPanel, side->m_colorPanel, side->m_chromePanel,
                                         side->m_flipPanel, side->m_miscPanel})
            p->setCollapse(true);
        if (page->camera())
            tap.attach(page->camera());
    }

    // Leaving the camera tab deletes the page; coming back makes a new one.
    void reopen()
    {
        QObject::disconnect(tap.connection);
        page.reset();
        open();
    }

    ZeExpPanel* exp() const { return side->m_expPanel; }
    bool hasSCam() const { return qobject_cast<ZeSCam*>(page->camera()) != nullptr; }
    ZeCam* cam() const { return page->camera(); }

    void setAutoExposure(bool on)
    {
        if (exp()->m_aeCkb->isChecked() != on)
            clickBox(exp()->m_aeCkb);
        QCOMPARE(exp()->m_aeCkb->isChecked(), on);
    }
};
} // namespace

class TestCamPanelsLive : public QObject
{
    Q_OBJECT
    QTemporaryDir m_settings;
    std::unique_ptr<QLibrary> m_camLib;
    std::unique_ptr<QLibrary> m_samLib;

private slots:
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
        // No device until a test plugs one.
        qputenv("KELCAM_SIM", QFile::encodeName(m_settings.filePath("none-cam.list")));
        qputenv("KELSAM_SIM", QFile::encodeName(m_settings.filePath("none-sam.list")));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        g_windowRatio = 1.0f;
        ZeFont::instance().init();
        ZeMapLoader::instance().loadXML(ZE_SOURCE_DIR "/i18n/en.xml", false);
        ZeLibLoader::instance().initFrom(ZE_OUT_DIR);
        QVERIFY(loadStandIn(m_camLib, g_cam, "kelcam"));
        QVERIFY(loadStandIn(m_samLib, g_sam, "kelsam"));
    }

    void init()
    {
        g_cam.reset();
        g_sam.reset();
        QCOMPARE(g_cam.count(), 0u);
        QCOMPARE(g_sam.count(), 0u);
        QSettings().clear();
        QSettings("Orvana", "Orvana Glimmer Education Series").clear();
    }

    void cleanup()
    {
        QLocale::setDefault(QLocale::c());
        QCOMPARE(g_cam.openHandles(), 0u);
        QCOMPARE(g_sam.openHandles(), 0u);
    }

    // Manual exposure on the grey card: a typed time, then a drag; the SDK
    // gets the µs of the slider's position and the card gets brighter.
    void kelcamTimeByHand()
    {
        QCOMPARE(g_cam.plug("cam-1", "Bench camera", "hd1080"), 0);
        QCOMPARE(g_cam.setPicture("cam-1", KELSIM_PICTURE_CARD), 0);
        Page p;
        QVERIFY(qobject_cast<ZeUCam*>(p.cam()));
        p.setAutoExposure(false);
        QVERIFY(callsOf(g_cam, "Vorlicam_put_AutoExpoEnable").contains("Vorlicam_put_AutoExpoEnable(h1,0)"));
        ZeValueControl* time = p.exp()->m_time;
        QVERIFY(time->m_slider->isEnabled());

        // The shortest time: the card goes (nearly) black.
        typeInto(time->m_edit, "0.10");
        QCOMPARE(callsOf(g_cam, "Vorlicam_put_ExpoTime").last(), QString("Vorlicam_put_ExpoTime(h1,100)"));
        QVERIFY2(p.tap.until([](const QImage& f) { return meanGreen(f) < 20; }),
                 qPrintable(QString::number(meanGreen(p.tap.last))));
        const double dim = meanGreen(p.tap.last);

        dragHandle(time->m_slider, 30);
        const long us = p.cam()->expSlider2Real(time->m_slider->value());
        QVERIFY(us > 1000);
        QCOMPARE(callsOf(g_cam, "Vorlicam_put_ExpoTime").last(),
                 QString("Vorlicam_put_ExpoTime(h1,%1)").arg(us));
        QCOMPARE(time->m_edit->text(), ZeExpTime::format(us));
        QVERIFY2(p.tap.until([dim](const QImage& f) { return meanGreen(f) > dim + 20; }),
                 qPrintable(QString("%1 -> %2").arg(dim).arg(meanGreen(p.tap.last))));

        // A key press on the slider reaches the camera too.
        const int calls = callsOf(g_cam, "Vorlicam_put_ExpoTime").size();
        QTest::keyClick(time->m_slider, Qt::Key_Left);
        QCOMPARE(callsOf(g_cam, "Vorlicam_put_ExpoTime").size(), calls + 1);
        QCOMPARE(callsOf(g_cam, "Vorlicam_put_ExpoTime").last(),
                 QString("Vorlicam_put_ExpoTime(h1,%1)").arg(p.cam()->expSlider2Real(time->m_slider->value())));
    }

    // On a system that writes decimal commas the camera still gets the time
    // typed, never 0.
    void kelcamTimeOnACommaSystem()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(g_cam.plug("cam-1", "Bench camera", "hd1080"), 0);
        Page p;
        QVERIFY(p.cam());
        p.setAutoExposure(false);
        ZeValueControl* time = p.exp()->m_time;
        QVERIFY(time->m_edit->hasAcceptableInput());
        typeInto(time->m_edit, "8,33");
        QCOMPARE(time->m_edit->text(), QString("8.33"));
        QCOMPARE(callsOf(g_cam, "Vorlicam_put_ExpoTime").last(), QString("Vorlicam_put_ExpoTime(h1,8330)"));
        typeInto(time->m_edit, "12.5");
        QCOMPARE(callsOf(g_cam, "Vorlicam_put_ExpoTime").last(), QString("Vorlicam_put_ExpoTime(h1,12500)"));
        QCOMPARE(p.cam()->m_params[CAM_PARAM_EXPTIME].value, 12500);
    }

    // With automatic exposure on, time and gain are greyed and follow what
    // the camera reports.
    void kelcamAutoExposureFollows()
    {
        QCOMPARE(g_cam.plug("cam-1", "Bench camera", "hd1080"), 0);
        QCOMPARE(g_cam.setPicture("cam-1", KELSIM_PICTURE_CARD), 0);
        Page p;
        QVERIFY(p.cam());
        p.setAutoExposure(false);
        // Far too bright, so the automatic exposure has work to do.
        typeInto(p.exp()->m_time->m_edit, "300.00");
        QVERIFY(p.tap.fresh());
        p.setAutoExposure(true);
        QVERIFY(!p.exp()->m_time->m_slider->isEnabled() && !p.exp()->m_time->m_edit->isEnabled());
        QVERIFY(!p.exp()->m_gain->m_slider->isEnabled());
        QVERIFY(p.exp()->m_tgt->m_slider->isEnabled());

        const CamParamEntry& time = p.cam()->m_params[CAM_PARAM_EXPTIME];
        QTRY_VERIFY_WITH_TIMEOUT(time.value < 300000, 10000);
        // Once it rests, the greyed controls show the camera's choice.
        QTRY_COMPARE_WITH_TIMEOUT(p.exp()->m_time->m_edit->text(), ZeExpTime::format(long(time.value)), 10000);
        QCOMPARE(p.exp()->m_time->m_slider->value(), p.cam()->expReal2Slider(long(time.value)));
        QCOMPARE(p.exp()->m_gain->m_edit->text(),
                 QString::number(p.cam()->m_params[CAM_PARAM_EXPGAIN].value));
    }

    void kelcamOnceWhiteBalance()
    {
        QCOMPARE(g_cam.plug("cam-1", "Bench camera", "hd1080"), 0);
        Page p;
        QVERIFY(p.cam());
        ZeTWbPanel* wb = p.side->m_tWbPanel;
        QCOMPARE(p.side->m_wbPanel, static_cast<ZeWbPanel*>(wb));
        QCOMPARE(wb->m_onceBtn->m_textLabel->text(), QString("WHITE BALANCE"));
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(wb->m_onceBtn, Qt::LeftButton);
        QCOMPARE(callsOf(g_cam, "Vorlicam_AwbOnce").size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(wb->m_temp->m_edit->text(), QString("5600"), 10000);
        QVERIFY2(clock.elapsed() >= 200, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(wb->m_tint->m_edit->text(), QString("1060"));
        QCOMPARE(wb->m_temp->m_slider->value(), 5600);
        QCOMPARE(wb->m_tint->m_slider->value(), 1060);
    }

    // On the coordinate pattern: flips mirror the frame, grey makes R = G = B.
    void kelcamFlipsAndGrey()
    {
        QCOMPARE(g_cam.plug("cam-1", "Bench camera", "hd720"), 0);
        QCOMPARE(g_cam.setPicture("cam-1", KELSIM_PICTURE_COORDS), 0);
        Page p;
        QVERIFY(p.cam());
        QVERIFY(p.tap.fresh());
        const int w = p.tap.last.width();
        const int h = p.tap.last.height();
        QCOMPARE(qRed(p.tap.last.pixel(10, 5)), 10);
        QCOMPARE(qGreen(p.tap.last.pixel(10, 5)), 5);

        ZeFlipPanel* flip = p.side->m_flipPanel;
        clickBox(flip->m_hFlipCkb);
        QVERIFY(p.tap.until([w](const QImage& f) { return qRed(f.pixel(10, 5)) == ((w - 1 - 10) & 0xFF); }));
        QCOMPARE(qGreen(p.tap.last.pixel(10, 5)), 5);

        clickBox(flip->m_vFlipCkb);
        QVERIFY(p.tap.until([h](const QImage& f) { return qGreen(f.pixel(10, 5)) == ((h - 1 - 5) & 0xFF); }));
        QCOMPARE(qRed(p.tap.last.pixel(10, 5)), (w - 1 - 10) & 0xFF);

        auto grey = [w, h](const QImage& f) {
            for (int y = 0; y < h; y += 37)
                for (int x = 0; x < w; x += 41) {
                    const QRgb c = f.pixel(x, y);
                    if (qRed(c) != qGreen(c) || qGreen(c) != qBlue(c))
                        return false;
                }
            return true;
        };
        clickBox(p.side->m_chromePanel->m_grayBtn);
        QVERIFY(p.tap.until(grey));
        // Every frame from now on stays grey.
        QVERIFY(p.tap.fresh());
        QVERIFY(grey(p.tap.last));
        clickBox(p.side->m_chromePanel->m_colorBtn);
        QVERIFY(p.tap.until([&](const QImage& f) { return !grey(f); }));
    }

    // A value set on the camera tab is there again, and sent at opening,
    // when the tab is shown again.
    void kelcamHueComesBack()
    {
        QCOMPARE(g_cam.plug("cam-1", "Bench camera", "hd1080"), 0);
        Page p;
        QVERIFY(p.cam());
        typeInto(p.side->m_colorPanel->m_hue->m_edit, "30");
        QCOMPARE(callsOf(g_cam, "Vorlicam_put_Hue").last(), QString("Vorlicam_put_Hue(h1,30)"));
        p.reopen();
        QCOMPARE(p.side->m_colorPanel->m_hue->m_edit->text(), QString("30"));
        QCOMPARE(p.side->m_colorPanel->m_hue->m_slider->value(), 30);
        QVERIFY(callsOf(g_cam, "Vorlicam_put_Hue").contains("Vorlicam_put_Hue(h2,30)"));
    }

    // A camera without exposure control: time and gain stay off, and
    // exposure events or readings do no harm.
    void kelcamWithoutExposure()
    {
        QCOMPARE(g_cam.plug("cam-1", "Bench camera", "noexpo"), 0);
        Page p;
        QVERIFY(p.cam());
        ZeExpPanel* exp = p.exp();
        for (ZeValueControl* c : {exp->m_time, exp->m_gain})
            QVERIFY(!c->m_slider->isEnabled() && !c->m_edit->isEnabled());
        g_cam.clearJournal();
        g_cam.injectEvent(1, 0, 0);
        exp->setExpTime(5000);
        exp->setExpGain(200);
        QVERIFY(p.tap.fresh());
        QCOMPARE(callsOf(g_cam, "Vorlicam_put_ExpoTime"), QStringList());
        QCOMPARE(callsOf(g_cam, "Vorlicam_put_ExpoAGain"), QStringList());
        QVERIFY(!exp->m_time->m_slider->isEnabled());
    }

    // Automatic white balance on a kelsam device: the greyed temperature
    // follows the steps the device reports.
    void kelsamTemperatureFollowsAwb()
    {
        QCOMPARE(g_sam.plug("sam-1", "Stage camera", "awb1080"), 0);
        Page p;
        QVERIFY2(p.hasSCam(), "the camera page opened no second-SDK camera");
        ZeAWbPanel* wb = p.side->m_aWbPanel;
        QCOMPARE(p.side->m_wbPanel, static_cast<ZeWbPanel*>(wb));
        QVERIFY(p.exp()->llMode());
        if (wb->m_awbCkb->isChecked())
            clickBox(wb->m_awbCkb);
        typeInto(wb->m_temp->m_edit, "3000");
        QCOMPARE(callsOf(g_sam, "Vorlisam_set_Param").last(), QString("Vorlisam_set_Param(h1,6,3000)"));

        clickBox(wb->m_awbCkb);
        QCOMPARE(callsOf(g_sam, "Vorlisam_set_Param").last(), QString("Vorlisam_set_Param(h1,5,1)"));
        QVERIFY(!wb->m_temp->m_slider->isEnabled());
        QStringList seen;
        const bool reached = QTest::qWaitFor([&] {
            const QString t = wb->m_temp->m_edit->text();
            if (seen.isEmpty() || seen.last() != t)
                seen << t;
            return t == "5400";
        }, 10000);
        QVERIFY2(reached, qPrintable(seen.join(" ")));
        QVERIFY2(seen.size() >= 3, qPrintable(seen.join(" ")));
        QCOMPARE(seen.last(), QString("5400"));
        QCOMPARE(wb->m_temp->m_slider->value(), 5400);
    }

    void kelsamSharpnessAndChannels()
    {
        QCOMPARE(g_sam.plug("sam-1", "Stage camera", "rgb720"), 0);
        Page p;
        QVERIFY2(p.hasSCam(), "the camera page opened no second-SDK camera");
        QCOMPARE(p.side->m_wbPanel, static_cast<ZeWbPanel*>(p.side->m_rgbWbPanel));
        QVERIFY(!p.side->m_miscPanel->isHidden());
        ZeValueControl* sharp = p.side->m_miscPanel->m_sharp;
        QVERIFY(sharp->m_slider->isEnabled());
        dragHandle(sharp->m_slider, 20);
        QCOMPARE(callsOf(g_sam, "Vorlisam_set_Param").last(),
                 QString("Vorlisam_set_Param(h1,22,%1)").arg(sharp->m_slider->value()));

        ZeRgbWbPanel* wb = p.side->m_rgbWbPanel;
        if (wb->m_awbCkb->isChecked())
            clickBox(wb->m_awbCkb);
        clickGroove(wb->m_r->m_slider);
        QCOMPARE(callsOf(g_sam, "Vorlisam_set_Param").last(),
                 QString("Vorlisam_set_Param(h1,10,%1)").arg(wb->m_r->m_slider->value()));
    }

    // The kelsam device goes: the kelcam camera opens and the sections show
    // its values, not the last device's.
    void kelsamUnpluggedKelcamTakesOver()
    {
        QCOMPARE(g_sam.plug("sam-1", "Stage camera", "rgb720"), 0);
        QCOMPARE(g_cam.plug("cam-1", "Bench camera", "hd1080"), 0);
        Page p;
        QVERIFY2(p.hasSCam(), "the camera page opened no second-SDK camera");
        QVERIFY(!p.side->m_rgbWbPanel->isHidden());
        QVERIFY(!p.side->m_miscPanel->isHidden());

        QCOMPARE(g_sam.unplug("sam-1"), 0);
        p.page->enumCams();
        auto* cam = qobject_cast<ZeUCam*>(p.cam());
        QVERIFY(cam);
        ZeTWbPanel* wb = p.side->m_tWbPanel;
        QCOMPARE(p.side->m_wbPanel, static_cast<ZeWbPanel*>(wb));
        QVERIFY(!wb->isHidden() && p.side->m_rgbWbPanel->isHidden());
        QVERIFY(p.side->m_miscPanel->isHidden());
        QCOMPARE(wb->m_temp->m_edit->text(), QString::number(cam->m_params[CAM_PARAM_WBTEMP].value));
        QCOMPARE(p.exp()->m_time->m_edit->text(),
                 ZeExpTime::format(long(cam->m_params[CAM_PARAM_EXPTIME].value)));
        QCOMPARE(p.exp()->m_time->m_slider->maximum(), 2000);
        QCOMPARE(g_sam.openHandles(), 0u);
    }

    // Exposure minimum 0: whatever the slider does, the device is never
    // asked for less than 1 µs.
    void kelsamZeroMinimumTime()
    {
        QCOMPARE(g_sam.plug("sam-1", "Stage camera", "zeromin"), 0);
        Page p;
        QVERIFY2(p.hasSCam(), "the camera page opened no second-SDK camera");
        p.setAutoExposure(false);
        QSlider* s = p.exp()->m_time->m_slider;
        QVERIFY(s->isEnabled());
        g_sam.clearJournal();
        dragHandle(s, -3000);
        QCOMPARE(s->value(), s->minimum());
        QTest::keyClick(s, Qt::Key_Right);
        QTest::keyClick(s, Qt::Key_Left);
        QTest::keyClick(s, Qt::Key_Home);
        const QStringList sent = callsOf(g_sam, "Vorlisam_set_Param");
        QVERIFY(!sent.isEmpty());
        for (const QString& call : sent) {
            QVERIFY2(call.startsWith("Vorlisam_set_Param(h1,4,"), qPrintable(call));
            const long us = call.section(',', 2).chopped(1).toLong();
            QVERIFY2(us >= 1, qPrintable(call));
        }
    }
};

QTEST_MAIN(TestCamPanelsLive)
#include "tst_campanelslive.moc"
