// Plugging for people: the device-list files named by KELCAM_SIM and
// KELSAM_SIM, edited by scripts/camera-sim, drive both libraries.
#include "simtest.h"

#include <QProcess>
#include <QTemporaryDir>

#include <cstdlib>

// The slots run in declaration order and share the device files, so each one starts from the list
// the previous one left. startupList expects only "start", scriptPlugUnplug swaps it for "cam2",
// and scriptKelsamPair still looks for "cam2" in the script's output. Moving a slot or running one
// alone can break these expectations.
class TstListfile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_camFile, m_samFile;
    // Both libraries are loaded at run time instead of being linked, which lets initTestCase write
    // the camera file and set the environment first.
    QLibrary m_cam{QStringLiteral(ZE_OUT_DIR "/libkelcam")};
    QLibrary m_sam{QStringLiteral(ZE_OUT_DIR "/libkelsam")};
    PFN_Vorlicam_EnumV2 camEnum = nullptr;
    PFN_Vorlicam_HotPlug camHotplug = nullptr;
    PFN_Vorlicam_Open camOpen = nullptr;
    PFN_Vorlicam_Close camClose = nullptr;
    PFN_Vorlicam_PullImage camPull = nullptr;
    PFN_Vorlicam_StartPullModeWithCallback camStart = nullptr;
    PFN_Vorlisam_Enum samEnum = nullptr;
    PFN_Vorlisam_Hotplug samHotplug = nullptr;
    SimControl m_camSim, m_samSim;
    // The libraries get raw pointers to these as callback context, so they must outlive the
    // registration made in initTestCase.
    Collector m_camHp, m_samHp;

    // Runs the script; returns its exit code.
    int sim(const QStringList& args, QString* out = nullptr)
    {
        // The script gets the same two paths the libraries were given, so its edits land in the
        // temporary directory.
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KELCAM_SIM", m_camFile);
        env.insert("KELSAM_SIM", m_samFile);
        p.setProcessEnvironment(env);
        p.start("bash", QStringList{QStringLiteral(ZE_SOURCE_DIR "/scripts/camera-sim")} + args);
        // False means that the script did not start or ran longer than 10 s. In the second case
        // the destructor of p kills it.
        if (!p.waitForFinished(10000))
            return -1;
        if (out)
            *out = QString::fromUtf8(p.readAllStandardOutput());
        return p.exitCode();
    }

    QStringList camIds()
    {
        // Each entry becomes "id=name" in enumeration order, so a single comparison checks ids,
        // names, order and count.
        VorlicamDeviceV2 arr[VORLICAM_MAX_DEVICES];
        const unsigned n = camEnum(arr);
        QStringList ids;
        for (unsigned i = 0; i < n; ++i)
            ids << QString::fromLatin1(arr[i].id) + "=" + QString::fromUtf8(arr[i].displayName);
        return ids;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_camFile = m_dir.filePath("kelcam.devices");
        m_samFile = m_dir.filePath("kelsam.devices");
        // One camera listed before the library starts; the kelsam file does not exist yet.
        QFile f(m_camFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Only the second line is a device. The comment, the blank line and the line without
        // separators must be skipped, which startupList proves by expecting exactly one camera.
        f.write("# first camera\nstart|hd720|Start Scope\n\nbad line without profile\n");
        f.close();
        // The libraries share this process's environment, so the variables have to be in place
        // before load().
        qputenv("KELCAM_SIM", m_camFile.toLocal8Bit());
        qputenv("KELSAM_SIM", m_samFile.toLocal8Bit());
        QVERIFY2(m_cam.load(), qPrintable(m_cam.errorString()));
        QVERIFY2(m_sam.load(), qPrintable(m_sam.errorString()));
        QVERIFY(m_camSim.bind(m_cam, "KelcamSim"));
        QVERIFY(m_samSim.bind(m_sam, "KelsamSim"));
        camEnum = reinterpret_cast<PFN_Vorlicam_EnumV2>(m_cam.resolve("Vorlicam_EnumV2"));
        camHotplug = reinterpret_cast<PFN_Vorlicam_HotPlug>(m_cam.resolve("Vorlicam_HotPlug"));
        camOpen = reinterpret_cast<PFN_Vorlicam_Open>(m_cam.resolve("Vorlicam_Open"));
        camClose = reinterpret_cast<PFN_Vorlicam_Close>(m_cam.resolve("Vorlicam_Close"));
        camPull = reinterpret_cast<PFN_Vorlicam_PullImage>(m_cam.resolve("Vorlicam_PullImage"));
        camStart = reinterpret_cast<PFN_Vorlicam_StartPullModeWithCallback>(m_cam.resolve("Vorlicam_StartPullModeWithCallback"));
        samEnum = reinterpret_cast<PFN_Vorlisam_Enum>(m_sam.resolve("Vorlisam_Enum"));
        samHotplug = reinterpret_cast<PFN_Vorlisam_Hotplug>(m_sam.resolve("Vorlisam_Hotplug"));
        // A missing export stops the run here instead of crashing a later slot through a null
        // pointer.
        QVERIFY(camEnum && camHotplug && camOpen && camClose && camPull && camStart && samEnum && samHotplug);
        camHotplug(camHotplugCb, &m_camHp);
        samHotplug(samHotplugCb, &m_samHp);
    }

    void cleanupTestCase()
    {
        // Takes the collectors out of the registration while they still exist as members.
        camHotplug(nullptr, nullptr);
        samHotplug(nullptr, nullptr);
    }

    // The file replaces the default device; a missing file means none.
    void startupList()
    {
        QCOMPARE(camIds(), QStringList{"start=Start Scope"});
        VorlisamDevice arr[VORLISAM_MAX_DEVICES];
        QCOMPARE(samEnum(arr), 0u);
    }

    void scriptPlugUnplug()
    {
        // Counted before the script runs, because the event may arrive before sim() returns.
        // Waiting for before + 1 and then before + 2 ignores events from earlier slots.
        const int before = m_camHp.countOf(0);
        QCOMPARE(sim({"plug", "kelcam", "cam2", "mono", "Mono Scope"}), 0);
        // The library notices a file edit on its own time, so the list is compared only after the
        // event.
        QVERIFY(m_camHp.waitEvents(0, before + 1));
        QCOMPARE(camIds(), (QStringList{"start=Start Scope", "cam2=Mono Scope"}));
        QVERIFY(sim({"plug", "kelcam", "cam2", "mono"}) != 0); // already there
        QCOMPARE(sim({"unplug", "kelcam", "start"}), 0);
        QVERIFY(m_camHp.waitEvents(0, before + 2));
        QCOMPARE(camIds(), QStringList{"cam2=Mono Scope"});
        // Unplugging an id that is no longer listed has to fail, just like plugging one twice.
        QVERIFY(sim({"unplug", "kelcam", "start"}) != 0);
        // A callback may still append to threads while the loop reads it. No recorded id may be
        // the test's own, as events must come from another thread.
        std::lock_guard<std::mutex> l(m_camHp.m);
        for (auto t : m_camHp.threads)
            QVERIFY(t != std::this_thread::get_id());
    }

    void scriptKelsamPair()
    {
        const int before = m_samHp.countOf(0);
        // The last argument is a hexadecimal vendor:product pair, read back below as 0x3a9c and
        // 0x1208.
        QCOMPARE(sim({"plug", "kelsam", "s1", "bare", "Lab Device", "3a9c:1208"}), 0);
        QVERIFY(m_samHp.waitEvents(0, before + 1));
        VorlisamDevice arr[VORLISAM_MAX_DEVICES];
        QCOMPARE(samEnum(arr), 1u);
        QCOMPARE(QByteArray(arr[0].id), QByteArray("s1"));
        QCOMPARE(QByteArray(arr[0].name), QByteArray("Lab Device"));
        QCOMPARE(arr[0].vendorId, (unsigned short)0x3a9c);
        QCOMPARE(arr[0].productId, (unsigned short)0x1208);
        QString out;
        QCOMPARE(sim({"list"}, &out), 0);
        QVERIFY(out.contains("kelsam\ts1\tbare\tLab Device\t3a9c:1208"));
        QVERIFY(out.contains("kelcam\tcam2\tmono\tMono Scope"));
        // Clearing kelsam produces one more event and leaves samEnum with nothing to report.
        QCOMPARE(sim({"clear", "kelsam"}), 0);
        QVERIFY(m_samHp.waitEvents(0, before + 2));
        QCOMPARE(samEnum(arr), 0u);
    }

    // Removing an open camera from the file unplugs it: its pulls fail.
    void unplugOpenByFile()
    {
        // No name is given, so the camera must appear under the hd720 default, "LumiScope Mini".
        QCOMPARE(sim({"plug", "kelcam", "live", "hd720"}), 0);
        QTRY_VERIFY_WITH_TIMEOUT(camIds().contains("live=LumiScope Mini"), 5000);
        HVorlicam h = camOpen("live");
        QVERIFY(h);
        Collector c;
        QCOMPARE(camStart(h, camEventCb, &c), 0);
        // The first pull waits for an image event, so that there is a frame to fetch.
        QVERIFY(c.waitEvents(VORLICAM_EVENT_IMAGE, 1));
        std::vector<uint8_t> buf(static_cast<size_t>(frameStride(1280)) * 720);
        int w = 0, hh = 0;
        QCOMPARE(camPull(h, buf.data(), 24, &w, &hh), 0);
        const int before = m_camHp.countOf(0);
        QCOMPARE(sim({"unplug", "kelcam", "live"}), 0);
        QVERIFY(m_camHp.waitEvents(0, before + 1));
        // The handle outlives the device: pulls return an error, opening the id again gives null,
        // and camClose is still needed to bring the open handle count back to 0.
        QVERIFY(camPull(h, buf.data(), 24, &w, &hh) != 0);
        QVERIFY(!camOpen("live"));
        camClose(h);
        QCOMPARE(m_camSim.openHandles(), 0u);
    }
};

QTEST_GUILESS_MAIN(TstListfile)
#include "tst_listfile.moc"
