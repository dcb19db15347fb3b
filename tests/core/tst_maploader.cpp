/*
 * Tests ZeMapLoader with small XML files written to a temporary folder: the code chosen for a
 * locale, which of two repeats wins, how English fills gaps, which elements count, and how broken
 * or deeply nested files are refused. All tests share the one loader instance, so init() has to
 * empty it each time. The nesting test also captures Qt's messages, to check that a refusal is
 * logged once and names the file.
 */
#include "zemaploader.h"

#include <QtTest>

namespace {
void writeFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// Global because a Qt message handler is a plain function without a context argument.
QStringList g_log;
void captureLog(QtMsgType, const QMessageLogContext&, const QString& msg) { g_log << msg; }

// A string file whose "str" elements sit at the given level: the root, then
// wrappers, then "string". Valid entries come first, so a refused file shows
// that nothing of it was kept.
QByteArray nested(int strLevel)
{
    // The root counts as level 1. nested(3) gives w, string, str, with one wrapper, and nested(8)
    // needs six. Each closing tag is put in front, although with equal names the order makes no
    // difference.
    QByteArray open, close;
    for (int i = 0; i < strLevel - 2; ++i) {
        open += "<w>";
        close.prepend("</w>");
    }
    return "<?xml version=\"1.0\"?>\n" + open
         + "<string><str id=\"id_ok\" val=\"Gut\"/></string>" + close + "\n";
}

QByteArray table(const QByteArray& body)
{
    return "<?xml version=\"1.0\"?>\n<root><string>" + body + "</string></root>\n";
}
}

class TestMapLoader : public QObject
{
    Q_OBJECT
private:
    ZeMapLoader& m = ZeMapLoader::instance();
    QTemporaryDir dir;

private slots:
    // QtTest calls this before every test function and every data row, so no row sees entries left
    // by another.
    void init() { m.clear(); }

    // The codes are the names of the string files, not always the usual language codes: Dutch is
    // "du". Chinese and Portuguese also depend on the country, so zh_HK gives "hant" and pt_BR
    // gives "ptbr".
    void languageCodes_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("code");
        QTest::newRow("Catalan") << "ca_ES" << "ca";
        QTest::newRow("Taiwan") << "zh_TW" << "hant";
        QTest::newRow("Hong Kong") << "zh_HK" << "hant";
        QTest::newRow("Macau") << "zh_MO" << "hant";
        QTest::newRow("mainland") << "zh_CN" << "hans";
        QTest::newRow("Singapore") << "zh_SG" << "hans";
        QTest::newRow("Dutch") << "nl_NL" << "du";
        QTest::newRow("Belgian Dutch") << "nl_BE" << "du";
        QTest::newRow("French") << "fr_FR" << "fr";
        QTest::newRow("German") << "de_AT" << "de";
        QTest::newRow("Indonesian") << "id_ID" << "id";
        QTest::newRow("Italian") << "it_IT" << "it";
        QTest::newRow("Japanese") << "ja_JP" << "ja";
        QTest::newRow("Korean") << "ko_KR" << "ko";
        QTest::newRow("Polish") << "pl_PL" << "pl";
        QTest::newRow("Brazil") << "pt_BR" << "ptbr";
        QTest::newRow("Portugal") << "pt_PT" << "pt";
        QTest::newRow("Russian") << "ru_RU" << "ru";
        QTest::newRow("Spanish") << "es_MX" << "es";
        QTest::newRow("Thai") << "th_TH" << "th";
        QTest::newRow("Turkish") << "tr_TR" << "tr";
        QTest::newRow("Ukrainian") << "uk_UA" << "uk";
        QTest::newRow("English") << "en_US" << "en";
        QTest::newRow("not in the table") << "sv_SE" << "en";
    }

    void languageCodes()
    {
        QFETCH(QString, locale);
        QFETCH(QString, code);
        QCOMPARE(ZeMapLoader::languageCode(QLocale(locale)), code);
    }

    // The second argument decides who wins: false lets a later entry overwrite, true only fills
    // keys not there yet. The same holds within one file, as the two id_a entries show.
    void overwriteAndOnlyMissing()
    {
        const QString path = dir.filePath("dup.xml");
        writeFile(path, table("<str id=\"id_a\" val=\"first\"/><str id=\"id_a\" val=\"second\"/>"));
        m.loadXML(path, false);
        QCOMPARE(m.value("id_a"), QString("second"));
        // Without this, "second" would still be in the table and the next load, which only fills
        // gaps, would keep it.
        m.clear();
        m.loadXML(path, true);
        QCOMPARE(m.value("id_a"), QString("first"));
    }

    void languageThenEnglish()
    {
        const QString app = dir.filePath("app1");
        writeFile(app + "/i18n/de.xml", table("<str id=\"id_ok\" val=\"Gut\"/><str id=\"id_empty\" val=\"\"/>"));
        writeFile(app + "/i18n/en.xml", table("<str id=\"id_ok\" val=\"OK\"/><str id=\"id_empty\" val=\"Empty\"/>"
                                              "<str id=\"id_cancel\" val=\"Cancel\"/>"));
        // The language file is read first and English then adds only the missing keys. Here id_ok
        // stays "Gut" and id_cancel comes from English.
        m.initFrom(app, "de");
        QCOMPARE(m.value("id_ok"), QString("Gut"));
        QCOMPARE(m.value("id_cancel"), QString("Cancel"));
        // Present with an empty text: English does not fill it.
        QCOMPARE(m.value("id_empty"), QString());
        // Three keys, id_ok, id_empty and id_cancel: those found in both files count once.
        QCOMPARE(m.size(), 3);

        m.clear();
        m.initFrom(app, "fr"); // no fr.xml: English throughout
        QCOMPARE(m.value("id_ok"), QString("OK"));
        QCOMPARE(m.size(), 3);
    }

    // There is no i18n folder here, so the table directly in the program's folder has to be found.
    void filesNextToTheProgramWithoutI18nFolder()
    {
        const QString app = dir.filePath("app2");
        writeFile(app + "/en.xml", table("<str id=\"id_ok\" val=\"OK here\"/>"));
        m.initFrom(app, "en");
        QCOMPARE(m.value("id_ok"), QString("OK here"));
    }

    void structure()
    {
        // Only "str" elements directly below the first "string" count, and the name is
        // case-sensitive. Text and comments between them do no harm.
        const QString path = dir.filePath("structure.xml");
        writeFile(path,
                  "<root>"
                  "<str id=\"id_outside\" val=\"x\"/>"
                  "<group><string>"
                  "  <!-- comment --> text"
                  "  <str id=\"id_top\" val=\"top\"><str id=\"id_nested\" val=\"n\"/></str>"
                  "  <other><str id=\"id_deeper\" val=\"d\"/></other>"
                  "  <STR id=\"id_case\" val=\"c\"/>"
                  "  <str val=\"no id\"/>"
                  "  <str id=\"id_noval\"/>"
                  "</string></group>"
                  "<string><str id=\"id_second\" val=\"s\"/></string>"
                  "</root>");
        m.loadXML(path, false);
        QCOMPARE(m.value("id_top"), QString("top"));
        // An entry without an id is stored under the empty key and not dropped.
        QCOMPARE(m.value(""), QString("no id"));
        QCOMPARE(m.value("id_noval"), QString());
        // The count shows that id_noval was stored: its text is as empty as that of a key that
        // does not exist.
        QCOMPARE(m.size(), 3);
        for (const char* k : {"id_outside", "id_nested", "id_deeper", "id_case", "id_second"})
            QVERIFY2(m.value(k).isNull(), k);
    }

    void brokenFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("malformed") << QByteArray("<root><string><str id=\"id_a\" val=\"a\"></root>");
        QTest::newRow("no string element") << QByteArray("<root><str id=\"id_a\" val=\"a\"/></root>");
        QTest::newRow("empty") << QByteArray();
    }

    // Neither a damaged nor a missing file may leave any entry behind or stop the program.
    void brokenFiles()
    {
        QFETCH(QByteArray, content);
        const QString path = dir.filePath("broken.xml");
        writeFile(path, content);
        m.loadXML(path, false);
        QCOMPARE(m.size(), 0);
        m.loadXML(dir.filePath("missing.xml"), false);
        QCOMPARE(m.size(), 0);
    }

    // A damaged file nested too deep must neither crash start-up nor count:
    // it is refused with a line naming it, and English fills in.
    void nestingDepth_data()
    {
        // The limit lies between the second and third row: entries at level 8 are read, at level 9
        // the whole file is refused.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("read");
        QTest::newRow("plain") << nested(3) << true;
        QTest::newRow("entries at the deepest level read") << nested(8) << true;
        QTest::newRow("one level deeper") << nested(9) << false;
        // The valid entry stands at a harmless depth before the deep part, so it must be given up
        // although it could already have been read.
        QByteArray deep = table("<str id=\"id_ok\" val=\"Gut\"/>");
        deep.replace("</root>", QByteArray("<d>").repeated(25000) + QByteArray("</d>").repeated(25000) + "</root>");
        QTest::newRow("25,000 levels after the entries") << deep << false;
        QTest::newRow("25,000 levels, never closed") << QByteArray("<a>").repeated(25000) << false;
    }

    void nestingDepth()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, read);
        // The temporary folder serves all tests, so each row gets a folder of its own, named after
        // its tag.
        const QString app = dir.filePath(QString("deep_%1").arg(QTest::currentDataTag()));
        writeFile(app + "/i18n/de.xml", content);
        writeFile(app + "/i18n/en.xml", table("<str id=\"id_ok\" val=\"OK\"/><str id=\"id_cancel\" val=\"Cancel\"/>"));
        g_log.clear();
        // The capture covers only initFrom. The former handler is back before the checks, so other
        // messages cannot end up in the log.
        const QtMessageHandler old = qInstallMessageHandler(captureLog);
        m.initFrom(app, "de");
        qInstallMessageHandler(old);
        // A refused file must not leave "Gut" behind, so the English "OK" shows up. The size is 2
        // either way, as de.xml has no key that English lacks.
        QCOMPARE(m.value("id_ok"), QString(read ? "Gut" : "OK"));
        QCOMPARE(m.value("id_cancel"), QString("Cancel"));
        QCOMPARE(m.size(), 2);
        if (read) {
            QVERIFY(g_log.isEmpty());
        } else {
            // One message per refused file, even for the row that is never closed and so is
            // malformed as well.
            QCOMPARE(g_log.size(), 1);
            QVERIFY2(g_log.first().contains(app + "/i18n/de.xml"), qPrintable(g_log.first()));
        }
    }

    void missingKey()
    {
        const QString path = dir.filePath("one.xml");
        writeFile(path, table("<str id=\"id_a\" val=\"a\"/>"));
        m.loadXML(path, false);
        // Looking up an unknown key must not add it to the table, which is why the size is checked
        // again afterwards.
        const QString& missing = m.value("id_nope");
        QVERIFY(missing.isEmpty());
        QCOMPARE(m.size(), 1);
        // The shared empty text is handed out read-only.
        static_assert(std::is_const<std::remove_reference_t<decltype(m.value("x"))>>::value,
                      "value() must not hand out a writable reference");
    }
};

// The loader needs no window, so a core application is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestMapLoader)
#include "tst_maploader.moc"
