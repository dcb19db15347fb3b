#include "zeexppanel.h"
#include "zefont.h"
#include "zelibloader.h"
#include "zepanelwidget.h"
#include "zescam.h"
#include "zewbpanel.h"

#include "simtest.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <memory>

// Second-SDK devices on the live page: which panels they get.

namespace {
SimControl g_samSim;

std::unique_ptr<ZeSCam> openKelsam(const char* id, const char* profile)
{
    if (g_samSim.plug(id, nullptr, profile) != 0)
        return nullptr;
    VorlisamDevice arr[VORLISAM_MAX_DEVICES];
    std::memset(arr, 0, sizeof(arr));
    const unsigned n = ZeLibLoader::instance().Vorlisam_Enum(arr);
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
    std::unique_ptr<QLibrary> m_samLib;

private slots:
    void initTestCase()
    {
        QVERIFY(m_settingsDir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
        ZeFont::instance().init();
        ZeLibLoader::instance().initFrom(ZE_OUT_DIR);
        m_samLib = std::make_unique<QLibrary>(ZE_OUT_DIR "/libkelsam");
        QVERIFY2(m_samLib->load(), qPrintable(m_samLib->errorString()));
        QVERIFY(g_samSim.bind(*m_samLib, "KelsamSim"));
    }

    void init() { g_samSim.reset(); }
    void cleanup() { QCOMPARE(g_samSim.openHandles(), 0u); }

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
        QCOMPARE(side.m_wbPanel, automatic ? static_cast<ZeWbPanel*>(side.m_aWbPanel)
                                           : static_cast<ZeWbPanel*>(side.m_rgbWbPanel));
        QVERIFY(!side.m_wbPanel->isHidden());
        QCOMPARE(side.m_expPanel->llMode(), automatic);
        QVERIFY(side.m_tWbPanel->isHidden());
        side.installCam(nullptr);
        cam->closeDevice();
    }
};

QTEST_MAIN(TestRecordPage)
#include "tst_recordpage.moc"
