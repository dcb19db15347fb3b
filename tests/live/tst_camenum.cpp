#include "zecamenum.h"

#include <QtTest>

// The hot-plug difference of the camera page on plain records: an id and a
// tag that tells which enumeration a record came from.

namespace {
struct Dev {
    char id[64];
    int tag;
    bool foreign;
};

Dev dev(const char* id, int tag, bool foreign = false)
{
    Dev d;
    std::memset(&d, 0, sizeof(d));
    qstrncpy(d.id, id, sizeof(d.id));
    d.tag = tag;
    d.foreign = foreign;
    return d;
}

// "a:1 b:2" for the list; "!" marks a foreign device.
QVector<Dev> parse(const QString& text, int tag)
{
    QVector<Dev> out;
    for (const QString& w : text.split(' ', Qt::SkipEmptyParts)) {
        const bool foreign = w.endsWith('!');
        out << dev(qPrintable(foreign ? w.chopped(1) : w), tag, foreign);
    }
    return out;
}

QString show(const ZeEnumDiff<Dev>& d)
{
    QStringList parts;
    for (int i = 0; i < d.count; ++i)
        parts << QString("%1:%2").arg(d.list[i].id).arg(d.list[i].tag);
    return parts.join(' ');
}
} // namespace

Q_DECLARE_METATYPE(QList<QByteArray>)

class TestCamEnum : public QObject
{
    Q_OBJECT
private slots:
    void difference_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("now");
        QTest::addColumn<int>("claimed"); // the count the SDK returns; 99: the list's size
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QStringList>("gone");

        QTest::newRow("first enumeration") << "" << "a b" << 99 << "a:2 b:2" << QStringList();
        QTest::newRow("unplug the first") << "a b" << "b" << 99 << "b:1" << QStringList{"a"};
        QTest::newRow("plug appends") << "a" << "c a" << 99 << "a:1 c:2" << QStringList();
        QTest::newRow("reorder keeps places and old records")
            << "a b c" << "c a b" << 99 << "a:1 b:1 c:1" << QStringList();
        QTest::newRow("swap one for another") << "a b" << "c b" << 99 << "b:1 c:2" << QStringList{"a"};
        QTest::newRow("everything gone") << "a b" << "" << 99 << "" << (QStringList{"a", "b"});
        QTest::newRow("foreign never listed") << "a" << "a f! g" << 99 << "a:1 g:2" << QStringList();
        QTest::newRow("negative count is none") << "a" << "a" << -5 << "" << QStringList{"a"};

        // The SDK claims more than its array holds: only 16 are read.
        QString sixteen, listed16;
        for (int i = 0; i < 16; ++i) {
            sixteen += QString(" d%1").arg(i);
            listed16 += QString(" d%1:2").arg(i);
        }
        QTest::newRow("count above 16") << "" << sixteen.trimmed() << 20 << listed16.trimmed()
                                        << QStringList();

        // An SDK that lists one id many times: each new entry matches once,
        // so the newcomers still fit and the list never passes 16.
        QString dupOld, dupNew = "x", dupListed = "x:1";
        for (int i = 0; i < 16; ++i)
            dupOld += " x";
        for (int i = 1; i < 16; ++i) {
            dupNew += QString(" n%1").arg(i);
            dupListed += QString(" n%1:2").arg(i);
        }
        QTest::newRow("duplicate ids match once") << dupOld.trimmed() << dupNew << 99 << dupListed
                                                  << QStringList();
        QTest::newRow("duplicates on both sides") << "x x y" << "x y x" << 99 << "x:1 x:1 y:1"
                                                  << QStringList();
    }

    void difference()
    {
        QFETCH(QString, before);
        QFETCH(QString, now);
        QFETCH(int, claimed);
        QFETCH(QString, listed);
        QFETCH(QStringList, gone);

        QVector<Dev> oldList = parse(before, 1);
        QVector<Dev> newList = parse(now, 2);
        // The SDK fills an array of 16 whatever it claims.
        oldList.resize(ZE_MAX_DEVICES);
        const int nNew = newList.size();
        newList.resize(ZE_MAX_DEVICES);
        const int oldCount = parse(before, 1).size();

        const auto d = zeEnumDiff(oldList.constData(), oldCount, newList.constData(),
                                  claimed == 99 ? nNew : claimed,
                                  [](const Dev& x) { return !x.foreign; });
        QVERIFY(d.count >= 0 && d.count <= ZE_MAX_DEVICES);
        QCOMPARE(show(d), listed);
        QStringList goneIds;
        for (const QByteArray& g : d.gone)
            goneIds << QString::fromLatin1(g);
        QCOMPARE(goneIds, gone);
    }

    // Ids are compared over all 64 bytes, not only up to the first zero.
    void idsCompareInFull()
    {
        Dev a = dev("cam", 1);
        Dev b = dev("cam", 2);
        b.id[40] = 'z';
        const auto d = zeEnumDiff(&a, 1, &b, 1, [](const Dev&) { return true; });
        QCOMPARE(d.count, 1);
        QCOMPARE(d.list[0].tag, 2);
        QCOMPARE(d.gone.size(), 1);
    }
};

QTEST_MAIN(TestCamEnum)
#include "tst_camenum.moc"
