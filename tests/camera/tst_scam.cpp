#include "zelibloader.h"
#include "zemeasurebuffer.h"
#include "zescam.h"
#include "zevideoparam.h"

#include "camstore.h"

#include "motreltest.h"

#include "simtest.h"
#include "camdevices.h"

#include <QLibrary>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>
#include <cstring>
#include <memory>

// The second-SDK camera object against the stand-in device library, loaded
// the way the program loads it; the library's journal shows every call.

namespace {
SimControl g_sim;

// Journal lines of one function, without results, as "id" or "id,value".
QStringList paramCalls(const QString& function, bool withValue)
{
    QStringList out;
    const QRegularExpression re("^" + function + "\\(h\\d+,(-?\\d+),?([^)]*)\\)");
    for (const QString& line : g_sim.journalLines()) {
        const QRegularExpressionMatch m = re.match(line);
        if (!m.hasMatch())
            continue;
        out << (withValue ? m.captured(1) + "," + m.captured(2) : m.captured(1));
    }
    return out;
}

bool plugDevice(const char* id, const char* name, const char* profile, VorlisamDevice* out)
{
    return g_sim.plug(id, name, profile) == 0 && listedSCam(id, out);
}

QStringList ids(std::initializer_list<int> list)
{
    QStringList out;
    for (int i : list)
        out << QString::number(i);
    return out;
}
}

class TestSCam : public QObject
{
    Q_OBJECT
    QTemporaryDir m_settingsDir;
    std::unique_ptr<QLibrary> m_simLib;

    void storeValues(const QString& group, const QVariantMap& values)
    {
        std::unique_ptr<QSettings> s(openStore());
        s->beginGroup(group);
        for (auto it = values.begin(); it != values.end(); ++it)
            s->setValue(it.key(), it.value());
        s->endGroup();
    }

    QStringList storedKeys(const QString& group)
    {
        std::unique_ptr<QSettings> s(openStore());
        s->beginGroup(group);
        return s->childKeys();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_settingsDir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
        ZeLibLoader::instance().initFrom(ZE_OUT_DIR);
        QVERIFY(ZeLibLoader::instance().Vorlisam_Open);
        m_simLib = std::make_unique<QLibrary>(ZE_OUT_DIR "/libkelsam");
        QVERIFY2(m_simLib->load(), qPrintable(m_simLib->errorString()));
        QVERIFY(g_sim.bind(*m_simLib, "KelsamSim"));
    }

    void init()
    {
        g_sim.reset();
        std::unique_ptr<QSettings> s(openStore());
        s->clear();
    }

    void cleanup()
    {
        QCOMPARE(g_sim.openHandles(), 0u);
    }

    void probeOrder()
    {
        VorlisamDevice dev;
        QVERIFY(plugDevice("s-1", "Probe Cam", "awb1080", &dev));
        g_sim.clearJournal();
        ZeSCam cam(dev);
        QCOMPARE(cam.openDevice(), 0);
        const QStringList lines = g_sim.journalLines();
        cam.closeDevice();

        QStringList probes;
        for (const QString& l : lines) {
            if (l.startsWith("Vorlisam_get_Param(") || l.startsWith("Vorlisam_range_Param("))
                probes << l.section('(', 0, 0).mid(9) + " " + l.section(',', 1, 1);
        }
        QStringList expected;
        for (int id : {1, 11, 5, 12})
            expected << QString("get_Param %1").arg(id);
        for (int id : {3, 4, 20, 6, 10, 9, 8, 13, 15, 16, 17, 22, 23})
            expected << QString("range_Param %1").arg(id);
        QCOMPARE(probes, expected);
        QVERIFY(lines.first().startsWith("Vorlisam_Open(\"s-1\")"));
        QVERIFY(lines.at(1).startsWith("Vorlisam_set_eSize(h1,0)"));
        QVERIFY(lines.at(2).startsWith("Vorlisam_get_Size("));
        QVERIFY(lines.at(3).startsWith("Vorlisam_Start_StreamPullMode("));

        // What the probes found, and the records nothing answers for.
        QVERIFY(cam.m_params[CAM_PARAM_AWB].supported);
        QVERIFY(cam.m_params[CAM_PARAM_LOWLIGHT].supported);
        QVERIFY(cam.m_params[CAM_PARAM_WBTEMP].supported);
        QVERIFY(!cam.m_params[CAM_PARAM_WBR].supported);
        QVERIFY(!cam.m_params[CAM_PARAM_WBTINT].supported);
        QVERIFY(!cam.m_params[CAM_PARAM_GAMMA].supported);
        QCOMPARE(cam.m_params[CAM_PARAM_EXPTIME].min, 100);
        QCOMPARE(cam.m_params[CAM_PARAM_EXPTIME].max, 2000000);
        // Closing wrote the 20 keyed records.
        QCOMPARE(storedKeys("Probe Cam").size(), 20);
    }

    void setParamsOrder_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("auto exposure on: low light and target")
            << "awb1080" << QVariantMap() << ids({1, 11, 3, 5, 6, 13, 15, 16, 17, 12, 24, 25, 22, 23});
        QTest::newRow("auto exposure off: time and gain")
            << "awb1080" << QVariantMap{{"AutoExposureEnable", 0}}
            << ids({1, 4, 20, 5, 6, 13, 15, 16, 17, 12, 24, 25, 22, 23});
        QTest::newRow("auto white balance on: no temperature")
            << "awb1080" << QVariantMap{{"AutoWhiteBalanceEnable", 1}}
            << ids({1, 11, 3, 5, 13, 15, 16, 17, 12, 24, 25, 22, 23});
        QTest::newRow("rgb gains are not sent")
            << "rgb720" << QVariantMap{{"WhiteBalanceR", 40}} << ids({1, 3, 13, 15, 16, 17, 12, 24, 25, 22, 23});
        QTest::newRow("nothing supported: only the flips") << "bare" << QVariantMap() << ids({24, 25});
    }

    void setParamsOrder()
    {
        QFETCH(QString, profile);
        QFETCH(QVariantMap, stored);
        QFETCH(QStringList, sent);
        storeValues("Order Cam", stored);
        VorlisamDevice dev;
        QVERIFY(plugDevice("s-2", "Order Cam", qPrintable(profile), &dev));
        g_sim.clearJournal();
        ZeSCam cam(dev);
        QCOMPARE(cam.openDevice(), 0);
        const QStringList got = paramCalls("Vorlisam_set_Param", false);
        cam.closeDevice();
        QCOMPARE(got, sent);
    }

    void storedValuesSent()
    {
        storeValues("Value Cam", {{"AutoExposureEnable", 0}, {"ExposureTime", 20000}, {"ExposureAGain", 300},
                                  {"HFlip", 1}, {"Sharpnesss", 7}});
        VorlisamDevice dev;
        QVERIFY(plugDevice("s-3", "Value Cam", "awb1080", &dev));
        g_sim.clearJournal();
        ZeSCam cam(dev);
        QCOMPARE(cam.openDevice(), 0);
        const QStringList got = paramCalls("Vorlisam_set_Param", true);
        cam.closeDevice();
        QVERIFY(got.contains("1,0"));
        QVERIFY(got.contains("4,20000"));
        QVERIFY(got.contains("20,300"));
        QVERIFY(got.contains("25,1"));
        QVERIFY(got.contains("22,7"));
    }

    void setters_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<bool>("sent");
        QTest::newRow("supported") << "awb1080" << true;
        QTest::newRow("unsupported") << "bare" << false;
    }

    void setters()
    {
        QFETCH(QString, profile);
        QFETCH(bool, sent);
        VorlisamDevice dev;
        QVERIFY(plugDevice("s-4", "Slot Cam", qPrintable(profile), &dev));
        ZeSCam cam(dev);
        QCOMPARE(cam.openDevice(), 0);
        g_sim.clearJournal();
        cam.onExpGainChanged(321);
        cam.onHueChanged(-5);
        cam.onVFlipStateChanged(1);
        cam.onGammaChanged(3); // never supported
        const QStringList got = paramCalls("Vorlisam_set_Param", true);
        cam.closeDevice();
        if (sent) {
            QCOMPARE(got, QStringList({"20,321", "13,-5", "24,1"}));
            QCOMPARE(cam.m_params[CAM_PARAM_EXPGAIN].value, 321);
        } else {
            QCOMPARE(got, QStringList({"24,1"}));
        }
        // Closed: nothing reaches the device.
        g_sim.clearJournal();
        cam.onVFlipStateChanged(0);
        QVERIFY(paramCalls("Vorlisam_set_Param", true).isEmpty());
    }

    void events()
    {
        VorlisamDevice dev;
        QVERIFY(plugDevice("s-5", "Event Cam", "rgb720", &dev));
        ZeSCam cam(dev);
        QCOMPARE(cam.openDevice(), 0);
        QSignalSpy temp(&cam, &ZeCam::eventWbTemp);
        QSignalSpy red(&cam, &ZeCam::eventWbR);
        QSignalSpy image(&cam, &ZeCam::eventImage);
        QVERIFY(!cam.m_params[CAM_PARAM_WBTEMP].supported);
        // Temperature unsupported: ignored; an id without a record: ignored.
        g_sim.injectEvent(3, 6, 5000);
        g_sim.injectEvent(3, 13, 9);
        g_sim.injectEvent(3, 10, 77);
        QTRY_VERIFY_WITH_TIMEOUT(!red.isEmpty(), 5000);
        QCOMPARE(red.first().first().value<long>(), 77L);
        QCOMPARE(cam.m_params[CAM_PARAM_WBR].value, 77);
        QCOMPARE(temp.count(), 0);
        QCOMPARE(cam.m_params[CAM_PARAM_HUE].value, cam.m_params[CAM_PARAM_HUE].def);
        QTRY_VERIFY_WITH_TIMEOUT(!image.isEmpty(), 5000);
        QCOMPARE(image.first().at(1).toInt(), 1280);
        QCOMPARE(image.first().at(2).toInt(), 720);
        cam.closeDevice();
    }

    // Its frame handler feeds a running recording too.
    void records()
    {
        QTemporaryDir out;
        VorlisamDevice dev;
        QVERIFY(plugDevice("s-7", "Record Sam", "rgb720", &dev));
        ZeSCam cam(dev);
        QCOMPARE(cam.openDevice(), 0);
        ZeMeasureBuffer& mb = ZeMeasureBuffer::instance();
        mb.imgWidth = cam.m_width;
        mb.imgHeight = cam.m_height;
        mb.roi = QRect();
        VideoParam p;
        p.format = VIDEO_FORMAT_AVI;
        p.dir = out.path();
        p.fileName = "sam";
        QVERIFY(cam.startRecord(p));
        QElapsedTimer t;
        t.start();
        while (cam.framesPushed() < 4 && t.elapsed() < 20000)
            QTest::qWait(10);
        QVERIFY(cam.framesPushed() >= 4);
        cam.closeDevice();
        QVERIFY(!cam.isRecording());
        const mtest::ProbeInfo info = mtest::probe(out.filePath("sam.avi"));
        QVERIFY2(info.ok, qPrintable(info.error));
        QCOMPARE(info.width, 1280);
        QCOMPARE(info.height, 720);
        QCOMPARE(qint64(info.packets.size()), cam.framesPushed());
    }

    void failures_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::newRow("open fails") << "failopen";
        QTest::newRow("stream fails") << "failstream";
    }

    void failures()
    {
        QFETCH(QString, profile);
        storeValues("Fail Cam", {{"Hue", 12}});
        VorlisamDevice dev;
        QVERIFY(plugDevice("s-6", "Fail Cam", qPrintable(profile), &dev));
        g_sim.clearJournal();
        ZeSCam cam(dev);
        QCOMPARE(cam.openDevice(), -1);
        QVERIFY(!cam.m_handle);
        QVERIFY(!cam.m_frameBuf);
        QCOMPARE(cam.m_width, 0);
        QCOMPARE(g_sim.openHandles(), 0u);
        // Nothing was loaded, so nothing was written.
        QCOMPARE(storedKeys("Fail Cam"), QStringList{"Hue"});
        QVERIFY(paramCalls("Vorlisam_set_Param", false).isEmpty());
    }

    void mappings_data()
    {
        QTest::addColumn<uint>("flags");
        QTest::addColumn<qint64>("min");
        QTest::addColumn<qint64>("max");
        QTest::addColumn<int>("sliderMin");
        QTest::addColumn<int>("sliderMax");
        QTest::addColumn<QList<qint64>>("times"); // → positions
        QTest::addColumn<QList<int>>("positions");
        QTest::addColumn<QList<int>>("posIn"); // → times
        QTest::addColumn<QList<qint64>>("timesOut");

        QTest::newRow("logarithmic") << 0x01u << qint64(100) << qint64(2000000) << 1 << 14
                                     << QList<qint64>{100, 1000} << QList<int>{1, 4}
                                     << QList<int>{1, 2, 14} << QList<qint64>{122, 244, 1000488};
        QTest::newRow("linear") << 0x00u << qint64(10) << qint64(1000) << 1 << 991 << QList<qint64>{10, 1000}
                                << QList<int>{1, 991} << QList<int>{1, 991} << QList<qint64>{10, 1000};
        QTest::newRow("cube root wins over bit 0")
            << 0x09u << qint64(100) << qint64(2000000) << 74 << 2000 << QList<qint64>{10000} << QList<int>{341}
            << QList<int>{341, 74, 2000} << QList<qint64>{9912, 100, 2000000};
        // A minimum of 0: the shortest time counts as 1 µs.
        QTest::newRow("logarithmic from 0") << 0x01u << qint64(0) << qint64(1000000) << 1 << 19
                                            << QList<qint64>{0, 1} << QList<int>{1, 1} << QList<int>{1}
                                            << QList<qint64>{1};
    }

    void mappings()
    {
        QFETCH(uint, flags);
        QFETCH(qint64, min);
        QFETCH(qint64, max);
        QFETCH(int, sliderMin);
        QFETCH(int, sliderMax);
        QFETCH(QList<qint64>, times);
        QFETCH(QList<int>, positions);
        QFETCH(QList<int>, posIn);
        QFETCH(QList<qint64>, timesOut);

        VorlisamDevice dev{};
        dev.flags = flags;
        ZeSCam cam(dev);
        cam.m_params[CAM_PARAM_EXPTIME].min = min;
        cam.m_params[CAM_PARAM_EXPTIME].max = max;
        int lo = -1, hi = -1;
        cam.expSliderRange(&lo, &hi);
        QCOMPARE(lo, sliderMin);
        QCOMPARE(hi, sliderMax);
        for (int i = 0; i < times.size(); ++i)
            QCOMPARE(cam.expReal2Slider(long(times[i])), positions[i]);
        for (int i = 0; i < posIn.size(); ++i)
            QCOMPARE(qint64(cam.expSlider2Real(posIn[i])), timesOut[i]);
    }
};

QTEST_MAIN(TestSCam)
#include "tst_scam.moc"
