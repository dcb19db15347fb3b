#include "zelibloader.h"
#include "zeucam.h"

#include "camstore.h"

#include "simtest.h"
#include "camdevices.h"

#include <QLibrary>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cstring>
#include <memory>

// The camera object against the stand-in camera library, loaded the way the
// program loads it. The library's control functions steer devices, pictures
// and failures and expose the journal of every call it received.

namespace {
// Bound in initTestCase and not usable before that. All tests steer the same simulator state
// through it.
SimControl g_sim;

// Journal lines of the camera SDK calls, without their results.
QStringList calls()
{
    QStringList out;
    for (QString line : g_sim.journalLines()) {
        // Cuts a line such as Vorlicam_put_Hue(h1,5) -> 0 down to the call, so expected lists need
        // no results. A line without an arrow stays whole.
        const int arrow = line.indexOf(" -> ");
        if (arrow >= 0)
            line.truncate(arrow);
        out << line;
    }
    return out;
}

// The added bracket ends the name: asking for Vorlicam_get_ExpoAGain does not also return the
// calls of Vorlicam_get_ExpoAGainRange.
QStringList callsNamed(const QString& function)
{
    QStringList out;
    for (const QString& c : calls()) {
        if (c.startsWith(function + "("))
            out << c;
    }
    return out;
}

// Plugs a device showing the coordinate pattern and returns its record as
// the SDK lists it.
bool plugDevice(const char* id, const char* name, const char* profile, VorlicamDeviceV2* out)
{
    return plugCoordsUCam(g_sim, id, name, profile, out);
}

// One reading or frame as the camera reported it, in arrival order.
struct Recorder {
    // Readings are kept as a word and a number, such as time 20000, and a frame as the plain word
    // image, so one list shows the order across all signals.
    QStringList events;
    QList<QImage> frames;
    // Set by any receiver that ran outside the GUI thread; the tests that look at it require
    // false.
    bool offGuiThread = false;

    // Call this before openDevice so that no early event is missed. The receivers have no context
    // object, so they run directly in the thread that emits, which is what makes the thread check
    // meaningful. They hold a pointer to this recorder, so it must outlive the camera; the tests
    // declare it before the camera, which destroys it last.
    void attach(ZeCam* cam)
    {
        // Builds one receiver per signal. The label is captured as a pointer, which holds because
        // string literals are passed.
        auto note = [this](const char* what) {
            return [this, what](long v) {
                if (QThread::currentThread() != qApp->thread())
                    offGuiThread = true;
                events << QString("%1 %2").arg(what).arg(v);
            };
        };
        QObject::connect(cam, &ZeCam::eventExpTime, note("time"));
        QObject::connect(cam, &ZeCam::eventExpGain, note("gain"));
        QObject::connect(cam, &ZeCam::eventWbTemp, note("temp"));
        QObject::connect(cam, &ZeCam::eventWbTint, note("tint"));
        QObject::connect(cam, &ZeCam::eventImage, [this](void* data, int w, int h) {
            if (QThread::currentThread() != qApp->thread())
                offGuiThread = true;
            // Receivers copy during the call: the buffer is refilled later.
            const int stride = ((w * 24 + 31) / 32) * 4;
            // The QImage built on the data owns nothing until copy() takes the pixels over. A
            // width of 1366 takes 4098 bytes, padded to a stride of 4100.
            frames << QImage(static_cast<const uchar*>(data), w, h, stride, QImage::Format_RGB888).copy();
            events << "image";
        });
    }
    int readings() const
    {
        int n = 0;
        for (const QString& e : events)
            n += e != "image";
        return n;
    }
};

// Checks the coordinate pattern; returns an empty text when it holds.
QString checkPattern(const QImage& img, bool hflip, bool vflip)
{
    const int w = img.width();
    const int h = img.height();
    // Blue is the same across one frame and changes from frame to frame, so the first pixel
    // supplies the expected value for the rest.
    const int blue = img.constScanLine(0)[2];
    for (int y = 0; y < h; ++y) {
        const uchar* row = img.constScanLine(y);
        // A flipped picture is compared with the mirrored source position. With 720 rows and
        // vflip, row 0 shows source row 719, whose green value is 719 & 0xFF = 207.
        const int sy = vflip ? h - 1 - y : y;
        for (int x = 0; x < w; ++x) {
            const int sx = hflip ? w - 1 - x : x;
            const uchar* px = row + x * 3;
            if (px[0] != (sx & 0xFF) || px[1] != (sy & 0xFF) || px[2] != blue)
                return QString("pixel %1,%2 is %3,%4,%5").arg(x).arg(y).arg(px[0]).arg(px[1]).arg(px[2]);
        }
    }
    return QString();
}

// Checks the grey form of the pattern for some frame counter.
QString checkGreyPattern(const QImage& img)
{
    const int w = img.width();
    const int h = img.height();
    // The grey value mixes in the frame counter, which can no longer be read back from blue, so
    // all 256 values are tried and one full match is enough. A wrong counter is dropped at its
    // first wrong pixel.
    for (int f = 0; f < 256; ++f) {
        bool ok = true;
        for (int y = 0; y < h && ok; ++y) {
            const uchar* row = img.constScanLine(y);
            for (int x = 0; x < w && ok; ++x) {
                // The weights 77, 150 and 29 add up to 256, and 128 rounds before the shift. For x
                // = 10, y = 20, f = 0: (770 + 3000 + 128) >> 8 = 15. No mirrored position is
                // computed, so both flips must be off.
                const int v = (77 * (x & 0xFF) + 150 * (y & 0xFF) + 29 * f + 128) >> 8;
                const uchar* px = row + x * 3;
                ok = px[0] == v && px[1] == v && px[2] == v;
            }
        }
        if (ok)
            return QString();
    }
    const uchar* px = img.constScanLine(0);
    return QString("not grey: first pixel %1,%2,%3").arg(px[0]).arg(px[1]).arg(px[2]);
}
}

class TestUCam : public QObject
{
    Q_OBJECT
    QTemporaryDir m_settingsDir;
    // A handle on the same library that the loader opens from ZE_OUT_DIR. Sharing one loaded image
    // is what lets g_sim steer and watch the calls made by ZeUCam.
    std::unique_ptr<QLibrary> m_simLib;

    // Seeds a camera's group before it is opened. An empty map writes no key and so creates no
    // group, which is how a first seen camera is set up.
    void storeValues(const QString& group, const QVariantMap& values)
    {
        std::unique_ptr<QSettings> s(openStore());
        s->beginGroup(group);
        for (auto it = values.begin(); it != values.end(); ++it)
            s->setValue(it.key(), it.value());
        s->endGroup();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_settingsDir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
        ZeLibLoader::instance().initFrom(ZE_OUT_DIR);
        QVERIFY(ZeLibLoader::instance().Vorlicam_Open);

        QVERIFY(loadStandIn(m_simLib, g_sim, "kelcam"));
    }

    void init()
    {
        // The reset makes handle numbers start again at h1, which the expected journal texts rely
        // on.
        g_sim.reset();
        std::unique_ptr<QSettings> s(openStore());
        s->clear();
    }

    void cleanup()
    {
        QCOMPARE(g_sim.openHandles(), 0u);
    }

    // The applied column holds only the setting calls, in the exact order they must be sent; the
    // fixed calls before them are added in the test itself.
    void openSequence_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<QStringList>("applied"); // calls after the ranges were read

        const QStringList colourDefaults = {
            "Vorlicam_put_AutoExpoEnable(h1,1)",
            "Vorlicam_put_AutoExpoTarget(h1,120)",
            "Vorlicam_put_TempTint(h1,6503,1000)",
            "Vorlicam_put_Hue(h1,0)",
            "Vorlicam_put_Saturation(h1,128)",
            "Vorlicam_put_Brightness(h1,0)",
            "Vorlicam_put_Contrast(h1,0)",
            "Vorlicam_put_Chrome(h1,0)",
            "Vorlicam_put_VFlip(h1,0)",
            "Vorlicam_put_HFlip(h1,0)",
        };
        QTest::newRow("first seen, auto exposure on: target only")
            << "hd720" << QVariantMap() << colourDefaults;
        // Time and gain are stored but not sent, because automatic exposure sets them. Sharpness
        // is stored too, yet this camera does not offer it.
        QTest::newRow("stored auto exposure on: target only, no time or gain")
            << "hd720"
            << QVariantMap{{"AutoExposureEnable", 1}, {"AutoExposureTarget", 150},
                           {"ExposureTime", 20000}, {"ExposureAGain", 250}, {"Sharpnesss", 3}}
            << QStringList{
                   "Vorlicam_put_AutoExpoEnable(h1,1)",
                   "Vorlicam_put_AutoExpoTarget(h1,150)",
                   "Vorlicam_put_TempTint(h1,6503,1000)",
                   "Vorlicam_put_Hue(h1,0)",
                   "Vorlicam_put_Saturation(h1,128)",
                   "Vorlicam_put_Brightness(h1,0)",
                   "Vorlicam_put_Contrast(h1,0)",
                   "Vorlicam_put_Chrome(h1,0)",
                   "Vorlicam_put_VFlip(h1,0)",
                   "Vorlicam_put_HFlip(h1,0)",
               };
        // Without automatic exposure its target has no use, so the stored 150 is left out, and
        // time and gain are sent in its place.
        QTest::newRow("stored auto exposure off: time then gain, no target")
            << "hd720"
            << QVariantMap{{"AutoExposureEnable", 0}, {"AutoExposureTarget", 150},
                           {"ExposureTime", 20000}, {"ExposureAGain", 250},
                           {"WhiteBalanceTemp", 4800}, {"WhiteBalanceTint", 1300},
                           {"Hue", -20}, {"Saturation", 90}, {"Brightness", 5}, {"Contrast", -7},
                           {"Chrome", 1}, {"HFlip", 0}, {"VFlip", 1}}
            << QStringList{
                   "Vorlicam_put_AutoExpoEnable(h1,0)",
                   "Vorlicam_put_ExpoTime(h1,20000)",
                   "Vorlicam_put_ExpoAGain(h1,250)",
                   "Vorlicam_put_TempTint(h1,4800,1300)",
                   "Vorlicam_put_Hue(h1,-20)",
                   "Vorlicam_put_Saturation(h1,90)",
                   "Vorlicam_put_Brightness(h1,5)",
                   "Vorlicam_put_Contrast(h1,-7)",
                   "Vorlicam_put_Chrome(h1,1)",
                   "Vorlicam_put_VFlip(h1,1)",
                   "Vorlicam_put_HFlip(h1,0)",
               };
        // Saturation is sent as 0 and not as its default 128, since the key exists. The text 12
        // converts and is sent as a number.
        QTest::newRow("stored value that is not a number is sent as 0")
            << "hd720" << QVariantMap{{"Saturation", "vivid"}, {"Hue", "12"}}
            << QStringList{
                   "Vorlicam_put_AutoExpoEnable(h1,1)",
                   "Vorlicam_put_AutoExpoTarget(h1,120)",
                   "Vorlicam_put_TempTint(h1,6503,1000)",
                   "Vorlicam_put_Hue(h1,12)",
                   "Vorlicam_put_Saturation(h1,0)",
                   "Vorlicam_put_Brightness(h1,0)",
                   "Vorlicam_put_Contrast(h1,0)",
                   "Vorlicam_put_Chrome(h1,0)",
                   "Vorlicam_put_VFlip(h1,0)",
                   "Vorlicam_put_HFlip(h1,0)",
               };
        // Stored Hue 40 and Chrome 1 are withheld, while Contrast 9 still goes out: support
        // decides, not the presence of a stored value.
        QTest::newRow("monochrome: no white balance, hue, saturation, brightness, colour mode")
            << "mono" << QVariantMap{{"Hue", 40}, {"Chrome", 1}, {"Contrast", 9}}
            << QStringList{
                   "Vorlicam_put_AutoExpoEnable(h1,1)",
                   "Vorlicam_put_AutoExpoTarget(h1,120)",
                   "Vorlicam_put_Contrast(h1,9)",
                   "Vorlicam_put_VFlip(h1,0)",
                   "Vorlicam_put_HFlip(h1,0)",
               };
        // Both exposure records are unsupported here, so the stored 20000 is not sent even though
        // automatic exposure is off.
        QTest::newRow("no exposure ranges, auto exposure off: neither time nor gain")
            << "noexpo" << QVariantMap{{"AutoExposureEnable", 0}, {"ExposureTime", 20000}}
            << QStringList{
                   "Vorlicam_put_AutoExpoEnable(h1,0)",
                   "Vorlicam_put_TempTint(h1,6503,1000)",
                   "Vorlicam_put_Hue(h1,0)",
                   "Vorlicam_put_Saturation(h1,128)",
                   "Vorlicam_put_Brightness(h1,0)",
                   "Vorlicam_put_Contrast(h1,0)",
                   "Vorlicam_put_Chrome(h1,0)",
                   "Vorlicam_put_VFlip(h1,0)",
                   "Vorlicam_put_HFlip(h1,0)",
               };
    }

    void openSequence()
    {
        QFETCH(QString, profile);
        QFETCH(QVariantMap, stored);
        QFETCH(QStringList, applied);

        storeValues("Open Cam", stored);
        VorlicamDeviceV2 dev;
        QVERIFY(plugDevice("open-1", "Open Cam", qPrintable(profile), &dev));
        // Drops the listing call made by plugDevice, so the journal begins with the open.
        g_sim.clearJournal();

        ZeUCam cam(dev);
        QCOMPARE(cam.openDevice(), 0);
        const QStringList got = calls();
        const QStringList raw = g_sim.journalLines();
        cam.closeDevice();

        // A camera with every control accepts every call it is sent.
        if (profile != "noexpo") {
            // The first line is Vorlicam_Open, whose result is a handle and not 0.
            for (const QString& line : raw.mid(1))
                QVERIFY2(line.endsWith(" -> 0"), qPrintable(line));
        }

        // The size is read before the option because the frame rate limit depends on it: 1280 *
        // 720 = 921,600 pixels allow 50. The stream is started before ranges are read and values
        // are sent.
        QStringList expected = {
            "Vorlicam_Open(\"open-1\")",
            "Vorlicam_put_eSize(h1,0)",
            "Vorlicam_get_Size(h1,out,out)",
            "Vorlicam_put_Option(h1,17,50)",
            "Vorlicam_StartPullModeWithCallback(h1,cb,ctx)",
            "Vorlicam_get_ExpTimeRange(h1,out,out,out)",
            "Vorlicam_get_ExpoAGainRange(h1,out,out,out)",
        };
        expected << applied;
        QCOMPARE(got, expected);
    }

    // The limit follows the pixel count: 3840 * 2160 = 8,294,400 lies between the steps 4,920,320
    // and 12,000,000 and gives 35, as 2592 x 1944 does.
    void frameRateOption_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("fps");
        QTest::newRow("1280 x 720") << "hd720" << 1280 << 720 << 50;
        QTest::newRow("1920 x 1080") << "hd1080" << 1920 << 1080 << 50;
        QTest::newRow("2592 x 1944") << "qsxga" << 2592 << 1944 << 35;
        QTest::newRow("3840 x 2160") << "uhd" << 3840 << 2160 << 35;
    }

    void frameRateOption()
    {
        QFETCH(QString, profile);
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(int, fps);
        VorlicamDeviceV2 dev;
        QVERIFY(plugDevice("fps-1", "Rate Cam", qPrintable(profile), &dev));
        g_sim.clearJournal();
        ZeUCam cam(dev);
        QCOMPARE(cam.openDevice(), 0);
        QCOMPARE(cam.m_width, w);
        QCOMPARE(cam.m_height, h);
        QCOMPARE(cam.m_bufSize, long(((w * 24 + 31) / 32) * 4) * h);
        QVERIFY(cam.m_frameBuf);
        // The list comparison also proves that the option is set exactly once per open.
        QCOMPARE(callsNamed("Vorlicam_put_Option"),
                 QStringList{QString("Vorlicam_put_Option(h1,17,%1)").arg(fps)});
        cam.closeDevice();
    }

    // One row per record. The records for exposure time and gain take their limits from the
    // camera. An unsupported record can still have a range, so its flag and its limits are checked
    // separately.
    void parameterTable_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<int>("record");
        QTest::addColumn<bool>("supported");
        QTest::addColumn<qlonglong>("min");
        QTest::addColumn<qlonglong>("max");
        QTest::addColumn<qlonglong>("def");
        struct Row { int record; bool supported; qlonglong min, max, def; };
        const Row colour[] = {
            {0, true, 0, 1, 0},          {1, false, 0, 0, 0},
            {2, true, 0, 1, 1},          {3, false, 0, 1, 1},
            {4, true, 16, 220, 120},     {5, true, 100, 2000000, 10000},
            {6, true, 100, 500, 100},    {7, false, 0, 1, 0},
            {8, true, 2000, 15000, 6503}, {9, true, 200, 2500, 1000},
            {10, false, -127, 127, 0},   {11, false, -127, 127, 0},
            {12, false, -127, 127, 0},   {13, true, -180, 180, 0},
            {14, true, 0, 255, 128},     {15, true, -64, 64, 0},
            {16, true, -100, 100, 0},    {17, true, 20, 180, 100},
            {18, true, 0, 1, 0},         {19, true, 0, 1, 0},
            {20, true, 0, 1, 0},         {21, false, 0, 2147483647, 0},
            {22, false, 0, 2147483647, 0},
        };
        for (const Row& r : colour) {
            QTest::addRow("colour %d", r.record)
                << "hd720" << r.record << r.supported << r.min << r.max << r.def;
        }
        // Without colour controls the ranges stay, only the flags change.
        for (const Row& r : {Row{8, false, 2000, 15000, 6503}, Row{9, false, 200, 2500, 1000},
                             Row{13, false, -180, 180, 0}, Row{14, false, 0, 255, 128},
                             Row{15, false, -64, 64, 0}, Row{18, false, 0, 1, 0},
                             Row{16, true, -100, 100, 0}, Row{17, true, 20, 180, 100}}) {
            QTest::addRow("mono %d", r.record)
                << "mono" << r.record << r.supported << r.min << r.max << r.def;
        }
        // When the camera reports no exposure ranges, both records are switched off and their
        // limits are 0.
        QTest::newRow("no exposure 5") << "noexpo" << 5 << false << 0LL << 0LL << 0LL;
        QTest::newRow("no exposure 6") << "noexpo" << 6 << false << 0LL << 0LL << 0LL;
    }

    void parameterTable()
    {
        QFETCH(QString, profile);
        QFETCH(int, record);
        QFETCH(bool, supported);
        QFETCH(qlonglong, min);
        QFETCH(qlonglong, max);
        QFETCH(qlonglong, def);
        VorlicamDeviceV2 dev;
        QVERIFY(plugDevice("table-1", "Table Cam", qPrintable(profile), &dev));
        ZeUCam cam(dev);
        QCOMPARE(cam.openDevice(), 0);
        // Copied before the close, so the comparison does not depend on what closing leaves in the
        // table.
        const CamParamEntry e = cam.m_params[record];
        cam.closeDevice();
        QCOMPARE(e.supported, supported);
        QCOMPARE(qlonglong(e.min), min);
        QCOMPARE(qlonglong(e.max), max);
        QCOMPARE(qlonglong(e.def), def);
        // Records without a key keep the value the table starts them with.
        if (ZeCam::paramKey(record).isEmpty())
            QCOMPARE(qlonglong(e.value), 0LL);
    }

    void rangesFromTheCamera()
    {
        VorlicamDeviceV2 dev;
        QVERIFY(plugDevice("range-1", "Range Cam", "hd720", &dev));
        ZeUCam cam(dev);
        QCOMPARE(cam.openDevice(), 0);
        const CamParamEntry& t = cam.m_params[CAM_PARAM_EXPTIME];
        QVERIFY(t.supported);
        QCOMPARE(t.min, qint64(100));
        QCOMPARE(t.max, qint64(2000000));
        QCOMPARE(t.def, qint64(10000));
        const CamParamEntry& g = cam.m_params[CAM_PARAM_EXPGAIN];
        QVERIFY(g.supported);
        QCOMPARE(g.min, qint64(100));
        QCOMPARE(g.max, qint64(500));
        QCOMPARE(g.def, qint64(100));
        // The camera's exposure range drives the slider mapping.
        int a = 0, b = 0;
        cam.expSliderRange(&a, &b);
        QCOMPARE(a, 74);
        QCOMPARE(b, 2000);
        cam.closeDevice();

        // A failed range query does not fail the open. The two exposure records lose their support
        // instead, and a zero maximum leaves the slider without a range.
        g_sim.setFailures("range-1", KELSIM_FAIL_RANGE);
        ZeUCam failing(dev);
        QCOMPARE(failing.openDevice(), 0);
        QVERIFY(!failing.m_params[CAM_PARAM_EXPTIME].supported);
        QVERIFY(!failing.m_params[CAM_PARAM_EXPGAIN].supported);
        QCOMPARE(failing.m_params[CAM_PARAM_EXPTIME].max, qint64(0));
        failing.closeDevice();
    }

    void firstSeenCameraGetsDefaultsAndCloseWritesTwentyKeys()
    {
        VorlicamDeviceV2 dev;
        QVERIFY(plugDevice("fresh-1", "Fresh Cam", "hd720", &dev));
        ZeUCam cam(dev);
        QCOMPARE(cam.openDevice(), 0);
        // Gamma, record 17, is 0 here although its default is 100: without a key it is filled
        // neither from the store nor from the default.
        const QList<QPair<int, qint64>> defaults = {
            {2, 1}, {3, 1}, {4, 120}, {5, 10000}, {6, 100}, {7, 0}, {8, 6503}, {9, 1000},
            {10, 0}, {11, 0}, {12, 0}, {13, 0}, {14, 128}, {15, 0}, {16, 0}, {17, 0},
            {18, 0}, {19, 0}, {20, 0}, {21, 0}, {22, 0}};
        for (const auto& d : defaults)
            QVERIFY2(cam.m_params[d.first].value == d.second, qPrintable(QString("record %1").arg(d.first)));
        QCOMPARE(cam.m_params[CAM_PARAM_GAMMA].def, qint64(100));
        {
            std::unique_ptr<QSettings> s(openStore());
            QVERIFY2(s->childGroups().isEmpty(), "opening writes nothing");
        }

        // No event loop runs between these changes and the close, so no automatic exposure reading
        // can replace the 30000 before it is saved.
        cam.onHueChanged(-30);
        cam.onExpTimeChanged(30000);
        cam.closeDevice();

        std::unique_ptr<QSettings> s(openStore());
        // A close saves all twenty keys, including those of records that this camera does not
        // offer, such as Denoise.
        QCOMPARE(s->childGroups(), QStringList{"Fresh Cam"});
        s->beginGroup("Fresh Cam");
        QStringList keys = s->childKeys();
        keys.sort();
        QStringList expected = {
            "AutoExposureEnable", "AutoExposureLowLight", "AutoExposureTarget", "ExposureTime",
            "ExposureAGain", "AutoWhiteBalanceEnable", "WhiteBalanceTemp", "WhiteBalanceTint",
            "WhiteBalanceR", "WhiteBalanceG", "WhiteBalanceB", "Hue", "Saturation", "Brightness",
            "Contrast", "Chrome", "HFlip", "VFlip", "Sharpnesss", "Denoise"};
        expected.sort();
        QCOMPARE(keys, expected);
        QCOMPARE(s->value("Hue").toLongLong(), -30LL);
        QCOMPARE(s->value("ExposureTime").toLongLong(), 30000LL);
        QCOMPARE(s->value("Saturation").toLongLong(), 128LL);
        QCOMPARE(s->value("AutoExposureTarget").toLongLong(), 120LL);
        s->endGroup();

        // The next object of that camera starts from what was left.
        g_sim.clearJournal();
        // Handle numbers go on counting within one test, so the second open answers with h2.
        ZeUCam again(dev);
        QCOMPARE(again.openDevice(), 0);
        QCOMPARE(again.m_params[CAM_PARAM_HUE].value, qint64(-30));
        QCOMPARE(callsNamed("Vorlicam_put_Hue"), QStringList{"Vorlicam_put_Hue(h2,-30)"});
        again.closeDevice();
    }

    // Each colour row is run twice, open and closed. On a closed camera the slot must neither call
    // the library nor change the record. Temperature and tint go out in one call, so a change of
    // one carries the current value of the other: 5000 is sent with tint 1000.
    void slotCalls_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("slot");
        QTest::addColumn<int>("record");
        QTest::addColumn<long>("value");
        QTest::addColumn<QString>("call"); // empty: nothing reaches the camera

        struct Row { const char* slot; int record; long value; const char* call; };
        const Row colour[] = {
            {"onAEStateChanged", 2, 0, "Vorlicam_put_AutoExpoEnable(h1,0)"},
            {"onExpTgtChanged", 4, 99, "Vorlicam_put_AutoExpoTarget(h1,99)"},
            {"onExpTimeChanged", 5, 30000, "Vorlicam_put_ExpoTime(h1,30000)"},
            {"onExpGainChanged", 6, 300, "Vorlicam_put_ExpoAGain(h1,300)"},
            {"onWbTempChanged", 8, 5000, "Vorlicam_put_TempTint(h1,5000,1000)"},
            {"onWbTintChanged", 9, 1500, "Vorlicam_put_TempTint(h1,6503,1500)"},
            {"onHueChanged", 13, -30, "Vorlicam_put_Hue(h1,-30)"},
            {"onSaturationChanged", 14, 200, "Vorlicam_put_Saturation(h1,200)"},
            {"onBrightChanged", 15, -10, "Vorlicam_put_Brightness(h1,-10)"},
            {"onContrastChanged", 16, 40, "Vorlicam_put_Contrast(h1,40)"},
            {"onGammaChanged", 17, 150, "Vorlicam_put_Gamma(h1,150)"},
            {"onChromeModeChanged", 18, 1, "Vorlicam_put_Chrome(h1,1)"},
            {"onHFlipStateChanged", 19, 1, "Vorlicam_put_HFlip(h1,1)"},
            {"onVFlipStateChanged", 20, 1, "Vorlicam_put_VFlip(h1,1)"},
            // Records this camera does not offer.
            {"onLowLightChanged", 3, 2, ""},
            {"onAWBStateChanged", 7, 1, ""},
            {"onWbRChanged", 10, 5, ""},
            {"onWbGChanged", 11, 6, ""},
            {"onWbBChanged", 12, 7, ""},
            {"onSharpnessChanged", 21, 8, ""},
            {"onDenoiseChanged", 22, 9, ""},
        };
        for (const Row& r : colour) {
            QTest::addRow("colour %s", r.slot) << "hd720" << true << r.slot << r.record << r.value << r.call;
            QTest::addRow("closed %s", r.slot) << "hd720" << false << r.slot << r.record << r.value << "";
        }
        const Row mono[] = {
            {"onWbTempChanged", 8, 5000, ""},
            {"onWbTintChanged", 9, 1500, ""},
            {"onHueChanged", 13, -30, ""},
            {"onSaturationChanged", 14, 200, ""},
            {"onBrightChanged", 15, -10, ""},
            {"onChromeModeChanged", 18, 1, ""},
            {"onContrastChanged", 16, 40, "Vorlicam_put_Contrast(h1,40)"},
            {"onVFlipStateChanged", 20, 1, "Vorlicam_put_VFlip(h1,1)"},
        };
        for (const Row& r : mono)
            QTest::addRow("mono %s", r.slot) << "mono" << true << r.slot << r.record << r.value << r.call;
        QTest::newRow("no exposure onExpTimeChanged") << "noexpo" << true << "onExpTimeChanged" << 5 << 30000L << "";
        QTest::newRow("no exposure onExpGainChanged") << "noexpo" << true << "onExpGainChanged" << 6 << 300L << "";
    }

    void slotCalls()
    {
        QFETCH(QString, profile);
        QFETCH(bool, open);
        QFETCH(QString, slot);
        QFETCH(int, record);
        QFETCH(long, value);
        QFETCH(QString, call);

        VorlicamDeviceV2 dev;
        QVERIFY(plugDevice("slot-1", "Slot Cam", qPrintable(profile), &dev));
        ZeUCam cam(dev);
        if (open)
            QCOMPARE(cam.openDevice(), 0);
        const qint64 before = cam.m_params[record].value;
        g_sim.clearJournal();

        // Through the meta-object, as the panels' connections call them.
        const QByteArray name = slot.toLatin1();
        // Some slots take a long and others an int. invokeMethod matches argument types exactly,
        // so the signature is looked up first; the int form is the fallback.
        const int index = cam.metaObject()->indexOfSlot(
            QMetaObject::normalizedSignature(name + "(long)").constData());
        bool invoked;
        if (index >= 0)
            invoked = QMetaObject::invokeMethod(&cam, name.constData(), Qt::DirectConnection, Q_ARG(long, value));
        else
            invoked = QMetaObject::invokeMethod(&cam, name.constData(), Qt::DirectConnection, Q_ARG(int, int(value)));
        // Catches a misspelt slot name, which would otherwise pass in the rows that expect no
        // call.
        QVERIFY(invoked);

        const QStringList got = calls();
        if (call.isEmpty()) {
            QCOMPARE(got, QStringList());
            QCOMPARE(cam.m_params[record].value, before);
        } else {
            QCOMPARE(got, QStringList{call});
            QCOMPARE(cam.m_params[record].value, qint64(value));
        }
        cam.closeDevice();
    }

    // A row of 1366 pixels takes 4098 bytes and is padded to 4100, so a wrong stride would shift
    // each further row by two bytes and break the pattern. A width of 1280 needs no padding.
    void frames_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<bool>("hflip");
        QTest::addColumn<bool>("vflip");
        QTest::newRow("1280 x 720") << "hd720" << 1280 << 720 << false << false;
        QTest::newRow("1366 x 768, padded rows") << "wide" << 1366 << 768 << false << false;
        QTest::newRow("stored flips") << "hd720" << 1280 << 720 << true << true;
        QTest::newRow("stored horizontal flip") << "wide" << 1366 << 768 << true << false;
    }

    void frames()
    {
        QFETCH(QString, profile);
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(bool, hflip);
        QFETCH(bool, vflip);

        storeValues("Frame Cam", {{"HFlip", int(hflip)}, {"VFlip", int(vflip)}});
        VorlicamDeviceV2 dev;
        QVERIFY(plugDevice("frame-1", "Frame Cam", qPrintable(profile), &dev));
        Recorder rec;
        ZeUCam cam(dev);
        rec.attach(&cam);
        QCOMPARE(cam.openDevice(), 0);
        // Streaming starts before the stored values are sent, so the first
        // frames may still be unflipped; from the first flipped one on, all are.
        auto flipped = [&]() {
            int n = 0;
            for (const QImage& img : rec.frames)
                n += checkPattern(img, hflip, vflip).isEmpty();
            return n;
        };
        // Runs the event loop while it waits, which is needed because frames reach the receivers
        // through the event queue.
        QTRY_VERIFY_WITH_TIMEOUT(flipped() >= 3, 10000);
        cam.closeDevice();

        QVERIFY(!rec.offGuiThread);
        // Latches at the first frame with the stored flips. Before that an unflipped frame is
        // accepted, after it any mismatch fails.
        bool applied = false;
        int lastBlue = -1;
        for (const QImage& img : rec.frames) {
            // Frames come in the order the camera made them.
            const int blue = img.constScanLine(0)[2];
            // The counter is one byte wide, so the distance is taken modulo 256: 2 after 254 is 4
            // steps ahead and passes, 5 after 7 gives 254 and fails.
            if (lastBlue >= 0)
                QVERIFY2(((blue - lastBlue) & 0xFF) < 128, qPrintable(QString("%1 after %2").arg(blue).arg(lastBlue)));
            lastBlue = blue;
            QCOMPARE(img.size(), QSize(w, h));
            const QString err = checkPattern(img, hflip, vflip);
            applied = applied || err.isEmpty();
            if (applied)
                QVERIFY2(err.isEmpty(), qPrintable(err));
            else
                QVERIFY2(checkPattern(img, false, false).isEmpty(), qPrintable(err));
        }
    }

    void flipSlotsChangeTheFrames()
    {
        VorlicamDeviceV2 dev;
        QVERIFY(plugDevice("flip-1", "Flip Cam", "hd720", &dev));
        Recorder rec;
        ZeUCam cam(dev);
        rec.attach(&cam);
        QCOMPARE(cam.openDevice(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!rec.frames.isEmpty(), 10000);
        QVERIFY(checkPattern(rec.frames.last(), false, false).isEmpty());

        // Frames made before the call may still be queued, so each step polls the newest frame
        // until it shows the change.
        cam.onHFlipStateChanged(1);
        QTRY_VERIFY_WITH_TIMEOUT(checkPattern(rec.frames.last(), true, false).isEmpty(), 10000);
        cam.onVFlipStateChanged(1);
        QTRY_VERIFY_WITH_TIMEOUT(checkPattern(rec.frames.last(), true, true).isEmpty(), 10000);
        cam.onHFlipStateChanged(0);
        QTRY_VERIFY_WITH_TIMEOUT(checkPattern(rec.frames.last(), false, true).isEmpty(), 10000);
        // Both flips have to be off here, since the grey check knows only the unflipped pattern.
        cam.onVFlipStateChanged(0);
        cam.onChromeModeChanged(1);
        QTRY_VERIFY_WITH_TIMEOUT(checkGreyPattern(rec.frames.last()).isEmpty(), 10000);
        cam.closeDevice();
    }

    void nothingArrivesAfterClose()
    {
        VorlicamDeviceV2 dev;
        QVERIFY(plugDevice("close-1", "Close Cam", "hd720", &dev));
        Recorder rec;
        ZeUCam cam(dev);
        rec.attach(&cam);
        QCOMPARE(cam.openDevice(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!rec.frames.isEmpty(), 10000);

        // Let events pile up in the queue without handling them, then close:
        // the queued ones must be dropped, not pulled.
        g_sim.injectEvent(VORLICAM_EVENT_EXPOSURE, 0, 0);
        g_sim.injectEvent(VORLICAM_EVENT_TEMPTINT, 0, 0);
        // The one-shot result comes after a moment; it is queued, not handled.
        cam.onWbOnce();
        // Sleeping blocks the GUI thread, so nothing is delivered; 600 ms leaves the one-shot
        // balance time to queue its result.
        QThread::msleep(600);
        cam.closeDevice();
        // A closed camera is back in its starting state: no handle, no buffer and sizes of 0.
        QCOMPARE(cam.m_handle, nullptr);
        QCOMPARE(cam.m_frameBuf, nullptr);
        QCOMPARE(cam.m_bufSize, 0L);
        QCOMPARE(cam.m_width, 0);
        QCOMPARE(cam.m_height, 0);

        // From here the event count and the journal must not move, even though the wait below runs
        // the event loop and gives leftovers a chance to arrive.
        const int seen = rec.events.size();
        g_sim.clearJournal();
        g_sim.injectEvent(VORLICAM_EVENT_IMAGE, 0, 0);
        QTest::qWait(300);
        QCOMPARE(rec.events.size(), seen);
        QCOMPARE(calls(), QStringList());

        // A second close does nothing.
        cam.closeDevice();
        QCOMPARE(calls(), QStringList());
    }

    void reopenHandlesEachEventOnce()
    {
        VorlicamDeviceV2 dev;
        QVERIFY(plugDevice("again-1", "Again Cam", "hd720", &dev));
        Recorder rec;
        ZeUCam cam(dev);
        rec.attach(&cam);
        QCOMPARE(cam.openDevice(), 0);
        // This value is only in the first session's table. It reaches the second one because
        // reopening saves at the close and reads the store again.
        cam.onHueChanged(33);
        g_sim.clearJournal();
        // Opening an open object closes (and saves) the first session.
        QCOMPARE(cam.openDevice(), 0);
        const QStringList c = calls();
        // The old handle is closed before the new one is opened, so the two sessions do not
        // overlap.
        QCOMPARE(c.mid(0, 2), (QStringList{"Vorlicam_Close(h1)", "Vorlicam_Open(\"again-1\")"}));
        QVERIFY(c.contains("Vorlicam_put_Hue(h2,33)"));
        QCOMPARE(g_sim.openHandles(), 1u);

        rec.events.clear();
        g_sim.clearJournal();
        g_sim.injectEvent(VORLICAM_EVENT_TEMPTINT, 0, 0);
        QTRY_VERIFY_WITH_TIMEOUT(!rec.events.filter("tint").isEmpty(), 10000);
        // Leaves time for a second delivery. A connection left over from the first session would
        // handle the event twice and show two pairs.
        QTest::qWait(200);
        // Image and exposure events may still arrive from the running stream, so the filter keeps
        // only white balance.
        QCOMPARE(rec.events.filter(QRegularExpression("^(temp|tint) ")),
                 (QStringList{"temp 6503", "tint 1000"}));
        QCOMPARE(calls().filter("get_TempTint").size(), 1);
        cam.closeDevice();
    }

    void deletingAnOpenCameraClosesIt()
    {
        VorlicamDeviceV2 dev;
        QVERIFY(plugDevice("drop-1", "Drop Cam", "hd720", &dev));
        auto* cam = new ZeUCam(dev);
        int frames = 0;
        QObject::connect(cam, &ZeCam::eventImage, [&frames](void*, int, int) { ++frames; });
        QCOMPARE(cam->openDevice(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(frames > 0, 10000);
        cam->onBrightChanged(-9);
        QThread::msleep(100); // leave frame events queued for the deleted object
        delete cam;
        // The destructor does the work of a close: the handle is released and the changed value is
        // saved.
        QCOMPARE(g_sim.openHandles(), 0u);
        QCOMPARE(ZeCam::cfgRead("Drop Cam", "Brightness", 1), -9LL);
        const int seen = frames;
        // Runs the event loop once more; events queued for the deleted object must not arrive.
        QTest::qWait(200);
        QCOMPARE(frames, seen);
    }

    void exposureReadings_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<int>("ae");
        QTest::addColumn<bool>("readings");
        QTest::newRow("auto exposure on") << "hd720" << 1 << true;
        QTest::newRow("auto exposure off") << "hd720" << 0 << false;
        // Readings for records the camera does not offer are not taken.
        QTest::newRow("auto exposure on, no exposure ranges") << "noexpo" << 1 << false;
    }

    void exposureReadings()
    {
        QFETCH(QString, profile);
        QFETCH(int, ae);
        QFETCH(bool, readings);

        storeValues("Expo Cam", {{"AutoExposureEnable", ae}, {"ExposureTime", 30000}, {"ExposureAGain", 200}});
        VorlicamDeviceV2 dev;
        QVERIFY(plugDevice("expo-1", "Expo Cam", qPrintable(profile), &dev));
        Recorder rec;
        ZeUCam cam(dev);
        rec.attach(&cam);
        QCOMPARE(cam.openDevice(), 0);
        // Taken after the open, when stored values are in the table, to show later that no reading
        // replaced them.
        const qint64 timeBefore = cam.m_params[CAM_PARAM_EXPTIME].value;
        const qint64 gainBefore = cam.m_params[CAM_PARAM_EXPGAIN].value;
        g_sim.clearJournal();
        rec.events.clear();

        // An unknown code, the exposure event, then white balance as a marker:
        // once the marker's readings arrived, the exposure event was handled.
        g_sim.injectEvent(8, 0, 0);
        g_sim.injectEvent(VORLICAM_EVENT_EXPOSURE, 0, 0);
        g_sim.injectEvent(VORLICAM_EVENT_TEMPTINT, 0, 0);
        QTRY_VERIFY_WITH_TIMEOUT(rec.events.filter("tint").size() >= 1, 10000);
        cam.closeDevice();
        QVERIFY(!rec.offGuiThread);

        QStringList expo;
        for (const QString& e : rec.events) {
            if (e.startsWith("time") || e.startsWith("gain"))
                expo << e;
        }
        const QStringList c = calls();
        // In the rows without readings the exposure event is ignored altogether: no query, no
        // signal, and the time and gain in the records stay as they were.
        if (!readings) {
            QCOMPARE(expo, QStringList());
            QCOMPARE(c.filter("get_Expo"), QStringList());
            QCOMPARE(cam.m_params[CAM_PARAM_EXPTIME].value, timeBefore);
            QCOMPARE(cam.m_params[CAM_PARAM_EXPGAIN].value, gainBefore);
            return;
        }
        // Time, then gain, in pairs; the last pair is what the records hold.
        QVERIFY(!expo.isEmpty());
        // More than one pair is accepted, but not half a pair: each handled event must announce
        // both readings.
        QCOMPARE(expo.size() % 2, 0);
        for (int i = 0; i < expo.size(); i += 2) {
            QVERIFY2(expo[i].startsWith("time ") && expo[i + 1].startsWith("gain "), qPrintable(expo.join(", ")));
        }
        QCOMPARE(expo[expo.size() - 2], QString("time %1").arg(cam.m_params[CAM_PARAM_EXPTIME].value));
        QCOMPARE(expo.last(), QString("gain %1").arg(cam.m_params[CAM_PARAM_EXPGAIN].value));
        // The patterns are anchored, so the range queries with similar names cannot match. The
        // first time query has to come before the first gain query.
        const int t = c.indexOf(QRegularExpression("^Vorlicam_get_ExpoTime\\(h1,out\\)$"));
        const int g = c.indexOf(QRegularExpression("^Vorlicam_get_ExpoAGain\\(h1,out\\)$"));
        QVERIFY(t >= 0);
        QVERIFY(g > t);
        // Saved with the rest at close.
        QCOMPARE(ZeCam::cfgRead("Expo Cam", "ExposureTime", -1), cam.m_params[CAM_PARAM_EXPTIME].value);
    }

    // If the query fails, 6503 and 1000 replace the stored 4800 and 1300, both in the signals and
    // in the table.
    void whiteBalanceReadings_data()
    {
        QTest::addColumn<bool>("failGet");
        QTest::addColumn<long>("temp");
        QTest::addColumn<long>("tint");
        QTest::newRow("read from the camera") << false << 4800L << 1300L;
        QTest::newRow("read fails: neutral fallback") << true << 6503L << 1000L;
    }

    void whiteBalanceReadings()
    {
        QFETCH(bool, failGet);
        QFETCH(long, temp);
        QFETCH(long, tint);

        storeValues("Wb Cam", {{"WhiteBalanceTemp", 4800}, {"WhiteBalanceTint", 1300}});
        VorlicamDeviceV2 dev;
        QVERIFY(plugDevice("wb-1", "Wb Cam", "hd720", &dev));
        Recorder rec;
        ZeUCam cam(dev);
        rec.attach(&cam);
        QCOMPARE(cam.openDevice(), 0);
        if (failGet)
            QCOMPARE(g_sim.setFailures("wb-1", KELSIM_FAIL_GET), 0);
        g_sim.clearJournal();
        rec.events.clear();

        g_sim.injectEvent(VORLICAM_EVENT_TEMPTINT, 0, 0);
        QTRY_VERIFY_WITH_TIMEOUT(rec.events.filter("tint").size() >= 1, 10000);
        QStringList wb = rec.events.filter(QRegularExpression("^(temp|tint) "));
        QCOMPARE(wb.mid(0, 2), (QStringList{QString("temp %1").arg(temp), QString("tint %1").arg(tint)}));
        QCOMPARE(cam.m_params[CAM_PARAM_WBTEMP].value, qint64(temp));
        QCOMPARE(cam.m_params[CAM_PARAM_WBTINT].value, qint64(tint));
        QVERIFY(calls().contains("Vorlicam_get_TempTint(h1,out,out)"));
        cam.closeDevice();
    }

    void oneShotWhiteBalance()
    {
        VorlicamDeviceV2 dev;
        QVERIFY(plugDevice("awb-1", "Awb Cam", "hd720", &dev));
        Recorder rec;
        ZeUCam cam(dev);
        rec.attach(&cam);
        QCOMPARE(cam.openDevice(), 0);
        g_sim.clearJournal();
        rec.events.clear();

        cam.onWbOnce();
        // The call only starts the measurement. The result comes later through the callback and is
        // announced on the GUI thread.
        QCOMPARE(calls().filter("AwbOnce"), QStringList{"Vorlicam_AwbOnce(h1,cb,ctx)"});
        QTRY_VERIFY_WITH_TIMEOUT(rec.events.filter("tint").size() >= 1, 10000);
        QVERIFY(!rec.offGuiThread);
        const QStringList wb = rec.events.filter(QRegularExpression("^(temp|tint) "));
        QVERIFY(wb[0].startsWith("temp "));
        QVERIFY(wb[1].startsWith("tint "));
        // The result moved the camera away from the neutral start.
        QVERIFY(wb[0] != "temp 6503" || wb[1] != "tint 1000");
        // Stored before it was sent.
        const QStringList last = wb.mid(wb.size() - 2);
        QCOMPARE(last, (QStringList{QString("temp %1").arg(cam.m_params[CAM_PARAM_WBTEMP].value),
                                    QString("tint %1").arg(cam.m_params[CAM_PARAM_WBTINT].value)}));
        cam.closeDevice();
        // The measured balance is saved like a value set by hand, so the next open starts with it.
        QCOMPARE(ZeCam::cfgRead("Awb Cam", "WhiteBalanceTemp", -1), cam.m_params[CAM_PARAM_WBTEMP].value);

        // A camera that is not open asks nothing.
        g_sim.clearJournal();
        cam.onWbOnce();
        QCOMPARE(calls(), QStringList());
    }

    // The one-shot balance moves the camera's white balance in steps and says
    // so each time; the object's temperature and tint follow every step.
    void oneShotWhiteBalanceStepsAreFollowed()
    {
        storeValues("Step Cam", {{"WhiteBalanceTemp", 3000}, {"WhiteBalanceTint", 800}});
        VorlicamDeviceV2 dev;
        QVERIFY(plugDevice("step-1", "Step Cam", "hd720", &dev));
        Recorder rec;
        ZeUCam cam(dev);
        rec.attach(&cam);
        QCOMPARE(cam.openDevice(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!rec.frames.isEmpty(), 10000);
        g_sim.clearJournal();
        rec.events.clear();

        cam.onWbOnce();
        QTRY_VERIFY_WITH_TIMEOUT(rec.events.contains("temp 5600"), 10000);
        QTest::qWait(300);
        QVERIFY(!rec.offGuiThread);
        QList<long> temps, tints;
        for (const QString& e : rec.events) {
            if (e.startsWith("temp "))
                temps << e.mid(5).toLong();
            else if (e.startsWith("tint "))
                tints << e.mid(5).toLong();
        }
        const QString seen = rec.events.filter(QRegularExpression("^(temp|tint) ")).join(", ");
        // Read from the camera at each step, not only handed the result.
        QVERIFY2(calls().filter("Vorlicam_get_TempTint").size() >= 4, qPrintable(seen));
        QVERIFY2(temps.size() >= 5 && temps.first() > 3000 && temps.first() < 5600, qPrintable(seen));
        QVERIFY2(tints.first() > 800 && tints.first() < 1060, qPrintable(seen));
        for (int i = 1; i < temps.size(); ++i)
            QVERIFY2(temps[i] >= temps[i - 1] && tints[i] >= tints[i - 1], qPrintable(seen));
        QCOMPARE(temps.last(), 5600L);
        QCOMPARE(tints.last(), 1060L);
        QCOMPARE(cam.m_params[CAM_PARAM_WBTEMP].value, qint64(5600));
        QCOMPARE(cam.m_params[CAM_PARAM_WBTINT].value, qint64(1060));
        cam.closeDevice();
    }

    // The expected list is the whole journal. A failed Vorlicam_Open leaves nothing to close,
    // while a stream that does not start must be followed by Vorlicam_Close, or the handle would
    // stay open. Neither case goes on to ranges or settings.
    void openFailures_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<unsigned>("failures");
        QTest::addColumn<bool>("unplug");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("open fails") << "failopen" << 0u << false
                                    << QStringList{"Vorlicam_Open(\"fail-1\")"};
        QTest::newRow("open failure injected") << "hd720" << unsigned(KELSIM_FAIL_OPEN) << false
                                               << QStringList{"Vorlicam_Open(\"fail-1\")"};
        QTest::newRow("camera gone before open") << "hd720" << 0u << true
                                                 << QStringList{"Vorlicam_Open(\"fail-1\")"};
        const QStringList stream = {
            "Vorlicam_Open(\"fail-1\")",
            "Vorlicam_put_eSize(h1,0)",
            "Vorlicam_get_Size(h1,out,out)",
            "Vorlicam_put_Option(h1,17,50)",
            "Vorlicam_StartPullModeWithCallback(h1,cb,ctx)",
            "Vorlicam_Close(h1)",
        };
        QTest::newRow("stream does not start") << "failstream" << 0u << false << stream;
        QTest::newRow("stream failure injected") << "hd720" << unsigned(KELSIM_FAIL_STREAM) << false << stream;
    }

    void openFailures()
    {
        QFETCH(QString, profile);
        QFETCH(unsigned, failures);
        QFETCH(bool, unplug);
        QFETCH(QStringList, expected);

        VorlicamDeviceV2 dev;
        QVERIFY(plugDevice("fail-1", "Fail Cam", qPrintable(profile), &dev));
        if (failures)
            QCOMPARE(g_sim.setFailures("fail-1", failures), 0);
        // The record was listed while the camera was still there, so the open works with an
        // outdated entry.
        if (unplug)
            QCOMPARE(g_sim.unplug("fail-1"), 0);
        g_sim.clearJournal();

        Recorder rec;
        ZeUCam cam(dev);
        rec.attach(&cam);
        // A failed open must leave the same state as a closed camera, with nothing allocated.
        QCOMPARE(cam.openDevice(), -1);
        QCOMPARE(cam.m_handle, nullptr);
        QCOMPARE(cam.m_frameBuf, nullptr);
        QCOMPARE(cam.m_bufSize, 0L);
        QCOMPARE(cam.m_width, 0);
        QCOMPARE(g_sim.openHandles(), 0u);
        // Closing after a failed open must add no call; the journal is compared only afterwards.
        cam.closeDevice();
        QTest::qWait(100);
        QCOMPARE(calls(), expected);
        QCOMPARE(rec.events, QStringList());

        // A failed open saves nothing, so no group may appear for a camera that did not run.
        std::unique_ptr<QSettings> s(openStore());
        QCOMPARE(s->childGroups(), QStringList());
    }

    void unplugMidStream()
    {
        VorlicamDeviceV2 dev;
        QVERIFY(plugDevice("gone-1", "Gone Cam", "hd720", &dev));
        Recorder rec;
        ZeUCam cam(dev);
        rec.attach(&cam);
        QCOMPARE(cam.openDevice(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(rec.frames.size() >= 2, 10000);

        QCOMPARE(g_sim.unplug("gone-1"), 0);
        // Lets frames that were already queued arrive first. Only then is the count taken, and the
        // next 400 ms must add none.
        QTest::qWait(200);
        const int seen = rec.frames.size();
        QTest::qWait(400);
        QCOMPARE(rec.frames.size(), seen);

        // The slots still only talk to the handle; the camera page closes it.
        cam.onHueChanged(12);
        g_sim.clearJournal();
        cam.closeDevice();
        // The handle of a vanished camera still has to be closed, and its settings are still
        // saved.
        QCOMPARE(calls(), QStringList{"Vorlicam_Close(h1)"});
        QCOMPARE(g_sim.openHandles(), 0u);
        QCOMPARE(ZeCam::cfgRead("Gone Cam", "Hue", -1), 12LL);
    }

    // Frame events that queue up behind a busy GUI thread show each frame
    // once: the first pull takes the newest frame, the others find nothing new.
    void queuedFrameEventsShowEachFrameOnce()
    {
        g_sim.setFrameRate(20);
        VorlicamDeviceV2 dev;
        QVERIFY(plugDevice("queue-1", "Queue Cam", "hd720", &dev));
        Recorder rec;
        ZeUCam cam(dev);
        rec.attach(&cam);
        QCOMPARE(cam.openDevice(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!rec.frames.isEmpty(), 10000);

        for (int busy = 0; busy < 3; ++busy) {
            QThread::msleep(400);
            // Events that come with no new frame at all.
            for (int i = 0; i < 3; ++i)
                g_sim.injectEvent(VORLICAM_EVENT_IMAGE, 0, 0);
            QThread::msleep(50);
            QTest::qWait(150);
        }
        cam.closeDevice();

        // Blue carries the frame counter: no frame is shown twice, none out of order.
        QVERIFY(rec.frames.size() >= 4);
        int last = -1;
        for (const QImage& img : rec.frames) {
            QVERIFY(checkPattern(img, false, false).isEmpty());
            const int counter = img.constScanLine(0)[2];
            QVERIFY2(counter > last, qPrintable(QString("frame %1 after %2").arg(counter).arg(last)));
            last = counter;
        }
        int failedPulls = 0;
        for (const QString& line : g_sim.journalLines())
            failedPulls += line.startsWith("Vorlicam_PullImage(") && line.endsWith(" -> -1");
        // The events really queued up: the extra ones found nothing to pull.
        QVERIFY2(failedPulls >= 9, qPrintable(QString::number(failedPulls)));
    }

    void frameOfAnotherSizeIsDropped()
    {
        VorlicamDeviceV2 dev;
        QVERIFY(plugDevice("size-1", "Size Cam", "hd720", &dev));
        Recorder rec;
        ZeUCam cam(dev);
        rec.attach(&cam);
        QCOMPARE(cam.openDevice(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!rec.frames.isEmpty(), 10000);

        // The camera switches to its smaller size behind the object's back:
        // its frames no longer match the opened size and are not shown.
        g_sim.clearJournal();
        // Goes to the library directly, so the camera object does not learn of the new size.
        QCOMPARE(ZeLibLoader::instance().Vorlicam_put_eSize(cam.m_handle, 1), 0);
        QTRY_VERIFY_WITH_TIMEOUT(calls().filter("PullImage").size() >= 4, 10000);
        const int seen = rec.frames.size();
        // The four pulls so far leave room for frames of the old size that were still on their
        // way. Three more pulls must then add no recorded frame: each is fetched from the camera
        // but not announced.
        const int pulls = calls().filter("PullImage").size();
        QTRY_VERIFY_WITH_TIMEOUT(calls().filter("PullImage").size() >= pulls + 3, 10000);
        QCOMPARE(rec.frames.size(), seen);
        for (const QImage& img : rec.frames)
            QCOMPARE(img.size(), QSize(1280, 720));
        cam.closeDevice();
    }

    // A frame of the opened width but another height (the camera changed its
    // mode by itself) is not shown; it fits the buffer, but it is not this size.
    void frameOfAnotherHeightIsDropped()
    {
        VorlicamDeviceV2 dev;
        QVERIFY(plugDevice("height-1", "Height Cam", "hd720", &dev));
        Recorder rec;
        ZeUCam cam(dev);
        rec.attach(&cam);
        QCOMPARE(cam.openDevice(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!rec.frames.isEmpty(), 10000);

        QCOMPARE(g_sim.setFrameSize("height-1", 1280, 360), 0);
        QTest::qWait(200);
        g_sim.clearJournal();
        const int seen = rec.frames.size();
        auto pulled = [] { return calls().filter("Vorlicam_PullImage").size(); };
        QTRY_VERIFY_WITH_TIMEOUT(pulled() >= 4, 10000);
        QCOMPARE(rec.frames.size(), seen);
        // The frames were there to be taken: the pulls succeeded.
        QVERIFY(g_sim.journalLines().filter(QRegularExpression("^Vorlicam_PullImage\\(.* -> 0$")).size() >= 3);

        // Back in the opened size, frames show again.
        QCOMPARE(g_sim.setFrameSize("height-1", 0, 0), 0);
        QTRY_VERIFY_WITH_TIMEOUT(rec.frames.size() > seen, 10000);
        for (const QImage& img : rec.frames)
            QCOMPARE(img.size(), QSize(1280, 720));
        cam.closeDevice();
    }

    void deviceRecordIsReadWithinItsBounds()
    {
        // A record whose texts fill all 64 bytes without a terminator, and no model.
        VorlicamDeviceV2 dev;
        // This also fills the model pointer with bytes that are no address, so it is set to null
        // right after.
        std::memset(&dev, 'A', sizeof(dev));
        dev.model = nullptr;
        ZeUCam cam(dev);
        // Name and id must stop after exactly 64 bytes, as there is no terminator to stop at.
        QCOMPARE(cam.displayName(), QString(64, 'A'));
        QCOMPARE(cam.deviceId(), QByteArray(64, 'A'));
        QCOMPARE(cam.modelFlags(), 0ULL);
        // No such camera: the open fails cleanly with the bounded id.
        g_sim.clearJournal();
        QCOMPARE(cam.openDevice(), -1);
        QCOMPARE(calls(), QStringList{QString("Vorlicam_Open(\"%1\")").arg(QString(64, 'A'))});

        // A null model on a real camera counts as a colour camera.
        VorlicamDeviceV2 real;
        QVERIFY(plugDevice("nomodel-1", "No Model", "hd720", &real));
        real.model = nullptr;
        ZeUCam colour(real);
        QCOMPARE(colour.openDevice(), 0);
        // Without a model there are no flags, so the monochrome flag counts as not set and the
        // colour records stay on.
        QVERIFY(colour.m_params[CAM_PARAM_HUE].supported);
        QVERIFY(colour.m_params[CAM_PARAM_WBTEMP].supported);
        colour.closeDevice();
    }

    void monochromeModelFlag()
    {
        VorlicamDeviceV2 dev;
        QVERIFY(plugDevice("mono-1", "Mono Cam", "mono", &dev));
        QVERIFY(dev.model);
        QVERIFY(dev.model->flags & VORLICAM_FLAG_MONO);
        ZeUCam cam(dev);
        QCOMPARE(cam.openDevice(), 0);
        // These are the records switched off by the monochrome flag: white balance, hue,
        // saturation, brightness and colour mode. Records 7 and 10 to 12 are left out because the
        // colour camera does not offer them either.
        for (int r : {8, 9, 13, 14, 15, 18})
            QVERIFY2(!cam.m_params[r].supported, qPrintable(QString("record %1").arg(r)));
        for (int r : {2, 4, 5, 6, 16, 17, 19, 20})
            QVERIFY2(cam.m_params[r].supported, qPrintable(QString("record %1").arg(r)));
        cam.closeDevice();
    }

    void missingLibraryFailsOpen()
    {
        VorlicamDeviceV2 dev;
        // Plugged while the library is still bound, because plugDevice lists devices through the
        // loader.
        QVERIFY(plugDevice("nolib-1", "No Lib", "hd720", &dev));
        QTemporaryDir empty;
        // An empty folder unbinds the library functions, so openDevice has nothing to call and
        // must answer -1.
        ZeLibLoader::instance().initFrom(empty.path());
        ZeUCam cam(dev);
        // The result is only kept for now. A failing check returns from the test at once, and the
        // loader would then stay empty for anything that runs later, so the checks wait until the
        // real folder is loaded again.
        const int r = cam.openDevice();
        cam.onHueChanged(5);
        cam.onWbOnce();
        cam.closeDevice();
        ZeLibLoader::instance().initFrom(ZE_OUT_DIR);
        QCOMPARE(r, -1);
        QCOMPARE(cam.m_frameBuf, nullptr);
    }
};

// The thread checks compare against the thread of qApp, and the application's event loop delivers
// the queued camera events.
QTEST_MAIN(TestUCam)
#include "tst_ucam.moc"
