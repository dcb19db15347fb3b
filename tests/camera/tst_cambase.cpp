/*
 * Checks the camera base class without a device: how parameters are keyed, loaded and saved in the
 * settings store, how exposure times map to slider positions and back, and the frame rate and
 * buffer size arithmetic. The store tests go through a subclass that fills the parameter table and
 * then lets the base read a group named after the camera. They all share one temporary settings
 * folder, so each uses group names of its own. The slider tests set an exposure range, ask for the
 * slider bounds so that the object caches them, and only then convert values.
 */
#include "zecam.h"
#include "zeucam.h"

#include "camstore.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>

namespace {
// Order matters: keysFollowTheTable compares this list with the keys met by ascending record
// index, while the save test sorts a copy because the store lists its keys in an order of its own.
const QStringList kKeys = {
    "AutoExposureEnable", "AutoExposureLowLight", "AutoExposureTarget", "ExposureTime",
    "ExposureAGain", "AutoWhiteBalanceEnable", "WhiteBalanceTemp", "WhiteBalanceTint",
    "WhiteBalanceR", "WhiteBalanceG", "WhiteBalanceB", "Hue", "Saturation", "Brightness",
    "Contrast", "Chrome", "HFlip", "VFlip", "Sharpnesss", "Denoise",
};

// Records that carry a settings key, in table order.
const int kKeyed[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19, 20, 21, 22};

// A camera whose table is filled the way a kind fills it before the base reads
// the store: every default distinct, so a value read under the wrong key shows.
class TableCam : public ZeCam
{
public:
    TableCam()
        : ZeCam(CAM_TYPE_U)
    {
    }
    // Stands in for a camera kind: the table has to be complete before the base load runs, since a
    // key absent from the store takes its default from the record.
    void loadParams(const QString& group) override
    {
        for (int i = 0; i < CAM_PARAM_COUNT; ++i) {
            // The fields are supported, minimum, maximum, default and value. Record 2 gets default
            // 114 and record 3 gets 121, so neighbours can't be confused. The value starts at 0,
            // which differs from all these defaults and so shows whether the load touched a
            // record.
            m_params[i] = CamParamEntry{true, -1000, 1000000, 100 + i * 7, 0};
        }
        ZeCam::loadParams(group);
    }
};
}

// Qt Test runs the private slots in declaration order after initTestCase, and a slot ending in
// _data supplies the rows for the slot of the same name. The temporary folder is a member so that
// it outlives every test that opens the store.
class TestCamBase : public QObject
{
    Q_OBJECT
    QTemporaryDir m_settingsDir;

private slots:
    // Has to come before the first QSettings object, because setPath does not affect objects that
    // already exist. Without it the tests would read and write the user's real settings.
    void initTestCase()
    {
        QVERIFY(m_settingsDir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
    }

    void keysFollowTheTable()
    {
        QStringList keys;
        for (int i = 0; i < CAM_PARAM_COUNT; ++i) {
            // An empty key marks a record that is not stored. The checks after the loop also ask
            // for indexes just outside the table, -1 and CAM_PARAM_COUNT, which have to give an
            // empty key too.
            if (!ZeCam::paramKey(i).isEmpty())
                keys << ZeCam::paramKey(i);
        }
        QCOMPARE(keys, kKeys);
        QVERIFY(ZeCam::paramKey(0).isEmpty());
        QVERIFY(ZeCam::paramKey(1).isEmpty());
        QVERIFY(ZeCam::paramKey(CAM_PARAM_GAMMA).isEmpty());
        QVERIFY(ZeCam::paramKey(CAM_PARAM_COUNT).isEmpty());
        QVERIFY(ZeCam::paramKey(-1).isEmpty());
    }

    void firstSeenCameraGetsDefaults()
    {
        TableCam cam;
        cam.m_params[CAM_PARAM_GAMMA].value = 0;
        cam.loadParams("Never Seen Before");
        for (int r : kKeyed)
            QCOMPARE(cam.m_params[r].value, qint64(100 + r * 7));
        // Unkeyed records are left as the kind set them.
        QCOMPARE(cam.m_params[CAM_PARAM_GAMMA].value, qint64(0));
        // The default of record 0 is 100, so a 0 here shows that the load did not apply defaults
        // to a record without a key.
        QCOMPARE(cam.m_params[0].value, qint64(0));

        // Reading wrote nothing.
        std::unique_ptr<QSettings> s(openStore());
        // A group appears in the store only once something is written under it, so this would
        // catch a load that saves the defaults it falls back on.
        QVERIFY(!s->childGroups().contains("Never Seen Before"));
    }

    // Gives every record a value, including those without a key, so that a save writing one of
    // them would show up as an extra key.
    void saveWritesExactlyTheTwentyKeys()
    {
        TableCam cam;
        cam.loadParams("Writer Cam");
        for (int i = 0; i < CAM_PARAM_COUNT; ++i)
            cam.m_params[i].value = 5000 + i;
        // Also above the record's maximum of 1000000, so the read-back further down shows that
        // neither saving nor loading clamps a value to its range.
        cam.m_params[CAM_PARAM_EXPTIME].value = 5000000000LL; // beyond 32 bits
        cam.saveParams("Writer Cam");

        std::unique_ptr<QSettings> s(openStore());
        s->beginGroup("Writer Cam");
        QStringList stored = s->childKeys();
        stored.sort();
        QStringList expected = kKeys;
        expected.sort();
        QCOMPARE(stored, expected);
        for (int r : kKeyed) {
            const qint64 want = r == CAM_PARAM_EXPTIME ? 5000000000LL : 5000 + r;
            QCOMPARE(s->value(ZeCam::paramKey(r)).toLongLong(), want);
        }
        s->endGroup();

        // A second camera object of the same name reads back every value.
        TableCam again;
        // The load first resets the table to its defaults, so matching values can only have come
        // from the store.
        again.loadParams("Writer Cam");
        for (int r : kKeyed)
            QCOMPARE(again.m_params[r].value, cam.m_params[r].value);
    }

    // The group name is the only link between the objects: b sees -77 because it loads after a has
    // saved. "Twin 2" still gets its default, so a name that merely starts the same is a separate
    // group.
    void camerasWithOneNameShareAGroup()
    {
        TableCam a;
        a.loadParams("Twin");
        a.m_params[CAM_PARAM_HUE].value = -77;
        a.saveParams("Twin");
        TableCam b;
        b.loadParams("Twin");
        QCOMPARE(b.m_params[CAM_PARAM_HUE].value, qint64(-77));
        TableCam other;
        other.loadParams("Twin 2");
        QCOMPARE(other.m_params[CAM_PARAM_HUE].value, qint64(100 + CAM_PARAM_HUE * 7));
    }

    // A default is for a missing key only. Text that is present but not numeric reads as 0, not as
    // the 128 passed to cfgRead.
    void storedValues_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<qlonglong>("read");
        QTest::newRow("number") << QVariant(qlonglong(-12)) << qlonglong(-12);
        QTest::newRow("64-bit number") << QVariant(qlonglong(9000000000LL)) << qlonglong(9000000000LL);
        QTest::newRow("numeric text") << QVariant(QString("345")) << qlonglong(345);
        QTest::newRow("not a number") << QVariant(QString("bright")) << qlonglong(0);
        QTest::newRow("empty text") << QVariant(QString()) << qlonglong(0);
    }

    void storedValues()
    {
        QFETCH(QVariant, stored);
        QFETCH(qlonglong, read);
        // The row's tag goes into the group name, so no row can read a value left by another.
        const QString group = QString("Stored %1").arg(QTest::currentDataTag());
        {
            // The inner scope destroys the writing QSettings, which flushes its changes, before
            // the value is read back.
            std::unique_ptr<QSettings> s(openStore());
            s->beginGroup(group);
            s->setValue("Saturation", stored);
            s->endGroup();
        }
        QCOMPARE(ZeCam::cfgRead(group, "Saturation", 128), read);
        TableCam cam;
        cam.loadParams(group);
        QCOMPARE(cam.m_params[CAM_PARAM_SATURATION].value, qint64(read));
        // Hue was not written in this group, so it keeps its default although the group exists.
        QCOMPARE(cam.m_params[CAM_PARAM_HUE].value, qint64(100 + CAM_PARAM_HUE * 7));
    }

    void missingKeyYieldsDefault()
    {
        QCOMPARE(ZeCam::cfgRead("No Such Group", "Hue", 42), 42LL);
        ZeCam::cfgWrite("Latin1 Kamera \xe9", "Hue", 9);
        QCOMPARE(ZeCam::cfgRead("Latin1 Kamera \xe9", "Hue", 42), 9LL);
        // The group exists by now but lacks this key: the default applies per key, not just when
        // the whole group is missing.
        QCOMPARE(ZeCam::cfgRead("Latin1 Kamera \xe9", "Contrast", -3), -3LL);
    }

    // The expected bounds fit a cubic scale in milliseconds. The upper one is max / 1000; the
    // lower one is the cube root of min * max * max, divided by 1000, truncated, plus 1. For 100
    // and 2000000 the root is about 73680, which gives 73 + 1 = 74.
    void sliderRange_data()
    {
        QTest::addColumn<qlonglong>("min");
        QTest::addColumn<qlonglong>("max");
        QTest::addColumn<int>("sliderMin");
        QTest::addColumn<int>("sliderMax");
        QTest::newRow("100 µs to 2 s") << 100LL << 2000000LL << 74 << 2000;
        // pow(1e15, third) lands just under 100000; a cube root would give 101.
        QTest::newRow("1 ms to 1 s, pow not cbrt") << 1000LL << 1000000LL << 100 << 1000;
        QTest::newRow("10 µs to 5 ms") << 10LL << 5000LL << 1 << 5;
        // A maximum of 500 µs truncates to 0 ms while the lower bound is still 1, so the slider
        // range is empty with its minimum above its maximum.
        QTest::newRow("under 1 ms") << 100LL << 500LL << 1 << 0;
        QTest::newRow("exposure unsupported") << 0LL << 0LL << 1 << 0;
        QTest::newRow("full 32-bit range") << 1LL << 4294967295LL << 2643 << 4294967;
    }

    void sliderRange()
    {
        QFETCH(qlonglong, min);
        QFETCH(qlonglong, max);
        QFETCH(int, sliderMin);
        QFETCH(int, sliderMax);
        ZeCam cam(CAM_TYPE_U);
        cam.m_params[CAM_PARAM_EXPTIME].min = min;
        cam.m_params[CAM_PARAM_EXPTIME].max = max;
        // Neither -99 is an expected bound, so an output left unwritten fails the comparison. The
        // members are checked as well because the conversions work from them.
        int a = -99, b = -99;
        cam.expSliderRange(&a, &b);
        QCOMPARE(a, sliderMin);
        QCOMPARE(b, sliderMax);
        QCOMPARE(cam.m_expSliderMin, sliderMin);
        QCOMPARE(cam.m_expSliderMax, sliderMax);
    }

    // A position fits the cube root of us * max * max, divided by 1000 and truncated, then held
    // within the bounds. For 10000 µs and a maximum of 2000000 the root is about 341995, hence
    // 341.
    void timeToSlider_data()
    {
        QTest::addColumn<qlonglong>("min");
        QTest::addColumn<qlonglong>("max");
        QTest::addColumn<qlonglong>("us");
        QTest::addColumn<int>("pos");
        QTest::newRow("10 ms") << 100LL << 2000000LL << 10000LL << 341;
        QTest::newRow("1 ms") << 100LL << 2000000LL << 1000LL << 158;
        QTest::newRow("minimum") << 100LL << 2000000LL << 100LL << 74;
        QTest::newRow("maximum") << 100LL << 2000000LL << 2000000LL << 2000;
        QTest::newRow("below the range") << 100LL << 2000000LL << 50LL << 74;
        QTest::newRow("zero") << 100LL << 2000000LL << 0LL << 74;
        QTest::newRow("negative") << 100LL << 2000000LL << -5LL << 74;
        QTest::newRow("beyond the range") << 100LL << 2000000LL << 5000000LL << 2000;
        // Multiplying this reading by the squared maximum would overflow a 64-bit integer, yet it
        // still has to end at the upper bound.
        QTest::newRow("huge") << 100LL << 2000000LL << qlonglong(LONG_MAX) << 2000;
        QTest::newRow("1 s range, half") << 1000LL << 1000000LL << 500000LL << 793;
        // No slider maximum: every reading maps to the minimum, never NaN.
        QTest::newRow("under 1 ms range") << 100LL << 500LL << 300LL << 1;
        QTest::newRow("unsupported, reading") << 0LL << 0LL << 10000LL << 1;
        QTest::newRow("unsupported, zero") << 0LL << 0LL << 0LL << 1;
    }

    void timeToSlider()
    {
        QFETCH(qlonglong, min);
        QFETCH(qlonglong, max);
        QFETCH(qlonglong, us);
        QFETCH(int, pos);
        ZeCam cam(CAM_TYPE_U);
        cam.m_params[CAM_PARAM_EXPTIME].min = min;
        cam.m_params[CAM_PARAM_EXPTIME].max = max;
        // Called for its side effect of caching the bounds; null outputs are accepted. Without
        // this call both bounds would still be 0.
        cam.expSliderRange(nullptr, nullptr);
        QCOMPARE(cam.expReal2Slider(long(us)), pos);
    }

    // The inverse curve: the position cubed times 1e9, divided by the squared maximum and
    // truncated. Position 341 gives 39651821e9 / 4e12 = 9912.
    void sliderToTime_data()
    {
        QTest::addColumn<qlonglong>("min");
        QTest::addColumn<qlonglong>("max");
        QTest::addColumn<int>("pos");
        QTest::addColumn<qlonglong>("us");
        QTest::newRow("341") << 100LL << 2000000LL << 341 << 9912LL;
        // The curve alone would give 101 µs at position 74, so the lower end has to return the
        // exact minimum instead of the computed time.
        QTest::newRow("lower end exact") << 100LL << 2000000LL << 74 << 100LL;
        QTest::newRow("upper end exact") << 100LL << 2000000LL << 2000 << 2000000LL;
        QTest::newRow("one above the lower end") << 100LL << 2000000LL << 75 << 105LL;
        QTest::newRow("middle") << 100LL << 2000000LL << 1000 << 250000LL;
        QTest::newRow("one below the upper end") << 100LL << 2000000LL << 1999 << 1997001LL;
        QTest::newRow("below the slider clamps") << 100LL << 2000000LL << 1 << 100LL;
        QTest::newRow("above the slider clamps") << 100LL << 2000000LL << 3000 << 2000000LL;
        QTest::newRow("1 s range, 500") << 1000LL << 1000000LL << 500 << 125000LL;
        QTest::newRow("under 1 ms range") << 100LL << 500LL << 0 << 100LL;
        QTest::newRow("under 1 ms range, other") << 100LL << 500LL << 7 << 100LL;
        QTest::newRow("unsupported") << 0LL << 0LL << 5 << 0LL;
    }

    void sliderToTime()
    {
        QFETCH(qlonglong, min);
        QFETCH(qlonglong, max);
        QFETCH(int, pos);
        QFETCH(qlonglong, us);
        ZeCam cam(CAM_TYPE_U);
        cam.m_params[CAM_PARAM_EXPTIME].min = min;
        cam.m_params[CAM_PARAM_EXPTIME].max = max;
        cam.expSliderRange(nullptr, nullptr);
        QCOMPARE(qlonglong(cam.expSlider2Real(pos)), us);
    }

    void mappingBeforeAnyRange()
    {
        // The bounds start at 0, so a reading before the panel asked for the
        // range maps to 0 instead of dividing by an unset maximum.
        ZeCam cam(CAM_TYPE_U);
        QCOMPARE(cam.m_expSliderMin, 0);
        QCOMPARE(cam.m_expSliderMax, 0);
        cam.m_params[CAM_PARAM_EXPTIME] = CamParamEntry{true, 100, 2000000, 10000, 0};
        QCOMPARE(cam.expReal2Slider(10000), 0);
        QCOMPARE(qlonglong(cam.expSlider2Real(300)), 100LL);
    }

    // Position 341, for example, gives 9912 µs after truncation, and that time maps back to 340.
    void sliderRoundTripStaysNear()
    {
        // Every position maps to a time that maps back to the same position or
        // the one below (truncation), and times grow with the position.
        ZeCam cam(CAM_TYPE_U);
        cam.m_params[CAM_PARAM_EXPTIME] = CamParamEntry{true, 100, 2000000, 10000, 0};
        int a = 0, b = 0;
        cam.expSliderRange(&a, &b);
        long last = -1;
        for (int p = a; p <= b; ++p) {
            const long us = cam.expSlider2Real(p);
            QVERIFY2(us >= last, qPrintable(QString("position %1").arg(p)));
            last = us;
            const int back = cam.expReal2Slider(us);
            QVERIFY2(back == p || back == p - 1, qPrintable(QString("position %1 -> %2 -> %3").arg(p).arg(us).arg(back)));
        }
    }

    // The rows sit on both sides of each step, so they fix that a threshold belongs to the slower
    // rate: 4920319 pixels still allow 50, 4920320 only 35.
    void frameRateLimit_data()
    {
        QTest::addColumn<qlonglong>("pixels");
        QTest::addColumn<int>("fps");
        QTest::newRow("1920 x 1080") << 1920LL * 1080 << 50;
        QTest::newRow("4,920,319") << 4920319LL << 50;
        QTest::newRow("4,920,320") << 4920320LL << 35;
        QTest::newRow("2592 x 1944") << 2592LL * 1944 << 35;
        QTest::newRow("11,999,999") << 11999999LL << 35;
        QTest::newRow("12,000,000") << 12000000LL << 25;
        QTest::newRow("15,199,999") << 15199999LL << 25;
        QTest::newRow("15,200,000") << 15200000LL << 15;
        // The LL suffix makes the multiplication itself 64-bit; as plain int it would overflow
        // before reaching the function.
        QTest::newRow("beyond 32 bits") << 70000LL * 70000 << 15;
        QTest::newRow("nothing") << 0LL << 50;
    }

    void frameRateLimit()
    {
        QFETCH(qlonglong, pixels);
        QFETCH(int, fps);
        QCOMPARE(ZeUCam::frameRateLimit(pixels), fps);
    }

    // Three bytes per pixel, with each row rounded up to a multiple of 4: 641 pixels take 1923
    // bytes and are padded to 1924. Sizes are of type long, so the 4800000000 row needs a platform
    // where long has 64 bits.
    void frameBufferSize_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<long>("bytes");
        QTest::newRow("1280 x 720") << 1280 << 720 << 2764800L;
        QTest::newRow("row padded to 4") << 641 << 480 << 1924L * 480;
        QTest::newRow("one pixel") << 1 << 1 << 4L;
        QTest::newRow("large, beyond 32 bits") << 40000 << 40000 << 4800000000L;
        QTest::newRow("no width") << 0 << 480 << 0L;
        QTest::newRow("negative") << -4 << 480 << 0L;
    }

    void frameBufferSize()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(long, bytes);
        QCOMPARE(ZeCam::frameBufferSize(w, h), bytes);
    }

    // The base class reports failure from openDevice and allocates no buffer. Closing after a
    // failed open has to be harmless and leave the width at 0.
    void baseOpensNothing()
    {
        ZeCam cam(CAM_TYPE_S);
        QCOMPARE(cam.m_type, CAM_TYPE_S);
        QCOMPARE(cam.openDevice(), -1);
        QCOMPARE(cam.m_frameBuf, nullptr);
        QCOMPARE(cam.m_bufSize, 0L);
        cam.closeDevice();
        QCOMPARE(cam.m_width, 0);
    }
};

// The guiless main creates a QCoreApplication, so no display is needed. The moc file is included
// after the class because a Q_OBJECT class defined in a .cpp file needs its generated code in the
// same translation unit.
QTEST_GUILESS_MAIN(TestCamBase)
#include "tst_cambase.moc"
