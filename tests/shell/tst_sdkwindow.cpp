#include "mainwindow.h"
#include "zelibloader.h"
#include "zemaploader.h"
#include "zetabwidget.h"

#include "simtest.h"

#include <QLibrary>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <memory>

// The main window built with the stand-in camera libraries and the video
// library bound from the output folder, as the program binds them: what the
// window calls at construction, and hot-plug notifications from the SDKs'
// own threads reaching the camera tab.
namespace {
// From FFmpeg's log header: the level the video library sets, and another.
constexpr int kAvLogQuiet = -8;
constexpr int kAvLogInfo = 32;

QStringList linesOf(const SimControl& sim, const QString& function)
{
    QStringList out;
    for (const QString& l : sim.journalLines()) {
        if (l.startsWith(function + "("))
            out << l;
    }
    return out;
}
} // namespace

class TestSdkWindow : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QLibrary> m_camLib;
    std::unique_ptr<QLibrary> m_samLib;
    std::unique_ptr<QLibrary> m_avutil;
    SimControl m_cam;
    SimControl m_sam;
    int (*m_avGetLevel)() = nullptr;
    void (*m_avSetLevel)(int) = nullptr;

private slots:
    void initTestCase()
    {
        ZeMapLoader::instance().initFrom(ZE_SOURCE_DIR, "en");
        ZeLibLoader& lib = ZeLibLoader::instance();
        lib.initFrom(ZE_OUT_DIR);
        QVERIFY(lib.Motrel_Init);
        QVERIFY(lib.Vorlisam_set_Option);
        QVERIFY(lib.Vorlicam_HotPlug);
        QVERIFY(lib.Vorlisam_Hotplug);
        // The same libraries again, for their control functions.
        QVERIFY(loadStandIn(m_camLib, m_cam, "kelcam"));
        QVERIFY(loadStandIn(m_samLib, m_sam, "kelsam"));
        // The video library's FFmpeg, already loaded with it: its log level
        // shows whether the library was initialised.
        m_avutil = std::make_unique<QLibrary>("avutil", 57);
        QVERIFY2(m_avutil->load(), qPrintable(m_avutil->errorString()));
        m_avGetLevel = reinterpret_cast<int (*)()>(m_avutil->resolve("av_log_get_level"));
        m_avSetLevel = reinterpret_cast<void (*)(int)>(m_avutil->resolve("av_log_set_level"));
        QVERIFY(m_avGetLevel && m_avSetLevel);
    }

    void init()
    {
        m_cam.reset();
        m_sam.reset();
    }

    void constructionCallsTheLibraries()
    {
        m_avSetLevel(kAvLogInfo);
        MainWindow w(1.0f);
        QCOMPARE(m_avGetLevel(), kAvLogQuiet);
        QCOMPARE(linesOf(m_sam, "Vorlisam_set_Option"), QStringList{"Vorlisam_set_Option(1,0) -> 0"});
        QCOMPARE(linesOf(m_cam, "Vorlicam_HotPlug"), QStringList{"Vorlicam_HotPlug(cb,ctx)"});
        QCOMPARE(linesOf(m_sam, "Vorlisam_Hotplug"), QStringList{"Vorlisam_Hotplug(cb,ctx)"});
        // The option is set before the second SDK's registration.
        const QStringList sam = m_sam.journalLines();
        QVERIFY(sam.indexOf("Vorlisam_set_Option(1,0) -> 0") < sam.indexOf("Vorlisam_Hotplug(cb,ctx)"));
        // Nothing else at construction: no device is opened.
        QCOMPARE(m_cam.openHandles(), 0u);
        QCOMPARE(m_sam.openHandles(), 0u);
    }

    // Each SDK's notification, from its own thread, reaches the camera tab
    // on the GUI thread; before the tab page exists it is dropped.
    void hotplugReachesTheTabPage()
    {
        MainWindow w(1.0f);
        QList<QThread*> emitted;
        connect(&w, &MainWindow::eventHotPlug, this, [&emitted] { emitted << QThread::currentThread(); },
                Qt::DirectConnection);
        m_cam.fireHotplug();
        QTRY_COMPARE(emitted.size(), 1);

        w.onGetStarted();
        w.onMenuItemSelected(2);
        QList<QThread*> forwarded;
        connect(w.m_tabWidget, &ZeTabWidget::hotplugForwarded, this,
                [&forwarded] { forwarded << QThread::currentThread(); });
        m_cam.fireHotplug();
        QTRY_COMPARE(forwarded.size(), 1);
        m_sam.fireHotplug();
        QTRY_COMPARE(forwarded.size(), 2);
        // A device plugged into the second SDK changes its list: one more.
        QCOMPARE(m_sam.plug("usb-review-1", nullptr, "rgb720"), 0);
        QTRY_COMPARE(forwarded.size(), 3);
        QTest::qWait(100);
        QCOMPARE(forwarded.size(), 3);
        for (QThread* t : forwarded)
            QCOMPARE(t, qApp->thread());
        QCOMPARE(emitted.size(), 4);
        for (QThread* t : emitted)
            QVERIFY(t != qApp->thread());
    }
};

QTEST_MAIN(TestSdkWindow)
#include "tst_sdkwindow.moc"
