// The stand-in device SDK, driven through its exported C interface as the
// program loads it.
#include "simtest.h"

#include <cstring>

// Runs a simulated camera library through function pointers looked up by name at run time and
// checks what it returns, records and streams. One library and one control object serve the whole
// run: initTestCase fills the pointers, init puts the simulator back to a known state, and cleanup
// closes whatever a test left open. Data slots feed rows to the test slot of the same name. Stream
// callbacks hand their events to a Collector, and tests wait on its counts before they pull a
// frame or compare values. The declaration here lets probing carry its id lists as table columns.
Q_DECLARE_METATYPE(std::vector<unsigned>)

class TstKelsam : public QObject
{
    Q_OBJECT

    QLibrary m_lib{QStringLiteral(ZE_OUT_DIR "/libkelsam")};
    SimControl m_sim;
    Collector m_hp;
#define ZE_SAM_FN(n) PFN_Vorlisam_##n n = nullptr;
    ZE_SAM_FN(set_Option) ZE_SAM_FN(Enum) ZE_SAM_FN(Open) ZE_SAM_FN(Close) ZE_SAM_FN(set_eSize)
    ZE_SAM_FN(get_Size) ZE_SAM_FN(Start_StreamPullMode) ZE_SAM_FN(PullImage) ZE_SAM_FN(range_Param)
    ZE_SAM_FN(get_Param) ZE_SAM_FN(set_Param) ZE_SAM_FN(Hotplug)
#undef ZE_SAM_FN
    PFN_KelsimPlugUsb plugUsb = nullptr;
    std::vector<HVorlisam> m_open;

    // Wraps Open and records the handle for cleanup. A null result is not recorded, so the list
    // holds only handles that can be closed.
    HVorlisam open(const char* id)
    {
        HVorlisam h = Open(id);
        if (h)
            m_open.push_back(h);
        return h;
    }
    // Removes the handle from the list before closing it, so cleanup does not close it a second
    // time.
    void close(HVorlisam h)
    {
        m_open.erase(std::remove(m_open.begin(), m_open.end(), h), m_open.end());
        Close(h);
    }

    // The size is set between opening and starting, so the stream begins with it. If the start
    // fails, the handle is closed here and the caller gets null, with nothing left to clean up.
    HVorlisam start(const char* id, Collector& c, unsigned size)
    {
        HVorlisam h = open(id);
        if (!h)
            return nullptr;
        set_eSize(h, size);
        if (Start_StreamPullMode(h, samEventCb, &c) != 0) {
            close(h);
            return nullptr;
        }
        return h;
    }

    // Waits for an image event newer than those already counted, then pulls the picture. If 5 have
    // arrived on entry, it waits for the 6th. It returns false on a timeout or a failed pull, and
    // in the first case w and hh keep their old values.
    bool nextFrame(HVorlisam h, Collector& c, std::vector<uint8_t>& buf, int& w, int& hh)
    {
        const int n = c.countOf(VORLISAM_EVENT_IMAGE);
        if (!c.waitEvents(VORLISAM_EVENT_IMAGE, n + 1))
            return false;
        int sw = 0, sh = 0;
        get_Size(h, &sw, &sh);
        // The buffer is sized from what the device reports now, with frameStride giving the bytes
        // per row. The 0xAB fill keeps pixels of an earlier frame from passing for new ones.
        buf.assign(static_cast<size_t>(frameStride(sw)) * sh, 0xAB);
        return PullImage(h, buf.data(), &w, &hh) == 0;
    }

    // A frame taken after the settings had time to act.
    bool settledFrame(HVorlisam h, Collector& c, std::vector<uint8_t>& buf, int& w, int& hh)
    {
        // The first frame may have been made before the settings changed, so it is overwritten by
        // the second. Both must succeed.
        return nextFrame(h, c, buf, w, hh) && nextFrame(h, c, buf, w, hh);
    }

    // Looks for the exact vendor and product pair in the program's own table. A match on one half
    // is not enough.
    static bool accepted(unsigned short v, unsigned short p)
    {
        for (const VorlisamDeviceId& d : g_sArr)
            if (d.vendorId == v && d.productId == p)
                return true;
        return false;
    }

private slots:
    void initTestCase()
    {
        // The start-up list must be the built-in one, whatever the caller's shell set.
        qunsetenv("KELSAM_SIM");
        QVERIFY2(m_lib.load(), qPrintable(m_lib.errorString()));
        QVERIFY(m_sim.bind(m_lib, "KelsamSim"));
#define ZE_SAM_BIND(n) n = reinterpret_cast<PFN_Vorlisam_##n>(m_lib.resolve("Vorlisam_" #n)); QVERIFY2(n, #n);
        ZE_SAM_BIND(set_Option) ZE_SAM_BIND(Enum) ZE_SAM_BIND(Open) ZE_SAM_BIND(Close) ZE_SAM_BIND(set_eSize)
        ZE_SAM_BIND(get_Size) ZE_SAM_BIND(Start_StreamPullMode) ZE_SAM_BIND(PullImage) ZE_SAM_BIND(range_Param)
        ZE_SAM_BIND(get_Param) ZE_SAM_BIND(set_Param) ZE_SAM_BIND(Hotplug)
#undef ZE_SAM_BIND
        plugUsb = reinterpret_cast<PFN_KelsimPlugUsb>(m_lib.resolve("KelsamSim_PlugUsb"));
        QVERIFY(plugUsb);
        QCOMPARE(set_Option(1, 0), 0);
    }

    void init()
    {
        Hotplug(nullptr, nullptr);
        m_sim.reset();
        m_sim.setFrameRate(60);
        // Specimen frames show the finished field from the first frame on.
        m_sim.setQuickStart(0);
    }

    void cleanup()
    {
        Hotplug(nullptr, nullptr);
        const bool leaked = !m_open.empty();
        while (!m_open.empty())
            close(m_open.back());
        QCOMPARE(m_sim.openHandles(), 0u);
        QVERIFY(!leaked || QTest::currentTestFailed());
    }

    // The accepted list has 62 distinct pairs.
    void acceptedList()
    {
        // Checked first because the loops below index up to 61 and would run past the end of a
        // shorter table.
        QCOMPARE(int(sizeof g_sArr / sizeof g_sArr[0]), 62);
        for (int i = 0; i < 62; ++i)
            for (int j = i + 1; j < 62; ++j)
                QVERIFY(g_sArr[i].vendorId != g_sArr[j].vendorId || g_sArr[i].productId != g_sArr[j].productId);
    }

    void records_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<unsigned>("flags");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("auto white balance") << "awb1080" << 0x01u << true << 1920 << 1080;
        QTest::newRow("RGB gains") << "rgb720" << 0x00u << true << 1280 << 720;
        QTest::newRow("cube root") << "cube5mp" << 0x18u << true << 2592 << 1944;
        QTest::newRow("cube root and AWB") << "mixed4k" << 0x09u << true << 3840 << 2160;
        QTest::newRow("bare") << "bare" << 0x00u << true << 640 << 480;
        // This device can still be opened and sized like the others. Only the lookup in the
        // program's table turns it down.
        QTest::newRow("not accepted") << "foreign" << 0x00u << false << 1280 << 720;
        QTest::newRow("zero exposure minimum") << "zeromin" << 0x01u << true << 1280 << 720;
    }

    // Record bytes where the program reads them; pairs in or out of the accepted list.
    void records()
    {
        QFETCH(QString, profile);
        QFETCH(unsigned, flags);
        QFETCH(bool, listed);
        QFETCH(int, width);
        QFETCH(int, height);
        QCOMPARE(m_sim.plug("d1", "Class Scope", profile.toLatin1().constData()), 0);
        unsigned char raw[VORLISAM_MAX_DEVICES * 140];
        // The fill makes a field the library left unwritten show up, where zeroed memory would
        // pass for flags of 0x00.
        std::memset(raw, 0xEE, sizeof raw);
        // The count is 2 because a reset simulator already has one device, kelsam-0. The new one
        // is second, so its record starts at byte 140.
        QCOMPARE(Enum(reinterpret_cast<VorlisamDevice*>(raw)), 2u);
        const unsigned char* r = raw + 140;
        unsigned short vid = 0, pid = 0;
        unsigned f = 0;
        // Fields are copied from fixed offsets rather than read through the struct, so a changed
        // layout in the shared header cannot hide a mismatch. The id at 6 and the name at 70 lie
        // 64 bytes apart, and the flags at 136 end the 140-byte record.
        std::memcpy(&vid, r + 2, 2);
        std::memcpy(&pid, r + 4, 2);
        std::memcpy(&f, r + 136, 4);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(r + 6)), QByteArray("d1"));
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(r + 70)), QByteArray("Class Scope"));
        QCOMPARE(f, flags);
        QCOMPARE(accepted(vid, pid), listed);
        HVorlisam h = open("d1");
        QVERIFY(h);
        // Size index 0 gives the full resolution named in the row. Index 1, used by the streaming
        // tests, gives 640 x 360 on the 1280 x 720 model.
        QCOMPARE(set_eSize(h, 0), 0);
        int w = 0, hh = 0;
        QCOMPARE(get_Size(h, &w, &hh), 0);
        QCOMPARE(w, width);
        QCOMPARE(hh, height);
        close(h);
    }

    void enumLimitAndUsbIds()
    {
        // These 17, the "usb" device and kelsam-0 make 19 devices, more than the 16 that Enum may
        // report.
        for (int i = 0; i < 17; ++i)
            QCOMPARE(m_sim.plug(qPrintable(QString("s%1").arg(i)), nullptr, "bare"), 0);
        QCOMPARE(plugUsb("usb", "Own Pair", "bare", 0x1234, 0xabcd), 0);
        // The guard lies directly behind the array, so a 17th record would overwrite its 0x5A
        // bytes.
        struct { VorlisamDevice arr[VORLISAM_MAX_DEVICES]; unsigned char guard[140]; } buf;
        std::memset(&buf, 0x5A, sizeof buf);
        QCOMPARE(Enum(buf.arr), 16u);
        for (unsigned char g : buf.guard)
            QCOMPARE(g, static_cast<unsigned char>(0x5A));
        // "usb" was plugged last, beyond the limit. Moving it to the front brings it into the
        // list, where its ids can be read.
        const char* first[] = {"usb"};
        QCOMPARE(m_sim.reorder(first, 1), 0);
        Enum(buf.arr);
        QCOMPARE(QByteArray(buf.arr[0].id), QByteArray("usb"));
        QCOMPARE(buf.arr[0].vendorId, (unsigned short)0x1234);
        QCOMPARE(buf.arr[0].productId, (unsigned short)0xabcd);
    }

    void probing_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<std::vector<unsigned>>("gets");
        QTest::addColumn<std::vector<unsigned>>("ranges");
        const std::vector<unsigned> allGets = {1, 11, 5, 12};
        QTest::newRow("auto white balance") << "awb1080" << allGets
                                            << std::vector<unsigned>{3, 4, 20, 6, 13, 15, 16, 17, 22, 23};
        // Compared with the row above, this model answers ranges 10, 9 and 8 in place of 6, and
        // refuses gets 11 and 5.
        QTest::newRow("RGB gains") << "rgb720" << std::vector<unsigned>{1, 12}
                                   << std::vector<unsigned>{3, 4, 20, 10, 9, 8, 13, 15, 16, 17, 22, 23};
        QTest::newRow("bare") << "bare" << std::vector<unsigned>{} << std::vector<unsigned>{};
    }

    // Which ids answer get and range, in the order the program probes them.
    void probing()
    {
        QFETCH(QString, profile);
        QFETCH(std::vector<unsigned>, gets);
        QFETCH(std::vector<unsigned>, ranges);
        QCOMPARE(m_sim.plug("p", nullptr, profile.toLatin1().constData()), 0);
        HVorlisam h = open("p");
        QVERIFY(h);
        for (unsigned id : {1u, 11u, 5u, 12u}) {
            // An unlikely start value shows that a refused get leaves the output alone. The 7s in
            // the range loop do the same for the minimum.
            long v = -99;
            const bool want = std::find(gets.begin(), gets.end(), id) != gets.end();
            QCOMPARE(get_Param(h, id, &v) == 0, want);
            if (!want)
                QCOMPARE(v, -99L);
        }
        for (unsigned id : {3u, 4u, 20u, 6u, 10u, 9u, 8u, 13u, 15u, 16u, 17u, 22u, 23u}) {
            long mn = 7, mx = 7, df = 7;
            const bool want = std::find(ranges.begin(), ranges.end(), id) != ranges.end();
            QCOMPARE(range_Param(h, id, &mn, &mx, &df) == 0, want);
            if (want) {
                // The default must lie within the range, and the range must hold more than one
                // value.
                QVERIFY(mn <= df && df <= mx && mn < mx);
            } else {
                QCOMPARE(mn, 7L);
            }
        }
        // Flips are always there.
        QCOMPARE(set_Param(h, VORLISAM_PARAM_VFLIP, 1), 0);
        QCOMPARE(set_Param(h, VORLISAM_PARAM_HFLIP, 1), 0);
        // The failures are switched on while the device is open, so calls on the same handle that
        // worked before must now fail.
        m_sim.setFailures("p", KELSIM_FAIL_RANGE | KELSIM_FAIL_GET);
        long v = 0, a = 0, b = 0;
        QVERIFY(get_Param(h, VORLISAM_PARAM_VFLIP, &v) != 0);
        QVERIFY(range_Param(h, VORLISAM_PARAM_EXPOTIME, &a, &b, &v) != 0);
        close(h);
    }

    void setAndClamp_data()
    {
        QTest::addColumn<unsigned>("id");
        QTest::addColumn<long>("value");
        QTest::addColumn<long>("stored");
        QTest::newRow("exposure") << 4u << 25000L << 25000L;
        // Out-of-range values are pulled to the nearest limit and the call still returns 0:
        // 9000000 is stored as 2000000, and in the next row 1 becomes 100.
        QTest::newRow("exposure too long") << 4u << 9000000L << 2000000L;
        QTest::newRow("gain too low") << 20u << 1L << 100L;
        QTest::newRow("hue") << 13u << -90L << -90L;
        QTest::newRow("contrast too high") << 17u << 500L << 100L;
        QTest::newRow("low light on") << 11u << 1L << 1L;
        QTest::newRow("flip any non-zero") << 24u << 7L << 1L;
    }

    void setAndClamp()
    {
        QFETCH(unsigned, id);
        QFETCH(long, value);
        QFETCH(long, stored);
        HVorlisam h = open("kelsam-0");
        QVERIFY(h);
        QCOMPARE(set_Param(h, id, value), 0);
        long v = 0;
        QCOMPARE(get_Param(h, id, &v), 0);
        QCOMPARE(v, stored);
        // An unknown id is an error, unlike a value out of range.
        QVERIFY(set_Param(h, 99, 1) != 0);
        close(h);
    }

    // Flips and grey on the deterministic pattern.
    void pattern_data()
    {
        QTest::addColumn<bool>("hflip");
        QTest::addColumn<bool>("vflip");
        QTest::addColumn<bool>("grey");
        QTest::newRow("plain") << false << false << false;
        QTest::newRow("mirrored") << true << false << false;
        QTest::newRow("upside down") << false << true << false;
        QTest::newRow("grey, both flips") << true << true << true;
    }

    void pattern()
    {
        QFETCH(bool, hflip);
        QFETCH(bool, vflip);
        QFETCH(bool, grey);
        QCOMPARE(m_sim.plug("p", nullptr, "rgb720"), 0);
        // In this picture red is the column and green the row, both modulo 256, and blue is one
        // number shared by the whole frame. Each pixel thus tells where it came from.
        QCOMPARE(m_sim.setPicture("p", KELSIM_PICTURE_COORDS), 0);
        Collector c;
        HVorlisam h = open("p");
        QVERIFY(h);
        set_eSize(h, 1);
        set_Param(h, VORLISAM_PARAM_HFLIP, hflip);
        set_Param(h, VORLISAM_PARAM_VFLIP, vflip);
        set_Param(h, VORLISAM_PARAM_CHROME, grey);
        // Lower sharpness gives less detail, as sharpnessAndDenoise measures, while the checks
        // below need exact pixel values.
        set_Param(h, VORLISAM_PARAM_SHARPNESS, 100);
        QCOMPARE(Start_StreamPullMode(h, samEventCb, &c), 0);
        std::vector<uint8_t> f;
        int w = 0, hh = 0;
        QVERIFY(nextFrame(h, c, f, w, hh));
        QCOMPARE(w, 640);
        QCOMPARE(hh, 360);
        const int s = frameStride(w);
        // The four corners expose a wrong flip, and (255, 256) sits where both coordinates wrap,
        // giving red 255 and green 0 in the plain row.
        const int points[][2] = {{0, 0}, {639, 0}, {0, 359}, {639, 359}, {255, 256}, {400, 100}};
        int matches = 0;
        // The frame's blue number is not known in advance, so every possible value is tried. All
        // six points must agree on the same one.
        for (int k = 0; k < 256; ++k) {
            bool all = true;
            for (const auto& p : points) {
                // Maps an output pixel back to its source. With both flips, (0, 0) comes from
                // (639, 359), and the mask leaves 127 and 103.
                const int sx = (hflip ? w - 1 - p[0] : p[0]) & 255, sy = (vflip ? hh - 1 - p[1] : p[1]) & 255;
                const uint8_t* px = &f[static_cast<size_t>(p[1]) * s + p[0] * 3];
                if (grey) {
                    // The weights add up to 256, so the shift keeps the result within 0 to 255,
                    // and 128 rounds it. For source 127, 103 and k = 0 this is (9779 + 15450 +
                    // 128) >> 8 = 99.
                    const int yv = (77 * sx + 150 * sy + 29 * k + 128) >> 8;
                    all = all && px[0] == yv && px[1] == yv && px[2] == yv;
                } else {
                    all = all && px[0] == sx && px[1] == sy && px[2] == k;
                }
            }
            matches += all;
        }
        // In grey, neighbouring values of k can round to the same brightness, so more than one
        // match is allowed.
        QVERIFY(matches >= 1);
        close(h);
    }

    // A frame is pulled once: later pulls fail until the next frame is there.
    void pullGivesEachFrameOnce()
    {
        m_sim.setFrameRate(5); // slow frames: rarely one arrives during the pulls
        QCOMPARE(m_sim.plug("p", nullptr, "rgb720"), 0);
        QCOMPARE(m_sim.setPicture("p", KELSIM_PICTURE_COORDS), 0);
        Collector c;
        HVorlisam h = start("p", c, 1);
        QVERIFY(h);
        int w = 0, hh = 0;
        QCOMPARE(get_Size(h, &w, &hh), 0);
        const QString why = checkPullsOnce(c, VORLISAM_EVENT_IMAGE, size_t(frameStride(w)) * hh, [&](uint8_t* buf) {
            int pw = 0, ph = 0;
            return PullImage(h, buf, &pw, &ph);
        });
        QVERIFY2(why.isEmpty(), qPrintable(why));
        close(h);
    }

    // Auto exposure reports its changes as event 3 with ids 4 and 20.
    void autoExposureEvents()
    {
        Collector c;
        HVorlisam h = open("kelsam-0");
        QVERIFY(h);
        set_eSize(h, 1);
        set_Param(h, VORLISAM_PARAM_EXPOTIME, 1000);
        set_Param(h, VORLISAM_PARAM_AE_TARGET, 150);
        QCOMPARE(set_Param(h, VORLISAM_PARAM_AE, 1), 0);
        QCOMPARE(Start_StreamPullMode(h, samEventCb, &c), 0);
        QVERIFY(c.waitFor([&] {
            return std::count_if(c.params.begin(), c.params.end(), [](auto& p) { return p.first == 4; }) >= 3;
        }));
        std::vector<std::pair<unsigned, long>> seen;
        {
            std::lock_guard<std::mutex> l(c.m);
            seen = c.params;
        }
        long lastTime = 1000;
        bool sawGain = false;
        for (auto& p : seen) {
            if (p.first == VORLISAM_PARAM_EXPOTIME) {
                QVERIFY2(p.second > lastTime, "brightening: each reported time is longer");
                lastTime = p.second;
            }
            sawGain = sawGain || p.first == VORLISAM_PARAM_GAIN;
        }
        QVERIFY(sawGain);
        // Settle, then the reported values are the device's values.
        for (int i = 0; i < 300; ++i) {
            const size_t n = c.params.size();
            c.waitEvents(VORLISAM_EVENT_IMAGE, c.countOf(VORLISAM_EVENT_IMAGE) + 4);
            std::lock_guard<std::mutex> l(c.m);
            if (c.params.size() == n)
                break;
        }
        long t = 0;
        QCOMPARE(get_Param(h, VORLISAM_PARAM_EXPOTIME, &t), 0);
        {
            std::lock_guard<std::mutex> l(c.m);
            long lastReported = 0;
            for (auto& p : c.params)
                if (p.first == VORLISAM_PARAM_EXPOTIME)
                    lastReported = p.second;
            QCOMPARE(t, lastReported);
        }
        // Never with the collector locked: close waits for a callback that
        // may be waiting for the lock.
        close(h);
    }

    // Continuous white balance walks the temperature to the light's and reports it.
    void autoWhiteBalance()
    {
        Collector c;
        HVorlisam h = open("kelsam-0");
        QVERIFY(h);
        set_eSize(h, 1);
        set_Param(h, VORLISAM_PARAM_TEMPERATURE, 9000);
        QCOMPARE(set_Param(h, VORLISAM_PARAM_AWB, 1), 0);
        QCOMPARE(Start_StreamPullMode(h, samEventCb, &c), 0);
        QVERIFY(c.waitFor([&] {
            return !c.params.empty() && c.params.back().first == 6 && std::abs(c.params.back().second - 5400) < 50;
        }, 10000));
        {
            std::lock_guard<std::mutex> l(c.m);
            long prev = 9000;
            for (auto& p : c.params)
                if (p.first == VORLISAM_PARAM_TEMPERATURE) {
                    QVERIFY(p.second < prev);
                    prev = p.second;
                }
        }
        close(h);
    }

    void rgbGainsTint()
    {
        QCOMPARE(m_sim.plug("g", nullptr, "rgb720"), 0);
        QCOMPARE(m_sim.setPicture("g", KELSIM_PICTURE_CARD), 0);
        Collector c;
        HVorlisam h = start("g", c, 1);
        QVERIFY(h);
        QVERIFY(set_Param(h, VORLISAM_PARAM_AWB, 1) != 0); // this model has no automatic balance
        std::vector<uint8_t> f;
        int w = 0, hh = 0;
        set_Param(h, VORLISAM_PARAM_RED, 200);
        set_Param(h, VORLISAM_PARAM_BLUE, 60);
        QVERIFY(settledFrame(h, c, f, w, hh));
        // The first three bytes are red, green and blue of the top left pixel. Green keeps its
        // gain, so raising red and lowering blue must put it between them, with more than 20
        // levels to each side.
        QVERIFY(f[0] > f[1] + 20);
        QVERIFY(f[1] > f[2] + 20);
        close(h);
    }

    // Sharpness and noise reduction visibly change the specimen.
    void sharpnessAndDenoise()
    {
        Collector c;
        HVorlisam h = start("kelsam-0", c, 1);
        QVERIFY(h);
        std::vector<uint8_t> f;
        int w = 0, hh = 0;
        auto detailAt = [&](long sharp, long dn) {
            set_Param(h, VORLISAM_PARAM_SHARPNESS, sharp);
            set_Param(h, VORLISAM_PARAM_DENOISE, dn);
            if (!settledFrame(h, c, f, w, hh))
                return -1.0;
            return detail(f, w, hh);
        };
        const double soft = detailAt(0, 0), normal = detailAt(50, 0), sharp = detailAt(100, 0);
        // Each step must clear a 5 percent margin, so noise between frames does not pass for an
        // effect. With a normal value of 10, soft must be below 9.5 and sharp above about 10.5.
        QVERIFY2(soft < normal * 0.95 && normal < sharp * 0.95,
                 qPrintable(QString("%1 %2 %3").arg(soft).arg(normal).arg(sharp)));
        // Sharpness stays at 50, so the comparison with normal shows noise reduction alone. It
        // must remove more than a fifth of the detail.
        const double clean = detailAt(50, 100);
        QVERIFY2(clean < normal * 0.8, qPrintable(QString("%1 %2").arg(clean).arg(normal)));
        close(h);
    }

    // Longer exposure, brighter picture; grey gives R = G = B.
    void exposureAndGrey()
    {
        Collector c;
        HVorlisam h = start("kelsam-0", c, 1);
        QVERIFY(h);
        std::vector<uint8_t> f;
        int w = 0, hh = 0;
        double last = -1;
        // The time doubles at each step, and the mean brightness must rise by more than 3 each
        // time. A picture already at full white would fail.
        for (long t : {1500L, 3000L, 6000L, 12000L}) {
            set_Param(h, VORLISAM_PARAM_EXPOTIME, t);
            QVERIFY(settledFrame(h, c, f, w, hh));
            const double m = meanLuma(f, w, hh);
            QVERIFY(m > last + 3);
            last = m;
        }
        set_Param(h, VORLISAM_PARAM_CHROME, 1);
        QVERIFY(settledFrame(h, c, f, w, hh));
        const int s = frameStride(w);
        // Checks a grid of every 9th row and 7th column instead of each pixel.
        for (int y = 0; y < hh; y += 9)
            for (int x = 0; x < w; x += 7) {
                const uint8_t* p = &f[static_cast<size_t>(y) * s + x * 3];
                QVERIFY(p[0] == p[1] && p[1] == p[2]);
            }
        close(h);
    }

    void streamFailures_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<unsigned>("fail");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("streams");
        QTest::newRow("healthy") << "awb1080" << 0u << true << true;
        QTest::newRow("open fails") << "failopen" << 0u << false << false;
        QTest::newRow("stream fails") << "failstream" << 0u << true << false;
        // The profile is the healthy one from the first row, so the failure comes only from the
        // injected flag. The two rows above have theirs built into the profile.
        QTest::newRow("injected stream") << "awb1080" << unsigned(KELSIM_FAIL_STREAM) << true << false;
    }

    void streamFailures()
    {
        QFETCH(QString, profile);
        QFETCH(unsigned, fail);
        QFETCH(bool, opens);
        QFETCH(bool, streams);
        QCOMPARE(m_sim.plug("f", nullptr, profile.toLatin1().constData()), 0);
        m_sim.setFailures("f", fail);
        Collector c;
        HVorlisam h = open("f");
        QCOMPARE(h != nullptr, opens);
        if (h) {
            QCOMPARE(Start_StreamPullMode(h, samEventCb, &c) == 0, streams);
            // A failed start leaves the handle open, so it has to be closed in both cases.
            close(h);
        }
    }

    // No frame event after Close, even with the collector freed at once.
    void openCloseLoop()
    {
        // Frames every 2 ms make it likely that one is under way when Close is called.
        m_sim.setFrameRate(500);
        QCOMPARE(m_sim.plug("tiny", nullptr, "rgb720"), 0);
        for (int i = 0; i < 150; ++i) {
            auto* c = new Collector;
            HVorlisam h = open("tiny");
            QVERIFY(h);
            set_eSize(h, 1);
            set_Param(h, VORLISAM_PARAM_AE, 1);
            QCOMPARE(Start_StreamPullMode(h, samEventCb, c), 0);
            // Even rounds close a stream that has delivered a frame, odd rounds close right after
            // the start, when the first frame may still be in the making.
            if (i % 2 == 0)
                c->waitEvents(VORLISAM_EVENT_IMAGE, 1, 2000);
            close(h);
            // Set only after close returns, so an event that comes during Close is allowed and one
            // that comes later is not.
            c->closed = true;
            QCOMPARE(c->afterClose.load(), 0);
            delete c;
        }
    }

    // Hot-plug through the control interface; unplugging an open device.
    void hotplugAndUnplug()
    {
        Collector& hp = m_hp; // outlives the test: a late callback after a failure finds it
        hp.clear();
        Hotplug(samHotplugCb, &hp);
        Collector c;
        HVorlisam h = start("kelsam-0", c, 1);
        QVERIFY(h);
        QVERIFY(c.waitEvents(VORLISAM_EVENT_IMAGE, 1));
        QCOMPARE(m_sim.plug("new", nullptr, "bare"), 0);
        QVERIFY(hp.waitEvents(0, 1));
        QCOMPARE(m_sim.unplug("kelsam-0"), 0);
        QVERIFY(hp.waitEvents(0, 2));
        std::vector<uint8_t> buf(static_cast<size_t>(frameStride(1280)) * 720);
        int w = 0, hh = 0;
        QVERIFY(PullImage(h, buf.data(), &w, &hh) != 0);
        QVERIFY(set_Param(h, VORLISAM_PARAM_HFLIP, 1) != 0);
        QVERIFY(!Open("kelsam-0"));
        close(h);
        {
            std::lock_guard<std::mutex> l(hp.m);
            for (auto t : hp.threads)
                QVERIFY(t != std::this_thread::get_id());
        }
        Hotplug(nullptr, nullptr);
        hp.closed = true;
        m_sim.unplug("new");
        QTest::qWait(600);
        QCOMPARE(hp.afterClose.load(), 0);
    }

    // Changes made back to back are not merged: each gives its own callback.
    void backToBackChanges()
    {
        Collector& hp = m_hp; // outlives the test: a late callback after a failure finds it
        hp.clear();
        Hotplug(samHotplugCb, &hp);
        QCOMPARE(m_sim.plug("b1", nullptr, "bare"), 0);
        QCOMPARE(m_sim.plug("b2", nullptr, "bare"), 0);
        QCOMPARE(m_sim.unplug("b1"), 0);
        QVERIFY(hp.waitEvents(0, 3));
        QTest::qWait(400);
        Hotplug(nullptr, nullptr);
        QCOMPARE(hp.countOf(0), 3);
        QCOMPARE(m_sim.hotplugCount(), 3u);
    }

    void journal()
    {
        // init has already called into the library, so the journal is emptied to hold only the
        // calls below.
        m_sim.clearJournal();
        HVorlisam h = open("kelsam-0");
        long v = 0;
        get_Param(h, 4, &v);
        set_Param(h, 24, 1);
        set_Param(h, 7, 1);
        close(h);
        // The lists must match exactly, so an extra library call in open() or close() would break
        // this test. The name h1 shows that handle numbers do not run on from earlier tests, and
        // the refused id 7 is recorded with its -1.
        const QStringList expected = {
            "Vorlisam_Open(\"kelsam-0\") -> h1",
            "Vorlisam_get_Param(h1,4,out) -> 0",
            "Vorlisam_set_Param(h1,24,1) -> 0",
            "Vorlisam_set_Param(h1,7,1) -> -1",
            "Vorlisam_Close(h1)",
        };
        QCOMPARE(m_sim.journalLines(), expected);
    }
};

// Runs the slots without a GUI application object, so no display is needed. The event loop that
// qWait uses is still there.
QTEST_GUILESS_MAIN(TstKelsam)
#include "tst_kelsam.moc"
