// The stand-in camera SDK, driven through its exported C interface as the
// program loads it.
#include "simtest.h"

#include <cstring>

// Loads the camera library at run time and checks its C functions from the caller's side, while a
// second set of exports controls the simulated devices behind them. The function pointers are
// filled once in initTestCase and shared by the tests; m_sim plugs devices, picks pictures and
// injects failures, and a Collector records the callbacks that arrive on library threads. A
// typical streaming test plugs a device, opens it, selects a size, starts the stream, waits for an
// image event and then pulls the frame. init and cleanup run around every test row, so simulator
// settings are made afresh and no handle may stay open. A Collector has to stay alive until its
// handle is closed, because callbacks write into it from another thread.
class TstKelcam : public QObject
{
    Q_OBJECT

    QLibrary m_lib{QStringLiteral(ZE_OUT_DIR "/libkelcam")};
    // Usable only after initTestCase has bound it to the loaded library.
    SimControl m_sim;
    // Hot-plug callbacks report here rather than to a local, so the target still exists when a
    // failing check leaves a test early with the callback registered.
    Collector m_hp;
// Declares one pointer per export, named like the export without its "Vorlicam_" prefix, so that
// test bodies read like direct SDK calls. A new function needs an entry here and another in the
// ZE_CAM_BIND list; without the second its pointer stays null and the first call through it
// crashes.
#define ZE_CAM_FN(s) PFN_Vorlicam_##s s = nullptr;
    ZE_CAM_FN(EnumV2) ZE_CAM_FN(Open) ZE_CAM_FN(Close) ZE_CAM_FN(put_eSize) ZE_CAM_FN(get_Size)
    ZE_CAM_FN(put_Option) ZE_CAM_FN(StartPullModeWithCallback) ZE_CAM_FN(PullImage)
    ZE_CAM_FN(put_AutoExpoEnable) ZE_CAM_FN(put_AutoExpoTarget) ZE_CAM_FN(put_ExpoTime) ZE_CAM_FN(get_ExpoTime)
    ZE_CAM_FN(get_ExpTimeRange) ZE_CAM_FN(put_ExpoAGain) ZE_CAM_FN(get_ExpoAGain) ZE_CAM_FN(get_ExpoAGainRange)
    ZE_CAM_FN(AwbOnce) ZE_CAM_FN(put_TempTint) ZE_CAM_FN(get_TempTint) ZE_CAM_FN(put_Hue)
    ZE_CAM_FN(put_Saturation) ZE_CAM_FN(put_Brightness) ZE_CAM_FN(put_Contrast) ZE_CAM_FN(put_Gamma)
    ZE_CAM_FN(put_Chrome) ZE_CAM_FN(put_VFlip) ZE_CAM_FN(put_HFlip) ZE_CAM_FN(HotPlug)
#undef ZE_CAM_FN

    std::vector<HVorlicam> m_open;

    // Open and Close, remembering handles so a failed test does not leak them.
    HVorlicam open(const char* id)
    {
        // A null handle is passed on but not recorded, so tests that expect Open to fail leave
        // nothing behind for cleanup.
        HVorlicam h = Open(id);
        if (h)
            m_open.push_back(h);
        return h;
    }
    void close(HVorlicam h)
    {
        // The handle leaves the list before Close runs, so cleanup cannot close it a second time.
        m_open.erase(std::remove(m_open.begin(), m_open.end(), h), m_open.end());
        Close(h);
    }

    // Opens a plugged device at size index `size` and starts its stream.
    HVorlicam start(const char* id, Collector& c, unsigned size = 0)
    {
        // Returns null when either Open or the stream start fails. In the second case the handle
        // is closed again here, so the caller has nothing to release.
        HVorlicam h = open(id);
        if (!h)
            return nullptr;
        // The size is selected before the stream starts. The result is not checked here; tests
        // that care about the size read it back or look at the pulled frame.
        put_eSize(h, size);
        if (StartPullModeWithCallback(h, camEventCb, &c) != 0) {
            close(h);
            return nullptr;
        }
        return h;
    }

    // Waits for the next frame event and pulls it.
    bool nextFrame(HVorlicam h, Collector& c, std::vector<uint8_t>& buf, int& w, int& hh)
    {
        // Counts the image events already seen and waits for one more, so an event from before
        // this call does not satisfy it. With 4 events recorded it returns only once a 5th has
        // come.
        const int n = c.countOf(VORLICAM_EVENT_IMAGE);
        if (!c.waitEvents(VORLICAM_EVENT_IMAGE, n + 1))
            return false;
        int sw = 0, sh = 0;
        // The buffer is sized from the selected size, not from the frame that will arrive.
        // frameSizeOverride relies on this: a shorter frame leaves the tail of the buffer at 0xAB,
        // which shows how far the pull wrote.
        get_Size(h, &sw, &sh);
        buf.assign(static_cast<size_t>(frameStride(sw)) * sh, 0xAB);
        // w and hh are the dimensions reported by the pull itself and may differ from sw and sh.
        return PullImage(h, buf.data(), 24, &w, &hh) == 0;
    }

    // Mean luma after the picture settles with the given exposure.
    double settledMean(HVorlicam h, Collector& c)
    {
        // Pulls two frames and measures the second, because the first may have been rendered
        // before the latest setting took effect. A failed pull gives -1, which no real mean can be
        // and which fails the comparisons made by the callers.
        std::vector<uint8_t> f;
        int w = 0, hh = 0;
        for (int i = 0; i < 2; ++i)
            if (!nextFrame(h, c, f, w, hh))
                return -1;
        return meanLuma(f, w, hh);
    }

private slots:
    // Runs once before all tests, and a failure here makes Qt Test skip them, so the tests may use
    // every pointer without a null check.
    void initTestCase()
    {
        // The start-up list must be the built-in one, whatever the caller's shell set.
        qunsetenv("KELCAM_SIM");
        QVERIFY2(m_lib.load(), qPrintable(m_lib.errorString()));
        // The control functions come from the same loaded library as the camera functions, so both
        // work on one simulator state.
        QVERIFY(m_sim.bind(m_lib, "KelcamSim"));
// Builds the export name by joining the prefix and the macro argument, for example "Vorlicam_" and
// "Open", and passes the bare name as the failure message, so the log tells which export is
// absent.
#define ZE_CAM_BIND(s) s = reinterpret_cast<PFN_Vorlicam_##s>(m_lib.resolve("Vorlicam_" #s)); QVERIFY2(s, #s);
        ZE_CAM_BIND(EnumV2) ZE_CAM_BIND(Open) ZE_CAM_BIND(Close) ZE_CAM_BIND(put_eSize) ZE_CAM_BIND(get_Size)
        ZE_CAM_BIND(put_Option) ZE_CAM_BIND(StartPullModeWithCallback) ZE_CAM_BIND(PullImage)
        ZE_CAM_BIND(put_AutoExpoEnable) ZE_CAM_BIND(put_AutoExpoTarget) ZE_CAM_BIND(put_ExpoTime) ZE_CAM_BIND(get_ExpoTime)
        ZE_CAM_BIND(get_ExpTimeRange) ZE_CAM_BIND(put_ExpoAGain) ZE_CAM_BIND(get_ExpoAGain) ZE_CAM_BIND(get_ExpoAGainRange)
        ZE_CAM_BIND(AwbOnce) ZE_CAM_BIND(put_TempTint) ZE_CAM_BIND(get_TempTint) ZE_CAM_BIND(put_Hue)
        ZE_CAM_BIND(put_Saturation) ZE_CAM_BIND(put_Brightness) ZE_CAM_BIND(put_Contrast) ZE_CAM_BIND(put_Gamma)
        ZE_CAM_BIND(put_Chrome) ZE_CAM_BIND(put_VFlip) ZE_CAM_BIND(put_HFlip) ZE_CAM_BIND(HotPlug)
#undef ZE_CAM_BIND
        auto prefix = reinterpret_cast<PFN_DllPrefix>(m_lib.resolve("DllPrefix"));
        QVERIFY(prefix);
        // The reported prefix has to equal the one joined on in ZE_CAM_BIND, so that a loader
        // which builds its names from DllPrefix asks for the same exports.
        QCOMPARE(QByteArray(prefix()), QByteArray("Vorlicam"));
    }

    // Runs before every test and every data row. The hot-plug callback is dropped first so that
    // the reset cannot reach a collector of an earlier test, and the settings follow the reset so
    // that they are what the test starts with.
    void init()
    {
        HotPlug(nullptr, nullptr);
        m_sim.reset();
        m_sim.setFrameRate(60);
        // Specimen frames show the finished field from the first frame on.
        m_sim.setQuickStart(0);
    }

    // Runs after every test row, also after a failed one, where an early return may have skipped
    // the test's own close.
    void cleanup()
    {
        HotPlug(nullptr, nullptr);
        // Remembered before the loop below empties the list; afterwards the information would be
        // gone.
        const bool leaked = !m_open.empty();
        while (!m_open.empty())
            close(m_open.back());
        // Asks the library itself, so it also covers handles that were opened through the raw Open
        // pointer and are not in m_open.
        QCOMPARE(m_sim.openHandles(), 0u);
        // Handles left open are accepted after a failure, since the failing check returned early.
        // A test that passed must have closed everything itself.
        QVERIFY(!leaked || QTest::currentTestFailed());
    }

    // With no device-list file one colour camera is plugged.
    void startupDevice()
    {
        // Sized to the maximum because EnumV2 receives no length and can fill up to
        // VORLICAM_MAX_DEVICES entries.
        VorlicamDeviceV2 arr[VORLICAM_MAX_DEVICES];
        QCOMPARE(EnumV2(arr), 1u);
        QCOMPARE(QByteArray(arr[0].id), QByteArray("kelcam-0"));
        QVERIFY(arr[0].model);
        QCOMPARE(arr[0].model->flags & VORLICAM_FLAG_MONO, 0ull);
        HVorlicam h = open(arr[0].id);
        QVERIFY(h);
        int w = 0, hh = 0;
        QCOMPARE(put_eSize(h, 0), 0);
        // The size can be read back as soon as it is selected; no stream is needed.
        QCOMPARE(get_Size(h, &w, &hh), 0);
        QCOMPARE(w, 1920);
        QCOMPARE(hh, 1080);
        close(h);
    }

    void records_data()
    {
        QTest::addColumn<QString>("profile");
        // Holds only the monochrome bit 0x10, the single flag that records() compares; other bits
        // of the model flags are masked off there.
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("720p") << "hd720" << 0 << 1280 << 720;
        QTest::newRow("5 MP") << "qsxga" << 0 << 2592 << 1944;
        QTest::newRow("4K") << "uhd" << 0 << 3840 << 2160;
        QTest::newRow("monochrome") << "mono" << 0x10 << 1280 << 960;
        // 1366 pixels take 1366 * 3 = 4098 bytes, which is not a multiple of 4, unlike the row
        // lengths of the other profiles here.
        QTest::newRow("padded rows") << "wide" << 0 << 1366 << 768;
    }

    // The record bytes sit where the program reads them; size index 0 is the first size.
    void records()
    {
        QFETCH(QString, profile);
        QFETCH(int, flags);
        QFETCH(int, width);
        QFETCH(int, height);
        QCOMPARE(m_sim.plug("dev-a", "Bench Scope", profile.toLatin1().constData()), 0);
        // Reads the records as raw bytes instead of through the struct, so a changed layout shows
        // up even if the header and the library change together. One record is 136 bytes: 64 for
        // the name, 64 for the id and 8 for the model pointer.
        unsigned char raw[VORLICAM_MAX_DEVICES * 136];
        // Filling with 0xEE makes a field that EnumV2 leaves unwritten visible, since it would
        // neither match nor end as a string where expected.
        std::memset(raw, 0xEE, sizeof raw);
        QCOMPARE(EnumV2(reinterpret_cast<VorlicamDeviceV2*>(raw)), 2u);
        // The start-up camera is record 0, so the device plugged above is record 1 and starts at
        // byte 136.
        const unsigned char* r = raw + 136;
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(r)), QByteArray("Bench Scope"));
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(r + 64)), QByteArray("dev-a"));
        const unsigned char* model = nullptr;
        // Copied with memcpy because the bytes come from a plain char array, which must not be
        // read through a pointer of another type.
        std::memcpy(&model, r + 128, sizeof model);
        QVERIFY(model);
        unsigned long long f = 0;
        // The flags are the 64-bit value at offset 8 of the model record.
        std::memcpy(&f, model + 8, sizeof f);
        QCOMPARE(int(f & 0x10), flags);
        HVorlicam h = open("dev-a");
        QVERIFY(h);
        put_eSize(h, 0);
        int w = 0, hh = 0;
        get_Size(h, &w, &hh);
        QCOMPARE(w, width);
        QCOMPARE(hh, height);
        // An index past the profile's sizes must be refused, not clamped.
        QVERIFY(put_eSize(h, 99) != 0);
        close(h);
    }

    // More than 16 plugged: the list is cut at 16 and nothing past it is written.
    void enumLimit()
    {
        for (int i = 0; i < 20; ++i)
            QCOMPARE(m_sim.plug(qPrintable(QString("extra-%1").arg(i)), nullptr, "hd720"), 0);
        // The simulator holds all 21 devices, the start-up one and 20 extras; only the listing is
        // limited.
        QCOMPARE(m_sim.count(), 21u);
        // The guard directly follows the array inside one struct, so a 17th record would overwrite
        // exactly these 136 bytes.
        struct { VorlicamDeviceV2 arr[VORLICAM_MAX_DEVICES]; unsigned char guard[136]; } buf;
        std::memset(&buf, 0x5A, sizeof buf);
        QCOMPARE(EnumV2(buf.arr), 16u);
        for (unsigned char g : buf.guard)
            QCOMPARE(g, static_cast<unsigned char>(0x5A));
        // Entry 0 is the start-up camera, so extra-0 is entry 1 and the last entry, 15, is
        // extra-14.
        QCOMPARE(QByteArray(buf.arr[15].id), QByteArray("extra-14"));
    }

    // Reordering takes a partial list: the named devices move to the front in the given order and
    // the rest follow. From kelcam-0, b, c the order {c, kelcam-0} gives c, kelcam-0, b.
    void reorder()
    {
        QCOMPARE(m_sim.plug("b", nullptr, "hd720"), 0);
        QCOMPARE(m_sim.plug("c", nullptr, "mono"), 0);
        const char* order[] = {"c", "kelcam-0"};
        QCOMPARE(m_sim.reorder(order, 2), 0);
        VorlicamDeviceV2 arr[VORLICAM_MAX_DEVICES];
        QCOMPARE(EnumV2(arr), 3u);
        QCOMPARE(QByteArray(arr[0].id), QByteArray("c"));
        QCOMPARE(QByteArray(arr[1].id), QByteArray("kelcam-0"));
        QCOMPARE(QByteArray(arr[2].id), QByteArray("b"));
        const char* bad[] = {"b", "nope"};
        // One unknown id rejects the whole request. Had "b" been moved before the error was found,
        // the next listing would no longer begin with "c".
        QVERIFY(m_sim.reorder(bad, 2) != 0);
        EnumV2(arr);
        QCOMPARE(QByteArray(arr[0].id), QByteArray("c"));
    }

    // Failures come from three places: the profile itself, a mask on one device, and a mask on the
    // whole library. In rows where "opens" is false, "streams" is not looked at.
    void openFailures_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<unsigned>("deviceFail");
        QTest::addColumn<unsigned>("libraryFail");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("streams");
        QTest::newRow("healthy") << "hd720" << 0u << 0u << true << true;
        QTest::newRow("profile open fails") << "failopen" << 0u << 0u << false << false;
        QTest::newRow("profile stream fails") << "failstream" << 0u << 0u << true << false;
        QTest::newRow("injected open") << "hd720" << unsigned(KELSIM_FAIL_OPEN) << 0u << false << false;
        // A stream failure leaves Open working, so the handle is valid and still has to be closed.
        QTest::newRow("injected stream") << "hd720" << unsigned(KELSIM_FAIL_STREAM) << 0u << true << false;
        QTest::newRow("library-wide open") << "hd720" << 0u << unsigned(KELSIM_FAIL_OPEN) << false << false;
    }

    void openFailures()
    {
        QFETCH(QString, profile);
        QFETCH(unsigned, deviceFail);
        QFETCH(unsigned, libraryFail);
        QFETCH(bool, opens);
        QFETCH(bool, streams);
        QCOMPARE(m_sim.plug("x", nullptr, profile.toLatin1().constData()), 0);
        // The mask is addressed by device id, so the device has to be plugged first.
        QCOMPARE(m_sim.setFailures("x", deviceFail), 0);
        // A null id sets the library-wide mask, which acts on devices that have no mask of their
        // own.
        QCOMPARE(m_sim.setFailures(nullptr, libraryFail), 0);
        Collector c;
        HVorlicam h = open("x");
        QCOMPARE(h != nullptr, opens);
        if (h) {
            QCOMPARE(StartPullModeWithCallback(h, camEventCb, &c) == 0, streams);
            close(h);
        }
        // Checked in every row: an unknown id and a null id both give a null handle.
        QVERIFY(!open("not-plugged"));
        QVERIFY(!open(nullptr));
    }

    void pattern_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<unsigned>("size");
        QTest::addColumn<bool>("hflip");
        QTest::addColumn<bool>("vflip");
        QTest::addColumn<bool>("grey");
        QTest::newRow("plain") << "hd720" << 1u << false << false << false;
        QTest::newRow("horizontal flip") << "hd720" << 1u << true << false << false;
        QTest::newRow("vertical flip") << "hd720" << 1u << false << true << false;
        QTest::newRow("both flips") << "hd720" << 1u << true << true << false;
        QTest::newRow("grey") << "hd720" << 1u << false << false << true;
        // Flips combined with padding show that mirroring works on the pixels of a row and leaves
        // the padding at its end.
        QTest::newRow("padded rows, flipped") << "wide" << 1u << true << true << false;
        QTest::newRow("monochrome model") << "mono" << 1u << false << true << false;
    }

    // The test pattern follows the formula of kelsim.h exactly, frame after frame.
    void pattern()
    {
        QFETCH(QString, profile);
        QFETCH(unsigned, size);
        QFETCH(bool, hflip);
        QFETCH(bool, vflip);
        QFETCH(bool, grey);
        QCOMPARE(m_sim.plug("p", nullptr, profile.toLatin1().constData()), 0);
        // With this picture the red byte is x, the green byte is y and the blue byte is a frame
        // counter, each modulo 256, so a wrong flip, stride or channel order changes the bytes.
        QCOMPARE(m_sim.setPicture("p", KELSIM_PICTURE_COORDS), 0);
        Collector c;
        HVorlicam h = open("p");
        QVERIFY(h);
        put_eSize(h, size);
        put_HFlip(h, hflip);
        put_VFlip(h, vflip);
        put_Chrome(h, grey);
        // Tone settings must not touch the pattern.
        put_ExpoTime(h, 50000);
        put_Contrast(h, 60);
        // A monochrome model gives grey values without put_Chrome, so both cases share one
        // expectation below.
        const bool mono = profile == "mono";
        QCOMPARE(StartPullModeWithCallback(h, camEventCb, &c), 0);
        int lastF = -1;
        for (int n = 0; n < 3; ++n) {
            std::vector<uint8_t> f;
            int w = 0, hh = 0;
            QVERIFY(nextFrame(h, c, f, w, hh));
            const int s = frameStride(w);
            // The counter: plain in B, or found from the grey formula at every point.
            const int points[][2] = {{0, 0}, {w - 1, 0}, {0, hh - 1}, {w - 1, hh - 1}, {w / 3, hh / 2}, {300, 257}};
            // Gives the expected byte of channel c; inside the lambda c is the channel, not the
            // collector. Flips are undone first, so in a 640 wide flipped frame x = 0 shows source
            // column 639. The grey weights 77, 150 and 29 add up to 256 and 128 rounds: x = 300, y
            // = 257, k = 10 gives (77 * 44 + 150 * 1 + 290 + 128) >> 8 = 15.
            auto expect = [&](int x, int y, int k, int c) {
                const int sx = hflip ? w - 1 - x : x, sy = vflip ? hh - 1 - y : y;
                if (grey || mono)
                    return (77 * (sx & 255) + 150 * (sy & 255) + 29 * k + 128) >> 8;
                return c == 0 ? (sx & 255) : c == 1 ? (sy & 255) : k;
            };
            // Searches for a single counter value that explains every sampled point at once. A
            // frame put together from two different frames has no such value, and fc stays -1.
            int fc = -1;
            for (int k = 0; k < 256 && fc < 0; ++k) {
                bool all = true;
                for (const auto& p : points)
                    for (int ch = 0; ch < 3; ++ch)
                        all = all && f[static_cast<size_t>(p[1]) * s + p[0] * 3 + ch] == expect(p[0], p[1], k, ch);
                if (all)
                    fc = k;
            }
            QVERIFY2(fc >= 0, "every sampled pixel follows the pattern formula for one frame counter");
            if (grey || mono)
                for (const auto& p : points) {
                    // The three bytes of a grey pixel must be equal to each other, independent of
                    // the formula above.
                    const uint8_t* px = &f[static_cast<size_t>(p[1]) * s + p[0] * 3];
                    QCOMPARE(px[0], px[1]);
                    QCOMPARE(px[1], px[2]);
                }
            // nextFrame filled the buffer with 0xAB, so a zero after the last pixel of a row must
            // have been written by the pull.
            for (int y = 0; y < hh; ++y)
                for (int k = w * 3; k < s; ++k)
                    QCOMPARE(f[static_cast<size_t>(y) * s + k], uint8_t(0));
            // Order is checked only in colour. In grey one counter step changes the sum by 29 /
            // 256, so about nine neighbouring counters can give the same byte and the value found
            // may not be the exact one.
            if (!grey && !mono) {
                // Skipped frames are fine, for example 5 and then 9; a repeat or a step back is
                // not. The counter is one byte, so 0 may follow 255.
                QVERIFY2(fc > lastF || (lastF == 255 && fc == 0), "frames come in order");
                lastF = fc;
            }
        }
        close(h);
    }

    // A frame is pulled once: later pulls fail until the next frame is there.
    void pullGivesEachFrameOnce()
    {
        m_sim.setFrameRate(5); // slow frames: rarely one arrives during the pulls
        QCOMPARE(m_sim.setPicture("kelcam-0", KELSIM_PICTURE_COORDS), 0);
        Collector c;
        HVorlicam h = start("kelcam-0", c, 2);
        QVERIFY(h);
        int w = 0, hh = 0;
        QCOMPARE(get_Size(h, &w, &hh), 0);
        // The lambda fits PullImage to the shared helper, which gets the event to wait for and the
        // byte size of one frame. The helper answers with a description of the failure, or an
        // empty string when all went well.
        const QString why = checkPullsOnce(c, VORLICAM_EVENT_IMAGE, size_t(frameStride(w)) * hh, [&](uint8_t* buf) {
            int pw = 0, ph = 0;
            return PullImage(h, buf, 24, &pw, &ph);
        });
        QVERIFY2(why.isEmpty(), qPrintable(why));
        close(h);
    }

    // Quick start: the first frames show the slide from a coarse field while
    // the full one is made; then the frames show it in full detail.
    void quickStart()
    {
        // Turns on what init turned off, and must come before the stream starts so that the first
        // frame is already a coarse one.
        m_sim.setQuickStart(1);
        m_sim.setFrameRate(20);
        // A size whose field no other test of this run has made.
        QCOMPARE(m_sim.plug("q", nullptr, "hd1080"), 0);
        Collector c;
        HVorlicam h = start("q", c, 1);
        QVERIFY(h);
        std::vector<uint8_t> first, f;
        int w = 0, hh = 0;
        QVERIFY(nextFrame(h, c, first, w, hh));
        // Detail of 4x4 block means: the structure of the slide, not the noise.
        auto blockDetail = [&](const std::vector<uint8_t>& img) {
            const int s = frameStride(w), bw = w / 4, bh = hh / 4;
            std::vector<double> m(static_cast<size_t>(bw) * bh);
            for (int by = 0; by < bh; ++by)
                for (int bx = 0; bx < bw; ++bx) {
                    int sum = 0;
                    for (int y = 0; y < 4; ++y)
                        for (int x = 0; x < 4; ++x)
                            sum += img[static_cast<size_t>(by * 4 + y) * s + (bx * 4 + x) * 3 + 1];
                    m[static_cast<size_t>(by) * bw + bx] = sum / 16.0;
                }
            double d = 0;
            for (int by = 0; by < bh; ++by)
                for (int bx = 1; bx < bw; ++bx)
                    d += std::abs(m[static_cast<size_t>(by) * bw + bx] - m[static_cast<size_t>(by) * bw + bx - 1]);
            return d / (double(bw - 1) * bh);
        };
        const double coarse = blockDetail(first);
        double full = coarse;
        // Looks at up to 200 further frames, about 10 seconds at 20 per second, and stops once
        // detail has grown by a fifth, for example from 5.0 to 6.0. The limit turns a full field
        // that does not come into a failure instead of an endless loop.
        for (int i = 0; i < 200 && full < coarse * 1.2; ++i) {
            QVERIFY(nextFrame(h, c, f, w, hh));
            full = blockDetail(f);
        }
        QVERIFY2(full >= coarse * 1.2, qPrintable(QString("detail %1, then %2").arg(coarse).arg(full)));
        // The same slide: the same light, and the same cells where they were.
        QVERIFY(std::abs(meanLuma(first, w, hh) - meanLuma(f, w, hh)) < 4);
        // Coarse layout of the picture as green means of 32x32 blocks. Taking every second pixel
        // both ways leaves 16 * 16 = 256 samples, hence the divisor below.
        auto blocks = [&](const std::vector<uint8_t>& img) {
            std::vector<double> m;
            const int s = frameStride(w);
            for (int by = 0; by + 32 <= hh; by += 32)
                for (int bx = 0; bx + 32 <= w; bx += 32) {
                    double sum = 0;
                    for (int y = by; y < by + 32; y += 2)
                        for (int x = bx; x < bx + 32; x += 2)
                            sum += img[static_cast<size_t>(y) * s + x * 3 + 1];
                    m.push_back(sum / 256);
                }
            return m;
        };
        // Both frames have the same size, so both vectors have the same length and equal indices
        // mean equal places.
        const std::vector<double> a = blocks(first), b = blocks(f);
        double ma = 0, mb = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            ma += a[i] / a.size();
            mb += b[i] / b.size();
        }
        double sab = 0, saa = 0, sbb = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            sab += (a[i] - ma) * (b[i] - mb);
            saa += (a[i] - ma) * (a[i] - ma);
            sbb += (b[i] - mb) * (b[i] - mb);
        }
        // Pearson correlation of the two layouts: near 1 when light and dark blocks sit in the
        // same places, whatever the overall brightness or contrast. A completely flat picture
        // would divide zero by zero, and the resulting NaN fails the check below.
        const double corr = sab / std::sqrt(saa * sbb);
        QVERIFY2(corr > 0.8, qPrintable(QString::number(corr)));
        close(h);
    }

    // A camera that changed its frame size by itself: frames in that size, the
    // size query still answering the selected one.
    void frameSizeOverride()
    {
        QCOMPARE(m_sim.plug("fs", nullptr, "hd720"), 0);
        QCOMPARE(m_sim.setPicture("fs", KELSIM_PICTURE_COORDS), 0);
        // Set before the stream starts, so the first frame already has the override size.
        QCOMPARE(m_sim.setFrameSize("fs", 1280, 360), 0);
        // One zero dimension is an error, while 0 by 0, used further down, removes the override.
        QVERIFY(m_sim.setFrameSize("fs", 1280, 0) != 0);
        QVERIFY(m_sim.setFrameSize("missing", 640, 360) != 0);
        Collector c;
        HVorlicam h = start("fs", c, 0);
        QVERIFY(h);
        int sw = 0, sh = 0;
        // The caller still sees the selected 1280x720 here, although the frames will have only 360
        // rows.
        QCOMPARE(get_Size(h, &sw, &sh), 0);
        QCOMPARE(sw, 1280);
        QCOMPARE(sh, 720);
        std::vector<uint8_t> f;
        int w = 0, hh = 0;
        QVERIFY(nextFrame(h, c, f, w, hh));
        QCOMPARE(w, 1280);
        QCOMPARE(hh, 360);
        const size_t s = size_t(frameStride(w));
        // Green holds y modulo 256, so the last row, 359, must read 359 - 256 = 103. This proves
        // that the last pixel is real picture data.
        QCOMPARE(int(f[(hh - 1) * s + (w - 1) * 3 + 1]), (hh - 1) & 255);
        QCOMPARE(f[size_t(hh) * s], uint8_t(0xAB)); // nothing written past the frame
        // A frame larger than the selected size would not fit the caller's buffer.
        QCOMPARE(m_sim.setFrameSize("fs", 1920, 1080), 0);
        // After each change while streaming two frames are pulled, since the first may have been
        // made before the change. The oversized request must lead back to the selected size.
        QVERIFY(nextFrame(h, c, f, w, hh));
        QVERIFY(nextFrame(h, c, f, w, hh));
        QCOMPARE(w, 1280);
        QCOMPARE(hh, 720);
        QCOMPARE(m_sim.setFrameSize("fs", 1280, 360), 0);
        QVERIFY(nextFrame(h, c, f, w, hh));
        QVERIFY(nextFrame(h, c, f, w, hh));
        QCOMPARE(hh, 360);
        // Removes the override, so frames return to the selected 720 rows.
        QCOMPARE(m_sim.setFrameSize("fs", 0, 0), 0);
        QVERIFY(nextFrame(h, c, f, w, hh));
        QVERIFY(nextFrame(h, c, f, w, hh));
        QCOMPARE(hh, 720);
        close(h);
    }

    void exposure_data()
    {
        QTest::addColumn<int>("picture");
        QTest::newRow("specimen") << KELSIM_PICTURE_SPECIMEN;
        QTest::newRow("grey card") << KELSIM_PICTURE_CARD;
    }

    // Exposure time and gain set brightness; far too much clips to white.
    void exposure()
    {
        QFETCH(int, picture);
        QCOMPARE(m_sim.plug("e", nullptr, "hd720"), 0);
        QCOMPARE(m_sim.setPicture("e", picture), 0);
        Collector c;
        HVorlicam h = start("e", c, 1);
        QVERIFY(h);
        // Starting at -1 means the first mean must exceed 2, which also rejects the -1 that
        // settledMean returns on failure.
        double last = -1;
        // Each time is twice the one before, so brightness must rise at every step. The margin of
        // 3 keeps noise from passing as a rise.
        for (unsigned t : {1250u, 2500u, 5000u, 10000u}) {
            QCOMPARE(put_ExpoTime(h, t), 0);
            unsigned got = 0;
            QCOMPARE(get_ExpoTime(h, &got), 0);
            QCOMPARE(got, t);
            const double m = settledMean(h, c);
            QVERIFY2(m > last + 3, qPrintable(QString("mean %1 after %2 at %3 us").arg(m).arg(last).arg(t)));
            last = m;
        }
        // The time stays at 10000, so any further rise comes from the gain alone. The default gain
        // is 100, as ranges() shows.
        QCOMPARE(put_ExpoAGain(h, 400), 0);
        const double gained = settledMean(h, c);
        QVERIFY(gained > last + 3);
        // This is the longest time that ranges() reports. A mean above 235 means nearly the whole
        // picture is clipped at white.
        QCOMPARE(put_ExpoTime(h, 2000000), 0);
        QVERIFY(settledMean(h, c) > 235);
        close(h);
    }

    void ranges_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<unsigned>("fail");
        QTest::addColumn<bool>("ok");
        QTest::newRow("colour") << "hd720" << 0u << true;
        QTest::newRow("no exposure control") << "noexpo" << 0u << false;
        // Same profile as the first row, so only the injected failure makes the difference.
        QTest::newRow("injected") << "hd720" << unsigned(KELSIM_FAIL_RANGE) << false;
    }

    void ranges()
    {
        QFETCH(QString, profile);
        QFETCH(unsigned, fail);
        QFETCH(bool, ok);
        QCOMPARE(m_sim.plug("r", nullptr, profile.toLatin1().constData()), 0);
        m_sim.setFailures("r", fail);
        HVorlicam h = open("r");
        QVERIFY(h);
        // 7 is none of the values a working call returns, so it shows whether an output was
        // written.
        unsigned mn = 7, mx = 7, df = 7;
        unsigned short gmn = 7, gmx = 7, gdf = 7;
        QCOMPARE(get_ExpTimeRange(h, &mn, &mx, &df) == 0, ok);
        QCOMPARE(get_ExpoAGainRange(h, &gmn, &gmx, &gdf) == 0, ok);
        if (ok) {
            QCOMPARE(mn, 100u);
            QCOMPARE(mx, 2000000u);
            QCOMPARE(df, 10000u);
            QCOMPARE(gmn, (unsigned short)100);
            QCOMPARE(gmx, (unsigned short)500);
            QCOMPARE(gdf, (unsigned short)100);
        } else {
            // A failing call leaves the outputs alone.
            QCOMPARE(mn, 7u);
            QCOMPARE(gdf, (unsigned short)7);
        }
        close(h);
    }

    // A failing get writes nothing; a failing pull leaves the buffer alone.
    void getAndPullFailures()
    {
        QCOMPARE(m_sim.plug("g", nullptr, "hd720"), 0);
        Collector c;
        HVorlicam h = start("g", c, 1);
        QVERIFY(h);
        // A frame must be waiting before the failures are switched on; otherwise the pull below
        // could fail simply because there is nothing to pull.
        QVERIFY(c.waitEvents(VORLICAM_EVENT_IMAGE, 1));
        m_sim.setFailures("g", KELSIM_FAIL_GET | KELSIM_FAIL_PULL);
        // These start values must survive the failing calls, so a caller can preset defaults and
        // keep them on error.
        int t = 6503, n = 1000;
        QVERIFY(get_TempTint(h, &t, &n) != 0);
        QCOMPARE(t, 6503);
        QCOMPARE(n, 1000);
        unsigned e = 1;
        QVERIFY(get_ExpoTime(h, &e) != 0);
        QCOMPARE(e, 1u);
        std::vector<uint8_t> buf(static_cast<size_t>(frameStride(640)) * 360, 0x33);
        int w = -1, hh = -1;
        QVERIFY(PullImage(h, buf.data(), 24, &w, &hh) != 0);
        QCOMPARE(buf[0], uint8_t(0x33));
        m_sim.setFailures("g", 0);
        // Works directly after the failures are cleared, without waiting for another event: the
        // failed pull did not leave the camera without a frame.
        QCOMPARE(PullImage(h, buf.data(), 24, &w, &hh), 0);
        QCOMPARE(w, 640);
        QVERIFY(PullImage(h, buf.data(), 32, &w, &hh) != 0);
        close(h);
    }

    void colourControls_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("value");
        QTest::newRow("no saturation") << "saturation" << 0;
        QTest::newRow("full saturation") << "saturation" << 255;
        QTest::newRow("hue turned half way") << "hue" << 180;
        QTest::newRow("brighter") << "brightness" << 64;
        QTest::newRow("flat contrast") << "contrast" << -100;
        QTest::newRow("gamma up") << "gamma" << 180;
        QTest::newRow("warm balance") << "temperature" << 9000;
    }

    // Each colour control changes the live specimen the way its name says.
    void colourControls()
    {
        // The control name selects both the setter to call and the rule to judge by, so a new row
        // needs a branch in both chains below; a name without one falls through to temperature.
        QFETCH(QString, control);
        QFETCH(int, value);
        Collector c;
        HVorlicam h = start("kelcam-0", c, 2);
        QVERIFY(h);
        struct Stats { double r = 0, g = 0, b = 0, chroma = 0, luma = 0, spread = 0; };
        auto measure = [&]() {
            std::vector<uint8_t> f;
            int w = 0, hh = 0;
            Stats st;
            // Uses the second frame, as settledMean does. On failure the zeroed stats are
            // returned, which the luma check after the first measurement catches.
            if (!nextFrame(h, c, f, w, hh) || !nextFrame(h, c, f, w, hh))
                return st;
            const int s = frameStride(w);
            double n = 0, sq = 0;
            // Every third pixel in both directions is enough for averages; n counts the samples
            // actually taken.
            for (int y = 0; y < hh; y += 3)
                for (int x = 0; x < w; x += 3, ++n) {
                    const uint8_t* p = &f[static_cast<size_t>(y) * s + x * 3];
                    st.r += p[0];
                    st.g += p[1];
                    st.b += p[2];
                    const double l = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
                    st.luma += l;
                    sq += l * l;
                    // The distance between the largest and smallest channel is a simple measure of
                    // colourfulness: (200, 150, 120) gives 80 and any grey gives 0.
                    st.chroma += std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
                }
            st.r /= n;
            st.g /= n;
            st.b /= n;
            st.chroma /= n;
            st.luma /= n;
            // Standard deviation from the mean of squares: lumas 100 and 140 give sqrt(14800 -
            // 14400) = 20. For a flat picture rounding can make the difference slightly negative,
            // so it is held at zero before the root.
            st.spread = std::sqrt(std::max(0.0, sq / n - st.luma * st.luma));
            return st;
        };
        const Stats before = measure();
        QVERIFY(before.luma > 0);
        if (control == "saturation")
            QCOMPARE(put_Saturation(h, value), 0);
        else if (control == "hue")
            QCOMPARE(put_Hue(h, value), 0);
        else if (control == "brightness")
            QCOMPARE(put_Brightness(h, value), 0);
        else if (control == "contrast")
            QCOMPARE(put_Contrast(h, value), 0);
        else if (control == "gamma")
            QCOMPARE(put_Gamma(h, value), 0);
        else
            QCOMPARE(put_TempTint(h, value, 1000), 0);
        const Stats after = measure();
        // All figures go into the message, because a bare failed condition would not tell which
        // way the picture moved.
        const QString msg = QString("before r%1 g%2 b%3 chroma %4 luma %5 spread %6; after r%7 g%8 b%9 chroma %10 luma %11 spread %12")
                                .arg(before.r).arg(before.g).arg(before.b).arg(before.chroma).arg(before.luma).arg(before.spread)
                                .arg(after.r).arg(after.g).arg(after.b).arg(after.chroma).arg(after.luma).arg(after.spread);
        // The rules compare with the picture before the change instead of with fixed values, so
        // they hold for whatever the specimen looks like. For hue, red minus blue must change its
        // sign: 20 before and -15 after multiply to a negative number. For temperature the same
        // difference must grow by more than 10.
        bool ok = false;
        if (control == "saturation")
            ok = value == 0 ? after.chroma < before.chroma * 0.5 : after.chroma > before.chroma * 1.3;
        else if (control == "hue")
            ok = (before.r - before.b) * (after.r - after.b) < 0; // the cast swaps sides
        else if (control == "brightness" || control == "gamma")
            ok = after.luma > before.luma + 8;
        else if (control == "contrast")
            ok = after.spread < before.spread * 0.5;
        else
            ok = after.r - after.b > before.r - before.b + 10;
        QVERIFY2(ok, qPrintable(msg));
        close(h);
    }

    // The specimen is alive: sensor noise changes every frame, and organisms
    // swim, so parts of the picture change over half a second.
    void liveSpecimen()
    {
        QCOMPARE(m_sim.plug("pond", nullptr, "wide"), 0);
        Collector c;
        HVorlicam h = start("pond", c, 1);
        QVERIFY(h);
        std::vector<uint8_t> a, b, later;
        int w = 0, hh = 0;
        // a and b are taken one right after the other to show noise, and the third frame after the
        // wait to show movement.
        QVERIFY(nextFrame(h, c, a, w, hh));
        QVERIFY(nextFrame(h, c, b, w, hh));
        QTest::qWait(600);
        QVERIFY(nextFrame(h, c, later, w, hh));
        const int s = frameStride(w);
        // Means of 8x8 blocks in green, 64 pixels each, so that noise mostly cancels and real
        // changes of the scene remain.
        auto blocks = [&](const std::vector<uint8_t>& f) {
            std::vector<double> m;
            for (int by = 0; by + 8 <= hh; by += 8)
                for (int bx = 0; bx + 8 <= w; bx += 8) {
                    double sum = 0;
                    for (int y = by; y < by + 8; ++y)
                        for (int x = bx; x < bx + 8; ++x)
                            sum += f[static_cast<size_t>(y) * s + x * 3 + 1];
                    m.push_back(sum / 64);
                }
            return m;
        };
        int changedPixels = 0;
        for (int y = 0; y < hh; ++y)
            for (int x = 0; x < w; ++x)
                changedPixels += a[static_cast<size_t>(y) * s + x * 3 + 1] != b[static_cast<size_t>(y) * s + x * 3 + 1];
        // At least a third of the pixels must differ, which a few moving organisms could not
        // explain but noise over the whole frame does.
        QVERIFY2(changedPixels > w * hh / 3, "noise differs from frame to frame");
        const std::vector<double> ma = blocks(a), mb = blocks(b), ml = blocks(later);
        std::vector<double> consecutive, apart;
        for (size_t i = 0; i < ma.size(); ++i) {
            consecutive.push_back(std::abs(ma[i] - mb[i]));
            apart.push_back(std::abs(ma[i] - ml[i]));
        }
        // Sorted only to find the median. The median ignores the few blocks an organism crosses
        // even between neighbouring frames, where a mean or maximum would react to them.
        std::sort(consecutive.begin(), consecutive.end());
        QVERIFY2(consecutive[consecutive.size() / 2] < 3, "noise averages out: the scene itself holds still between frames");
        // One clearly changed block is enough, since organisms cover only part of the picture.
        QVERIFY2(*std::max_element(apart.begin(), apart.end()) > 15, "something moved within half a second");
        close(h);
    }

    // Grey mode gives R = G = B on the live specimen, as bright as the colour
    // picture's luma (0.30 R + 0.59 G + 0.11 B) everywhere.
    void greySpecimen()
    {
        Collector c;
        HVorlicam h = start("kelcam-0", c, 2);
        QVERIFY(h);
        std::vector<uint8_t> colour, f;
        int w = 0, hh = 0;
        // The second pull overwrites the first, so the frame kept is the settled one; the same is
        // done after each switch of the mode.
        QVERIFY(nextFrame(h, c, colour, w, hh));
        QVERIFY(nextFrame(h, c, colour, w, hh));
        QCOMPARE(put_Chrome(h, 1), 0);
        QVERIFY(nextFrame(h, c, f, w, hh));
        QVERIFY(nextFrame(h, c, f, w, hh));
        const int s = frameStride(w);
        {
            // Block means: the noise averages out, the slide drifts far less than a block.
            std::vector<double> diffs;
            for (int by = 0; by + 16 <= hh; by += 16)
                for (int bx = 0; bx + 16 <= w; bx += 16) {
                    double luma = 0, grey = 0;
                    for (int y = by; y < by + 16; ++y)
                        for (int x = bx; x < bx + 16; ++x) {
                            const uint8_t* p = &colour[static_cast<size_t>(y) * s + x * 3];
                            // Same weights as the grey test pattern: (200, 100, 50) gives (15400 +
                            // 15000 + 1450) / 256, about 124.4. For the grey frame reading one
                            // channel is enough, since the equality of all three is checked
                            // further down.
                            luma += (77 * p[0] + 150 * p[1] + 29 * p[2]) / 256.0;
                            grey += f[static_cast<size_t>(y) * s + x * 3];
                        }
                    // The sums cover 16 * 16 = 256 pixels, so this is the difference in brightness
                    // per pixel.
                    diffs.push_back(std::abs(luma - grey) / 256);
                }
            std::sort(diffs.begin(), diffs.end());
            // The two frames were taken at different moments, so an organism may have moved
            // through some blocks. The 95th percentile leaves out the worst twentieth of them,
            // while the median holds the rest to a tighter limit.
            const double median = diffs[diffs.size() / 2], worst = diffs[diffs.size() * 95 / 100];
            QVERIFY2(median < 2 && worst < 4, qPrintable(QString("median %1, 95th percentile %2").arg(median).arg(worst)));
        }
        int coloured = 0;
        for (int y = 0; y < hh; y += 7)
            for (int x = 0; x < w; x += 5) {
                const uint8_t* p = &f[static_cast<size_t>(y) * s + x * 3];
                coloured += (p[0] != p[1] || p[1] != p[2]);
            }
        QCOMPARE(coloured, 0);
        QCOMPARE(put_Chrome(h, 0), 0);
        QVERIFY(nextFrame(h, c, f, w, hh));
        QVERIFY(nextFrame(h, c, f, w, hh));
        coloured = 0;
        for (int y = 0; y < hh; y += 7)
            for (int x = 0; x < w; x += 5) {
                const uint8_t* p = &f[static_cast<size_t>(y) * s + x * 3];
                coloured += (p[0] != p[1] || p[1] != p[2]);
            }
        // Shows that grey mode can be switched off again, and that the count of zero above did not
        // come from a scene without colour.
        QVERIFY(coloured > 100);
        close(h);
    }

    // Each row starts well on the wrong side of its target, so the exposure time has to move in a
    // known direction.
    void autoExposure_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<unsigned>("startTime");
        QTest::newRow("darken") << 60 << 20000u;
        QTest::newRow("brighten") << 170 << 3000u;
    }

    // Auto exposure moves toward its target and reports each change with event 1.
    void autoExposure()
    {
        QFETCH(int, target);
        QFETCH(unsigned, startTime);
        Collector c;
        HVorlicam h = open("kelcam-0");
        QVERIFY(h);
        put_eSize(h, 2);
        // Time, target and mode are all set before the stream starts, so the first frames are
        // already judged against this target.
        put_ExpoTime(h, startTime);
        put_AutoExpoTarget(h, static_cast<unsigned short>(target));
        QCOMPARE(put_AutoExpoEnable(h, 1), 0);
        QCOMPARE(StartPullModeWithCallback(h, camEventCb, &c), 0);
        QVERIFY(c.waitEvents(VORLICAM_EVENT_EXPOSURE, 2));
        // Let it settle: no exposure event for a while.
        int quiet = 0;
        // Each turn waits for one more frame and checks whether an exposure event came with it.
        // Eight frames in a row without one count as settled; any event starts the count again
        // from 0. The limit of 200 turns ends the loop if the control keeps hunting.
        for (int i = 0; i < 200 && quiet < 8; ++i) {
            const int before = c.countOf(VORLICAM_EVENT_EXPOSURE);
            c.waitEvents(VORLICAM_EVENT_IMAGE, c.countOf(VORLICAM_EVENT_IMAGE) + 1);
            quiet = c.countOf(VORLICAM_EVENT_EXPOSURE) == before ? quiet + 1 : 0;
        }
        unsigned t = 0;
        QCOMPARE(get_ExpoTime(h, &t), 0);
        // The darkening row must end below its 20000 start and the brightening row above its 3000
        // start.
        QVERIFY(target < 100 ? t < startTime : t > startTime);
        const double m = settledMean(h, c);
        QVERIFY2(std::abs(m - target) < 15, qPrintable(QString("mean %1, target %2").arg(m).arg(target)));
        close(h);
    }

    // One-shot white balance answers once, later, from a library thread.
    void whiteBalanceOnce()
    {
        Collector c;
        // Opened without starting a stream, so the answer must not depend on frames being
        // delivered.
        HVorlicam h = open("kelcam-0");
        QVERIFY(h);
        // A starting point away from the result, so that the last check can tell a real change
        // from values left as they were.
        QCOMPARE(put_TempTint(h, 3000, 800), 0);
        QCOMPARE(AwbOnce(h, camAwbCb, &c), 0);
        {
            std::lock_guard<std::mutex> l(c.m);
            QCOMPARE(c.awbCount, 0); // not from inside the call
        }
        QVERIFY(c.waitFor([&] { return c.awbCount == 1; }));
        // Time for a wrong second answer to arrive before the count is read again.
        QTest::qWait(400);
        {
            std::lock_guard<std::mutex> l(c.m);
            QCOMPARE(c.awbCount, 1);
            QVERIFY(c.threads.back() != std::this_thread::get_id());
            int t = 0, n = 0;
            QCOMPARE(get_TempTint(h, &t, &n), 0);
            // The values handed to the callback and those read back from the camera must agree.
            QCOMPARE(t, c.awbTemp);
            QCOMPARE(n, c.awbTint);
            QVERIFY(t != 3000);
        }
        // Never with the collector locked: close waits for a callback that
        // may be waiting for the lock.
        close(h);
    }

    // While it balances, a streaming camera says so with event 2 at every
    // step; reading it then gives values on the way to the result.
    void whiteBalanceOnceSendsEvents()
    {
        Collector c;
        HVorlicam h = start("kelcam-0", c, 2);
        QVERIFY(h);
        QCOMPARE(put_TempTint(h, 3000, 800), 0);
        // The stream must be running before balancing starts, as the steps are reported through
        // the stream callback.
        QVERIFY(c.waitEvents(VORLICAM_EVENT_IMAGE, 1));
        QCOMPARE(AwbOnce(h, camAwbCb, &c), 0);
        QVERIFY(c.waitEvents(VORLICAM_EVENT_TEMPTINT, 1));
        int t = 0, n = 0;
        QCOMPARE(get_TempTint(h, &t, &n), 0);
        // Only a range can be checked here: further steps may be taken between the event and this
        // read, so even the final 5600 and 1060 are allowed. Both values must have left their
        // start.
        QVERIFY2(t > 3000 && t <= 5600 && n > 800 && n <= 1060, qPrintable(QString("%1 %2").arg(t).arg(n)));
        QVERIFY(c.waitFor([&] { return c.awbCount == 1; }));
        QVERIFY(c.waitEvents(VORLICAM_EVENT_TEMPTINT, 5));
        // Five events have been seen by now; the pause gives a sixth the chance to show up and
        // fail the exact count.
        QTest::qWait(200);
        QCOMPARE(c.countOf(VORLICAM_EVENT_TEMPTINT), 5);
        QCOMPARE(get_TempTint(h, &t, &n), 0);
        QCOMPARE(t, 5600);
        QCOMPARE(n, 1060);
        close(h);
        // Taken only after close has returned, since close may wait for a callback that needs this
        // lock.
        std::lock_guard<std::mutex> l(c.m);
        QCOMPARE(c.awbTemp, 5600);
        QCOMPARE(c.awbTint, 1060);
    }

    // Colour functions must report an error on a monochrome model, not accept the call and do
    // nothing.
    void monochromeHasNoColour()
    {
        QCOMPARE(m_sim.plug("m", nullptr, "mono"), 0);
        Collector c;
        HVorlicam h = open("m");
        QVERIFY(h);
        QVERIFY(AwbOnce(h, camAwbCb, &c) != 0);
        QVERIFY(put_TempTint(h, 5000, 1000) != 0);
        QVERIFY(put_Hue(h, 20) != 0);
        close(h);
        // A refused AwbOnce must not answer later either, so the test waits before it reads the
        // count.
        QTest::qWait(350);
        std::lock_guard<std::mutex> l(c.m);
        QCOMPARE(c.awbCount, 0);
    }

    // The frame-rate option caps the stream: frames never come faster.
    void frameRateLimit()
    {
        // Lifts the rate that init set, so that the option under test is the limit that counts.
        m_sim.setFrameRate(0);
        Collector c;
        HVorlicam h = open("kelcam-0");
        QVERIFY(h);
        put_eSize(h, 2);
        // Far below the profile's own rate, so a stream that ignores the cap
        // cannot pass even when this test's thread is scheduled late.
        QCOMPARE(put_Option(h, VORLICAM_OPTION_FRAMERATE, 5), 0);
        // An unknown option number is an error.
        QVERIFY(put_Option(h, 99, 1) != 0);
        QCOMPARE(StartPullModeWithCallback(h, camEventCb, &c), 0);
        QVERIFY(c.waitEvents(VORLICAM_EVENT_IMAGE, 7));
        std::vector<std::chrono::steady_clock::time_point> frames;
        {
            // The stream is still running and adds events, so the lists are read under the lock.
            // events and times are parallel: the same index gives an event and its arrival time.
            std::lock_guard<std::mutex> l(c.m);
            for (size_t i = 0; i < c.events.size(); ++i)
                if (c.events[i] == VORLICAM_EVENT_IMAGE)
                    frames.push_back(c.times[i]);
        }
        // Six periods of 200 ms; rendering jitter may shorten it a little.
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(frames[6] - frames[0]).count();
        // Seven frames span six gaps: 6 * 1000 / 5 = 1200 ms, less 150 ms of tolerance, so at
        // least 1050 ms. Only a lower limit is checked, because a slow machine may take longer.
        QVERIFY2(ms >= 6 * 1000 / 5 - 150, qPrintable(QString::number(ms)));
        close(h);
    }

    // Callbacks: always from a library thread, never after Close.
    void closeStopsCallbacks()
    {
        Collector c;
        HVorlicam h = start("kelcam-0", c, 2);
        QVERIFY(h);
        QVERIFY(c.waitEvents(VORLICAM_EVENT_IMAGE, 3));
        // Started right before the close, so a white balance answer is pending as well as the next
        // frame.
        AwbOnce(h, camAwbCb, &c);
        close(h);
        // Set after close has returned, so whatever the collector counts in afterClose really came
        // too late.
        c.closed = true;
        QTest::qWait(400);
        QCOMPARE(c.afterClose.load(), 0);
        std::lock_guard<std::mutex> l(c.m);
        for (auto t : c.threads)
            QVERIFY(t != std::this_thread::get_id());
    }

    // Closing from inside the handle's own callback: the call returns, and
    // nothing more is delivered for that handle.
    void closeFromCallback()
    {
        // Carries what the callback needs to close its own handle. The fields shared between the
        // stream thread and the test thread are atomic.
        struct Ctx {
            PFN_Vorlicam_Close close;
            HVorlicam h = nullptr;
            std::atomic<int> calls{0};
            std::atomic<int> after{0};
            std::atomic<bool> done{false};
        };
        // Allocated on the heap and freed only at the very end, so if a check returns early, a
        // late callback still finds valid memory.
        auto* ctx = new Ctx;
        ctx->close = Close;
        // Captures nothing, which lets it convert to the plain function pointer the library
        // expects.
        auto cb = [](unsigned, void* p) {
            auto* c = static_cast<Ctx*>(p);
            if (c->done) {
                ++c->after;
                return;
            }
            ++c->calls;
            // Set before closing, so a callback delivered during or after the close lands in the
            // branch above and is counted as late.
            c->done = true;
            c->close(c->h);
        };
        m_sim.injectEvent(VORLICAM_EVENT_EXPOSURE, 0, 0); // no stream yet: dropped
        // Uses the raw pointer and not open(), because the callback closes the handle itself; an
        // entry in m_open would make cleanup close it again.
        HVorlicam h = Open("kelcam-0");
        QVERIFY(h);
        // Must be stored before the stream starts, since the first callback may run at once and
        // reads it.
        ctx->h = h;
        put_eSize(h, 2);
        QCOMPARE(StartPullModeWithCallback(h, cb, ctx), 0);
        QTRY_VERIFY_WITH_TIMEOUT(ctx->done.load(), 5000);
        // Polled, because the release of the handle may finish only after the callback has
        // returned.
        QTRY_COMPARE_WITH_TIMEOUT(m_sim.openHandles(), 0u, 5000);
        QTest::qWait(200);
        QCOMPARE(ctx->calls.load(), 1);
        QCOMPARE(ctx->after.load(), 0);
        delete ctx;
    }

    // A tight open/close loop with frames and white balance in flight.
    void openCloseLoop()
    {
        // A very high rate makes it likely that a frame is being made or delivered at the moment
        // of closing.
        m_sim.setFrameRate(500);
        QCOMPARE(m_sim.plug("tiny", nullptr, "hd720"), 0);
        for (int i = 0; i < 150; ++i) {
            auto* c = new Collector;
            HVorlicam h = open("tiny");
            QVERIFY(h);
            put_eSize(h, 1);
            QCOMPARE(StartPullModeWithCallback(h, camEventCb, c), 0);
            // The two conditions mix the timings: of 150 rounds, 50 start a white balance and 75
            // wait for a frame, 25 of them doing both, while 50 close right after the start.
            if (i % 3 == 0)
                AwbOnce(h, camAwbCb, c);
            if (i % 2 == 0)
                c->waitEvents(VORLICAM_EVENT_IMAGE, 1, 2000);
            close(h);
            c->closed = true;
            // The collector dies right away: a late callback would touch freed memory.
            QCOMPARE(c->afterClose.load(), 0);
            delete c;
        }
    }

    // Unplugging an open camera: pulls and other calls fail, Open fails, Close works.
    void unplugOpenCamera()
    {
        Collector& hp = m_hp; // outlives the test: a late callback after a failure finds it
        hp.clear();
        HotPlug(camHotplugCb, &hp);
        Collector c;
        HVorlicam h = start("kelcam-0", c, 2);
        QVERIFY(h);
        QVERIFY(c.waitEvents(VORLICAM_EVENT_IMAGE, 1));
        QCOMPARE(m_sim.unplug("kelcam-0"), 0);
        // Hot-plug callbacks are recorded as event 0, so this waits for the first one.
        QVERIFY(hp.waitEvents(0, 1));
        std::vector<uint8_t> buf(static_cast<size_t>(frameStride(640)) * 360);
        int w = 0, hh = 0;
        // The earlier image event does not help: once the device is gone its last frame cannot be
        // pulled either.
        QVERIFY(PullImage(h, buf.data(), 24, &w, &hh) != 0);
        QVERIFY(put_ExpoTime(h, 1000) != 0);
        QVERIFY(!open("kelcam-0"));
        const int frames = c.countOf(VORLICAM_EVENT_IMAGE);
        QTest::qWait(150);
        // One event may already have been on its way when the count was read, so a single extra
        // one is allowed.
        QVERIFY(c.countOf(VORLICAM_EVENT_IMAGE) <= frames + 1);
        close(h);
        HotPlug(nullptr, nullptr);
    }

    // Hot-plug: each change calls back once from the library's thread; a null
    // callback unregisters.
    void hotplug()
    {
        Collector& hp = m_hp; // outlives the test: a late callback after a failure finds it
        hp.clear();
        HotPlug(camHotplugCb, &hp);
        QCOMPARE(m_sim.plug("hp1", nullptr, "hd720"), 0);
        // The counts are running totals, so each wait asks for one more than the last: 1 for
        // plugging, 2 for unplugging, 3 for the notification fired without any change.
        QVERIFY(hp.waitEvents(0, 1));
        QCOMPARE(m_sim.unplug("hp1"), 0);
        QVERIFY(hp.waitEvents(0, 2));
        m_sim.fireHotplug();
        QVERIFY(hp.waitEvents(0, 3));
        {
            std::lock_guard<std::mutex> l(hp.m);
            for (auto t : hp.threads)
                QVERIFY(t != std::this_thread::get_id());
        }
        // Unplugging twice is an error and must not notify; the final count of 3 covers that too.
        QVERIFY(m_sim.unplug("hp1") != 0);
        HotPlug(nullptr, nullptr);
        hp.closed = true;
        QCOMPARE(m_sim.plug("hp2", nullptr, "hd720"), 0);
        // Long enough for a callback from plugging hp2 to arrive, which must not happen after
        // unregistering.
        QTest::qWait(600);
        QCOMPARE(hp.afterClose.load(), 0);
        QCOMPARE(hp.countOf(0), 3);
    }

    // The journal lists the calls received, in order, with their results.
    // Changes made back to back are not merged: each gives its own callback.
    void backToBackChanges()
    {
        Collector& hp = m_hp; // outlives the test: a late callback after a failure finds it
        hp.clear();
        HotPlug(camHotplugCb, &hp);
        QCOMPARE(m_sim.plug("b1", nullptr, "hd720"), 0);
        QCOMPARE(m_sim.plug("b2", nullptr, "hd720"), 0);
        QCOMPARE(m_sim.unplug("b1"), 0);
        QVERIFY(hp.waitEvents(0, 3));
        // Allows for an unwanted fourth callback before the exact count is checked.
        QTest::qWait(400);
        HotPlug(nullptr, nullptr);
        QCOMPARE(hp.countOf(0), 3);
        // The library's own count must match what was delivered.
        QCOMPARE(m_sim.hotplugCount(), 3u);
    }

    // Compares the complete list, so an extra, missing or reordered entry fails. A failed Open is
    // written as h0, output parameters appear as "out", and Close has no result.
    void journal()
    {
        // Removes what was logged before this point, such as the calls made by init.
        m_sim.clearJournal();
        HVorlicam h = open("kelcam-0");
        QVERIFY(h);
        put_ExpoTime(h, 20000);
        put_HFlip(h, 1);
        unsigned t = 0;
        get_ExpoTime(h, &t);
        open("missing");
        close(h);
        const QStringList expected = {
            "Vorlicam_Open(\"kelcam-0\") -> h1",
            "Vorlicam_put_ExpoTime(h1,20000) -> 0",
            "Vorlicam_put_HFlip(h1,1) -> 0",
            "Vorlicam_get_ExpoTime(h1,out) -> 0",
            "Vorlicam_Open(\"missing\") -> h0",
            "Vorlicam_Close(h1)",
        };
        QCOMPARE(m_sim.journalLines(), expected);
    }

    // Events injected by a test reach the callback from the stream thread.
    void injectedEvent()
    {
        Collector c;
        HVorlicam h = start("kelcam-0", c, 2);
        QVERIFY(h);
        // Events injected without a running stream are dropped, so the first frame is awaited
        // before injecting.
        QVERIFY(c.waitEvents(VORLICAM_EVENT_IMAGE, 1));
        m_sim.injectEvent(VORLICAM_EVENT_TEMPTINT, 0, 0);
        // A number without a named constant here must pass through unchanged as well.
        m_sim.injectEvent(8, 0, 0);
        QVERIFY(c.waitEvents(VORLICAM_EVENT_TEMPTINT, 1));
        QVERIFY(c.waitEvents(8, 1));
        close(h);
    }
};

// Runs the tests with a QCoreApplication only, so no display is needed. The moc include that
// follows is required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TstKelcam)
#include "tst_kelcam.moc"
