/*
 * Runs the generator as a separate process on scene files and judges it by exit code, error text
 * and the files it leaves. The cases start from compoundScene(), a sound scene, and the broken
 * ones change one thing in it. run() writes the scene into the shared temporary directory, starts
 * the tool and hands back its error output. The sound picture is read back through ZeMakerNote and
 * ZeScopeDiagram; a broken scene must end with code 1, a fitting message and no picture.
 */
#include "zemakernote.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The picture generator refuses scenes whose diagram would mislead the
// lesson page, and writes a readable diagram for a sound one.
namespace {
const QString kTool = ZE_TEST_BIN_DIR "/../../tools/ze_lessongen";

QJsonArray pt(double x, double y) { return {x, y}; }
QJsonObject ctl(double x, double y) { return {{"c", pt(x, y)}}; }

// Part i is a 100 x 100 square in a row; its probe is the centre.
QJsonObject squarePart(int id, int slot)
{
    // The slot sets the position, not the id: slot 0 spans x 50 to 150, slot 9 spans 1400 to 1500,
    // and neighbours stay 50 apart, so no probe lies in another square.
    const double x = 50 + slot * 150, y = 200;
    return {{"part", id}, {"name", QString("part %1").arg(id)},
            {"anchor", pt(x + 50, y)}, {"probe", pt(x + 50, y + 50)},
            {"fill", "#2f99bd"}, {"stroke", "#176580"}, {"width", 4},
            {"outline", QJsonArray{QJsonObject{{"rect", QJsonArray{x, y, 100, 100}}, {"r", 20}}}}};
}

// The ids skip 1 and 6, so an index in the list is not an id: index 3 holds part 4 and index 9
// holds part 11.
QJsonObject compoundScene()
{
    QJsonArray items;
    const QList<int> ids = {0, 2, 3, 4, 5, 7, 8, 9, 10, 11};
    for (int i = 0; i < ids.size(); ++i)
        items.append(squarePart(ids[i], i));
    return {{"size", QJsonArray{2000, 2532}}, {"kind", 0}, {"items", items}};
}

// toArray() gives a copy, so edits made through the returned reference reach the scene only once
// the caller assigns the store back to "items". A later call with the same store replaces its
// contents.
QJsonArray& itemsOf(QJsonObject& scene, QJsonArray& store)
{
    store = scene["items"].toArray();
    return store;
}
} // namespace

class TestLessonGen : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

    // Returns the tool's exit code, or -1 if it doesn't start or finish within 60 seconds; err is
    // then left as it was.
    int run(const QJsonObject& scene, QString* err, const QString& out)
    {
        const QString src = m_dir.filePath("scene.json");
        QFile f(src);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(QJsonDocument(scene).toJson());
        f.close();
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // In an AddressSanitizer build a leak report at exit would change the exit code that the
        // cases compare.
        env.insert("ASAN_OPTIONS", "detect_leaks=0");
        p.setProcessEnvironment(env);
        p.start(kTool, {src, out});
        if (!p.waitForFinished(60000))
            return -1;
        *err = QString::fromLocal8Bit(p.readAllStandardError());
        return p.exitCode();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QFileInfo(kTool).isExecutable());
        QVERIFY(m_dir.isValid());
    }

    void soundScene()
    {
        QString err;
        const QString out = m_dir.filePath("ok.png");
        QCOMPARE(run(compoundScene(), &err, out), 0);
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray value;
        QCOMPARE(ZeMakerNote::readValue(f.readAll(), &value), ZeMakerNote::ReadOk);
        QVERIFY(ZeMakerNote::digestMatches(value));
        ZeDiagram d;
        QVERIFY(ZeScopeDiagram::decodePayload(ZeMakerNote::payloadOf(value), &d));
        QCOMPARE(d.kind, 0);
        QCOMPARE(d.parts.size(), 10);
        // The rounded square is stored as runs of two control points.
        const QList<tagSPOINT>& pts = d.parts[0].points;
        int controls = 0;
        for (const tagSPOINT& p : pts)
            controls += p.flag != 0;
        // Four rounded corners with two control points each make 4 x 2 = 8; the straight sides add
        // none.
        QCOMPARE(controls, 8);
        QVERIFY(QFile::exists(m_dir.filePath("ok.probes.json")));
    }

    void brokenScene_data()
    {
        QTest::addColumn<QJsonObject>("scene");
        QTest::addColumn<QString>("message");
        QJsonArray items;

        QJsonObject missing = compoundScene();
        itemsOf(missing, items).removeAt(3);
        missing["items"] = items;
        QTest::newRow("part missing") << missing << "needs parts";

        QJsonObject extra = compoundScene();
        // Id 1 is not among the ids of kind 0. Slot 11 starts at x 1700, clear of the other
        // squares and inside the 2000 wide picture, so the id is what is wrong.
        itemsOf(extra, items).append(squarePart(1, 11));
        extra["items"] = items;
        QTest::newRow("part the kind lacks") << extra << "needs parts";

        QJsonObject twice = compoundScene();
        itemsOf(twice, items).append(squarePart(0, 11));
        twice["items"] = items;
        QTest::newRow("id twice") << twice << "used twice";

        QJsonObject size = compoundScene();
        size["size"] = QJsonArray{1800, 1800};
        QTest::newRow("wrong size") << size << "needs 2000 x 2532";

        QJsonObject kind = compoundScene();
        kind["kind"] = 2;
        QTest::newRow("unknown kind") << kind << "neither 0 nor 1";

        // Gives part 0 a single sub-path of the listed points and keeps its probe at (100, 250).
        auto withOutline = [&](const QJsonArray& points) {
            QJsonObject s = compoundScene();
            QJsonObject p = itemsOf(s, items)[0].toObject();
            p["outline"] = QJsonArray{points};
            items[0] = p;
            s["items"] = items;
            return s;
        };
        QTest::newRow("one control point")
            << withOutline({pt(50, 200), pt(150, 200), ctl(160, 250), pt(150, 300), pt(50, 300), pt(50, 200)})
            << "a run of 1";
        QTest::newRow("three control points")
            << withOutline({pt(50, 200), pt(150, 200), ctl(160, 220), ctl(160, 250), ctl(160, 280), pt(150, 300),
                            pt(50, 300), pt(50, 200)})
            << "a run of 3";
        QTest::newRow("starts on a control point")
            << withOutline({ctl(50, 200), pt(150, 200), pt(150, 300), pt(50, 300), pt(50, 200)}) << "starts on a control";
        QTest::newRow("ends on control points")
            << withOutline({pt(50, 200), pt(150, 200), pt(150, 300), pt(50, 300), ctl(40, 250), ctl(45, 210)})
            << "ends on control";
        QTest::newRow("point outside the picture")
            << withOutline({pt(50, 200), pt(2150, 200), pt(150, 300), pt(50, 200)}) << "outside the picture";

        QJsonObject probeOut = compoundScene();
        QJsonObject p0 = itemsOf(probeOut, items)[0].toObject();
        // Part 0 covers x 50 to 150 and y 200 to 300, so no part lies under (10, 10) and the
        // lookup yields -1.
        p0["probe"] = pt(10, 10);
        items[0] = p0;
        probeOut["items"] = items;
        QTest::newRow("probe outside its part") << probeOut << "selects -1";

        // Diagram part 11 overlapping part 0 around its probe: the lower id would win.
        QJsonObject hidden = compoundScene();
        // Index 9 is part 11. Its new rectangle spans x 0 to 300 and y 150 to 350, and its probe
        // (100, 250) is also the centre of part 0.
        QJsonObject p11 = itemsOf(hidden, items)[9].toObject();
        p11["outline"] = QJsonArray{QJsonObject{{"rect", QJsonArray{0, 150, 300, 200}}}};
        p11["probe"] = pt(100, 250);
        items[9] = p11;
        hidden["items"] = items;
        QTest::newRow("probe inside a lower id") << hidden << "part 11: probe";
    }

    void brokenScene()
    {
        QFETCH(QJsonObject, scene);
        QFETCH(QString, message);
        QString err;
        const QString out = m_dir.filePath("bad.png");
        // The rows share this path, so a leftover picture would spoil the check that none was
        // written.
        QFile::remove(out);
        QCOMPARE(run(scene, &err, out), 1);
        QVERIFY2(err.contains(message), qPrintable(err));
        QVERIFY(!QFile::exists(out));
    }
};

QTEST_GUILESS_MAIN(TestLessonGen)
#include "tst_lessongen.moc"
