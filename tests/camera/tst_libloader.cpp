/*
 * Checks which functions the library loader binds from folders of small test libraries, and how it
 * builds a function name from prefix and suffix. Each row calls initFrom on the one shared loader,
 * and the helpers then count or list the entry pointers that are not null. Because the loader
 * object lives on between rows, the zero counts also show that a new initFrom clears what an
 * earlier folder had bound.
 */
#include "zelibloader.h"

#include <QtTest>

#include <cstring>

namespace {
const QString kLoaderDir = QStringLiteral(ZE_TEST_BIN_DIR "/loader/");

int boundCam()
{
    ZeLibLoader& l = ZeLibLoader::instance();
    int n = 0;
#define ZE_COUNT_CAM(s) n += l.Vorlicam_##s != nullptr;
    ZE_KELCAM_ENTRIES(ZE_COUNT_CAM)
#undef ZE_COUNT_CAM
    return n;
}

int boundSam()
{
    ZeLibLoader& l = ZeLibLoader::instance();
    int n = 0;
#define ZE_COUNT(e) n += l.e != nullptr;
    ZE_KELSAM_ENTRIES(ZE_COUNT)
#undef ZE_COUNT
    return n;
}

QStringList boundMotrel()
{
    ZeLibLoader& l = ZeLibLoader::instance();
    QStringList names;
#define ZE_NAME(e) if (l.e) names << #e;
    ZE_MOTREL_ENTRIES(ZE_NAME)
#undef ZE_NAME
    return names;
}
}

class TestLibLoader : public QObject
{
    Q_OBJECT
private slots:
    void emptyFolderLeavesEverythingEmpty()
    {
        ZeLibLoader::instance().initFrom(kLoaderDir + "empty");
        QCOMPARE(boundCam(), 0);
        QCOMPARE(boundSam(), 0);
        QVERIFY(boundMotrel().isEmpty());
    }

    // The default folder gives 28 camera functions: 26 from the SUFFIXES list, EnumV2 and
    // put_HFlip. A library that names another prefix loses put_HFlip, which leaves 27. A mark of
    // -1 means that EnumV2 must stay unbound.
    void folders_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("cam");
        QTest::addColumn<int>("mark");     // what the bound EnumV2 answers
        QTest::addColumn<bool>("hflip");   // exported only under the default prefix
        QTest::addColumn<int>("sam");
        QTest::addColumn<QStringList>("motrel");

        QTest::newRow("default prefix, no DllPrefix")
            << "default" << 28 << 11 << true << 12 << QStringList();
        QTest::newRow("DllPrefix names another prefix")
            << "prefixed" << 27 << 22 << false << 0 << QStringList();
        QTest::newRow("DllPrefix answers null")
            << "nullprefix" << 28 << 33 << true << 0 << QStringList();
        QTest::newRow("prefix too long for the name buffer")
            << "longprefix" << 0 << -1 << false << 0 << QStringList();
        // The missing Encoder_Open must not keep the other functions from being bound.
        QTest::newRow("no camera library, video library without Encoder_Open")
            << "nocam" << 0 << -1 << false << 12
            << QStringList{"Motrel_Init", "Encoder_Push", "Encoder_Close"};
    }

    void folders()
    {
        QFETCH(QString, folder);
        QFETCH(int, cam);
        QFETCH(int, mark);
        QFETCH(bool, hflip);
        QFETCH(int, sam);
        QFETCH(QStringList, motrel);

        ZeLibLoader& l = ZeLibLoader::instance();
        l.initFrom(kLoaderDir + folder);
        QCOMPARE(boundCam(), cam);
        QCOMPARE(l.Vorlicam_put_HFlip != nullptr, hflip);
        if (mark >= 0) {
            QVERIFY(l.Vorlicam_EnumV2);
            VorlicamDeviceV2 arr[VORLICAM_MAX_DEVICES];
            // The answer tells which library the pointer came from; the array is not filled by it.
            QCOMPARE(int(l.Vorlicam_EnumV2(arr)), mark);
        } else {
            QVERIFY(!l.Vorlicam_EnumV2);
        }
        QCOMPARE(boundSam(), sam);
        QCOMPARE(boundMotrel(), motrel);
    }

    void nameBufferBounds()
    {
        const QByteArray prefix(100, 'p');
        const QByteArray fits(27, 's');   // 100 + 27 + NUL = 128
        const QByteArray tooLong(28, 's');
        const char* name = ZeLibLoader::getFuncName(prefix.constData(), fits.constData());
        QVERIFY(name);
        QCOMPARE(QByteArray(name), prefix + fits);
        // One byte more than fits must give null, not a shortened name that could match another
        // function.
        QVERIFY(!ZeLibLoader::getFuncName(prefix.constData(), tooLong.constData()));
        QCOMPARE(QByteArray(ZeLibLoader::getFuncName("Vorlicam", "_Open")), QByteArray("Vorlicam_Open"));
    }
};

QTEST_GUILESS_MAIN(TestLibLoader)
#include "tst_libloader.moc"
