/*
 * Checks the XML string tables under i18n against the English one, and English against the keys
 * quoted in the sources under app. A plain DOM reader turns each file into an ordered list of
 * entries, and problemsOf compares such a list with English and with what ZeMapLoader makes of the
 * same file. It returns one line per problem, prefixed with the name of the check. The real
 * language files must give no problem, while small damaged fixtures sent through the same function
 * must give exactly one of the expected kind. ZeMapLoader is a shared singleton, so problemsOf
 * empties it before and after use.
 */
#include "zemaploader.h"

#include <QDirIterator>
#include <QDomDocument>
#include <QFile>
#include <QLocale>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Kept in lists, not in a map, so that a repeated id survives reading and duplicateIds can still
// find it.
struct Entry
{
    QString id;
    QString val;
};

// Reads a string file the way the format is defined (the first "string"
// element, its direct "str" children), keeping order and repeats.
bool readEntries(const QString& path, QList<Entry>* out, QString* error)
{
    // Entries are appended to what the list already holds, and only after the whole file has
    // parsed, so a failed read leaves the list untouched and puts the reason in the error text.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = path + " cannot be opened";
        return false;
    }
    QDomDocument doc;
    QString msg;
    int line = 0;
    int column = 0;
    if (!doc.setContent(&f, false, &msg, &line, &column)) {
        *error = QString("%1:%2:%3: %4").arg(path).arg(line).arg(column).arg(msg);
        return false;
    }
    // With no match, item(0) is a null node and its element is null too, so the check below
    // catches that case.
    const QDomElement string = doc.elementsByTagName("string").item(0).toElement();
    if (string.isNull()) {
        *error = path + " has no \"string\" element";
        return false;
    }
    // Only direct children are visited. Comments and text turn into null elements and are skipped,
    // and a "str" inside another element is not seen. A missing attribute reads as an empty text.
    for (QDomNode n = string.firstChild(); !n.isNull(); n = n.nextSibling()) {
        const QDomElement e = n.toElement();
        if (!e.isNull() && e.tagName() == QLatin1String("str"))
            out->append({e.attribute("id"), e.attribute("val")});
    }
    return true;
}

// A file that cannot be read gives an empty set, because the error text is dropped here. Callers
// have to test for an empty or very small set themselves.
QSet<QString> keysOf(const QString& path)
{
    QList<Entry> entries;
    QString error;
    readEntries(path, &entries, &error);
    QSet<QString> keys;
    for (const Entry& e : entries)
        keys.insert(e.id);
    return keys;
}

// An id that occurs n times is listed n - 1 times: a, b, a, a gives a, a.
QStringList duplicateIds(const QList<Entry>& entries)
{
    QSet<QString> seen;
    QStringList dups;
    for (const Entry& e : entries) {
        if (seen.contains(e.id))
            dups << e.id;
        seen.insert(e.id);
    }
    return dups;
}

// "%1", "%2" ... of a text, sorted, so that moving one is fine and losing,
// adding or breaking one is not.
QStringList placeholders(const QString& text)
{
    // "Picture %1 of %2" and "Bild %2: Nummer %1" both give %1, %2 after sorting. Repeats are
    // kept, so using %1 twice differs from using it once, and "% 1" does not match at all.
    static const QRegularExpression re("%[0-9]+");
    QStringList found;
    for (auto m = re.globalMatch(text); m.hasNext();)
        found << m.next().captured(0);
    found.sort();
    return found;
}

// Tags of a rich text in order, with their attributes (the colours and the
// link), blanks collapsed.
QStringList tags(const QString& text)
{
    // The list is not sorted, unlike the placeholders: swapped tags count as a difference.
    static const QRegularExpression re("<[^<>]*>");
    QStringList found;
    for (auto m = re.globalMatch(text); m.hasNext();)
        found << m.next().captured(0).simplified();
    return found;
}

// Takes out every complete tag and looks for a bracket left over. In "Hilfe</a</span>" the pattern
// cannot run across the second "<", so only "</span>" is removed and "</a" gives the damage away.
bool hasStrayBracket(const QString& text)
{
    static const QRegularExpression re("<[^<>]*>");
    QString rest = text;
    rest.remove(re);
    return rest.contains('<') || rest.contains('>');
}

// Keys whose text is part of the product's name and stays English everywhere.
const QStringList kKeptKeys = {"id_title", "id_title_part2", "id_title_part3"};
// Names that stay as they are inside any text that holds them.
const QStringList kKeptNames = {"Glimmer Education Series"};

// Keys whose text may equal English in one language file: words that the
// language takes over unchanged. Every entry must still be equal to English
// (a stale one fails), so the list stays short and true.
const QMap<QString, QStringList> kSameAsEnglish = {
    {"ca", {"id_no", "id_dc_usb", "id_mb_text", "id_color_contrast"}},
    {"du", {"id_ok", "id_camera", "id_dc_mp", "id_dc_usb", "id_mb_sticker", "id_color_contrast"}},
    {"pl", {"id_ok", "id_dc_usb", "id_auto"}},
    {"ru", {"id_dc_usb"}},
    {"tr", {"id_dc_usb"}},
    {"uk", {"id_dc_usb"}},
    {"de", {"id_ok", "id_dc_usb", "id_dc_mp", "id_mb_text"}},
    {"fr", {"id_ok", "id_dc_usb", "id_menu", "id_microscope", "id_color_sat"}},
    {"es", {"id_dc_usb", "id_no"}},
    {"it", {"id_ok", "id_no", "id_dc_usb", "id_dc_mp", "id_menu"}},
    {"pt", {"id_ok", "id_dc_usb", "id_menu"}},
    {"ptbr", {"id_ok", "id_dc_usb", "id_dc_mp", "id_menu"}},
    {"ja", {"id_ok", "id_dc_usb"}},
    {"ko", {"id_dc_usb"}},
    {"hans", {"id_dc_usb"}},
    {"hant", {"id_dc_usb"}},
    {"th", {"id_dc_usb"}},
    {"id", {"id_ok", "id_dc_usb", "id_menu"}},
};

// Everything wrong with one language file against English, each problem
// starting with the name of the check that found it.
QStringList problemsOf(const QList<Entry>& english, const QString& path,
                       const QStringList& allowed)
{
    QStringList problems;
    QList<Entry> entries;
    QString error;
    // An unreadable file reports this one problem and stops, otherwise each English key would be
    // listed as missing as well.
    if (!readEntries(path, &entries, &error))
        return {"load: " + error};

    // The program's own loader must read the same table.
    ZeMapLoader& loader = ZeMapLoader::instance();
    // The loader is shared by the whole process and loadXML adds to what is there, so entries of
    // the previous language would otherwise mix in.
    loader.clear();
    loader.loadXML(path, false);
    // With false, loadXML lets a later repeat overwrite an earlier one, and insert() does the same
    // here. Both tables therefore agree on a file with repeats, which is then reported as
    // "duplicate" and not as "load" too.
    QMap<QString, QString> last;
    for (const Entry& e : entries)
        last.insert(e.id, e.val);
    // The sizes have to be compared as well as the texts: value() gives an empty text for an
    // unknown key, so a lost entry whose text is empty would not show in the loop.
    bool same = loader.size() == last.size();
    for (auto it = last.cbegin(); same && it != last.cend(); ++it)
        same = loader.value(it.key().toLatin1().constData()) == it.value();
    loader.clear();
    if (!same)
        problems << "load: ZeMapLoader::loadXML reads a different table";

    for (const QString& id : duplicateIds(entries))
        problems << "duplicate: " + id;

    QMap<QString, QString> en;
    for (const Entry& e : english)
        en.insert(e.id, e.val);
    for (auto it = en.cbegin(); it != en.cend(); ++it) {
        if (!last.contains(it.key()))
            problems << "missing: " + it.key();
    }
    // The order of the checks matters, because each "continue" keeps one mistake from being
    // reported under several names. An unknown key comes first, as it has no English text to
    // compare with.
    for (auto it = last.cbegin(); it != last.cend(); ++it) {
        const QString& id = it.key();
        const QString& text = it.value();
        if (!en.contains(id)) {
            problems << "unknown: " + id;
            continue;
        }
        const QString& source = en.value(id);
        // Empty is fine where English is empty too, as with id_blank in the fixtures. Both cases
        // skip the rest, or an empty text would also be reported for lost placeholders or as
        // untranslated.
        if (text.isEmpty()) {
            if (!source.isEmpty())
                problems << "empty: " + id;
            continue;
        }
        if (placeholders(text) != placeholders(source))
            problems << QString("placeholder: %1 has %2, English %3")
                            .arg(id, placeholders(text).join(' '), placeholders(source).join(' '));
        // The bracket test applies only where English has tags, so a plain text may contain "<" or
        // ">". It catches what the tag list misses: "<b>x</b>>" has the same tags as "<b>x</b>",
        // but one bracket too many.
        if (tags(text) != tags(source) || (!tags(source).isEmpty() && hasStrayBracket(text)))
            problems << "markup: " + id;
        // These texts must equal English, so they have to leave the loop before the untranslated
        // check. Placeholders and tags were still compared above.
        if (kKeptKeys.contains(id)) {
            if (text != source)
                problems << "kept: " + id + " must stay \"" + source + "\"";
            continue;
        }
        for (const QString& name : kKeptNames) {
            if (source.contains(name) && !text.contains(name))
                problems << "kept: " + id + " lost \"" + name + "\"";
        }
        if (text == source && !allowed.contains(id))
            problems << "untranslated: " + id + " \"" + text + "\"";
    }
    // An exception is stale when the key is gone from either file or when the two texts now
    // differ. Left in place, it would hide the key if it fell back to English later.
    for (const QString& id : allowed) {
        if (!last.contains(id) || !en.contains(id) || last.value(id) != en.value(id))
            problems << "stale-allow: " + id;
    }
    return problems;
}

QString xmlFile(const QList<Entry>& entries)
{
    QString body;
    // Escaping lets quotes and tags sit inside an attribute: "&#183;" is written as "&amp;#183;"
    // and read back as the same six characters. Both values go into one arg() call, which replaces
    // in a single pass, so a "%1" inside an id or text is not taken for a marker.
    for (const Entry& e : entries)
        body += QString("    <str id=\"%1\" val=\"%2\"/>\n")
                    .arg(e.id.toHtmlEscaped(), e.val.toHtmlEscaped());
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<resources>\n<string>\n" + body
         + "</string>\n</resources>\n";
}

// The list is taken by value here and in without(), so the shared fixtures stay unchanged for the
// next row.
QList<Entry> replaced(QList<Entry> entries, const QString& id, const QString& val)
{
    for (Entry& e : entries) {
        if (e.id == id)
            e.val = val;
    }
    return entries;
}

QList<Entry> without(QList<Entry> entries, const QString& id)
{
    // Runs backwards so that removing an entry does not shift those still to be visited.
    for (int i = entries.size() - 1; i >= 0; --i) {
        if (entries.at(i).id == id)
            entries.removeAt(i);
    }
    return entries;
}

// Has to stand before the two tables below, which use it while they are initialised: objects in
// one source file are set up in the order they are defined.
const QString kLink = "<a href=\"https://school.example/help\" style=\"color:#2f99bd\">";

// A small English table and a sound translation of it, for the fixtures.
const QList<Entry> kFixtureEnglish = {
    {"id_title", "Glimmer Education Series"},
    {"id_open", "Open the file %1"},
    {"id_count", "Picture %1 of %2"},
    {"id_foot", "<span>Glimmer Education Series &#183; " + kLink + "Support</a></span>"},
    {"id_ok", "OK"},
    {"id_camera", "Camera"},
    {"id_blank", ""},
};
// Sound but not trivial: id_count swaps its placeholders, id_ok equals English and so needs an
// allowance, and id_blank is empty on both sides.
const QList<Entry> kFixtureGood = {
    {"id_title", "Glimmer Education Series"},
    {"id_open", "Datei %1 öffnen"},
    {"id_count", "Bild %2: Nummer %1"},
    {"id_foot", "<span>Glimmer Education Series &#183; " + kLink + "Hilfe</a></span>"},
    {"id_ok", "OK"},
    {"id_camera", "Kamera"},
    {"id_blank", ""},
};

} // namespace

// The string files: every key the code asks for exists in English, and each
// translation is complete, keeps what the program fills in or links to, and
// leaves nothing in English by mistake.
class TestI18nKeys : public QObject
{
    Q_OBJECT
private slots:
    void codeKeysExistInEnglish()
    {
        const QSet<QString> english = keysOf(ZE_SOURCE_DIR "/i18n/en.xml");
        // Since keysOf hides read errors, this stops the test here instead of listing every key in
        // the code as missing.
        QVERIFY(english.size() > 10);

        // Literal keys, and keys built with arg() such as "id_step%1".
        const QRegularExpression literal(R"re("(id_[A-Za-z0-9_]+)")re");
        // The literal pattern wants the closing quote right after the name, so "id_step%1" falls
        // through to this one, which captures the parts around the marker: "id_step" and an empty
        // text.
        const QRegularExpression pattern(R"re("(id_[A-Za-z0-9_]*)%1([A-Za-z0-9_]*)")re");
        QStringList missing;
        int seen = 0;
        QDirIterator it(ZE_SOURCE_DIR "/app", {"*.cpp", "*.h"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(f.readAll());
            for (auto m = literal.globalMatch(text); m.hasNext();) {
                const QString key = m.next().captured(1);
                ++seen;
                if (!english.contains(key))
                    missing << key + " (" + QFileInfo(f).fileName() + ")";
            }
            for (auto m = pattern.globalMatch(text); m.hasNext();) {
                const auto hit = m.next();
                // "id_step%1" becomes ^id_step[0-9A-Za-z_]+$. One English key that fits, such as
                // id_step2, is enough; the values the program really fills in are not checked.
                const QRegularExpression any("^" + QRegularExpression::escape(hit.captured(1))
                                             + "[0-9A-Za-z_]+"
                                             + QRegularExpression::escape(hit.captured(2)) + "$");
                bool found = false;
                for (const QString& k : english)
                    found = found || any.match(k).hasMatch();
                if (!found)
                    missing << hit.captured(0) + " (" + QFileInfo(f).fileName() + ")";
            }
        }
        // Without a single key found, the list of missing ones would be empty and the test would
        // pass without having checked anything.
        QVERIFY(seen > 0);
        missing.removeDuplicates();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ")));
    }

    // Starts from the files on disk, so it also covers one that no locale chooses.
    // languageFileIsComplete starts from the language codes instead.
    void languagesHoldOnlyEnglishKeys()
    {
        const QSet<QString> english = keysOf(ZE_SOURCE_DIR "/i18n/en.xml");
        QDirIterator it(ZE_SOURCE_DIR "/i18n", {"*.xml"}, QDir::Files);
        while (it.hasNext()) {
            const QString path = it.next();
            const QSet<QString> keys = keysOf(path);
            // keysOf returns nothing for a file that fails to load, and an empty set has no stray
            // keys, so it would pass the next check.
            QVERIFY2(!keys.isEmpty(), qPrintable(path + " does not parse"));
            const QSet<QString> stray = keys - english;
            QVERIFY2(stray.isEmpty(),
                     qPrintable(path + " has unknown " + QStringList(stray.values()).join(", ")));
        }
    }

    // Merges of several branches can bring the same English key twice; the
    // loader would silently keep only one of the texts.
    void englishHasNoDuplicateIds()
    {
        // Read as a list, because the set from keysOf would already have merged the repeats.
        QList<Entry> english;
        QString error;
        QVERIFY2(readEntries(ZE_SOURCE_DIR "/i18n/en.xml", &english, &error), qPrintable(error));
        QVERIFY(english.size() > 10);
        const QStringList dups = duplicateIds(english);
        QVERIFY2(dups.isEmpty(), qPrintable("en.xml repeats " + dups.join(", ")));
    }

    // One row per language code the locale table can give.
    void languageFileIsComplete_data()
    {
        QTest::addColumn<QString>("code");
        QMap<QString, QString> codes; // code -> one locale that chooses it
        // Many locales share a code, and the first one met names the row. English is left out
        // because it is the reference, and also the code for languages outside the table.
        for (const QLocale& l : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript,
                                                         QLocale::AnyCountry)) {
            const QString code = ZeMapLoader::languageCode(l);
            if (code != QLatin1String("en") && !codes.contains(code))
                codes.insert(code, l.name());
        }
        QVERIFY(!codes.isEmpty());
        for (auto it = codes.cbegin(); it != codes.cend(); ++it)
            QTest::newRow(qPrintable(it.key() + " (" + it.value() + ")")) << it.key();
    }

    void languageFileIsComplete()
    {
        QFETCH(QString, code);
        const QString path = ZE_SOURCE_DIR "/i18n/" + code + ".xml";
        // Every language the program switches to has its file.
        QVERIFY2(QFileInfo::exists(path), qPrintable("i18n/" + code + ".xml is missing"));
        QList<Entry> english;
        QString error;
        QVERIFY2(readEntries(ZE_SOURCE_DIR "/i18n/en.xml", &english, &error), qPrintable(error));
        // A code without an entry in kSameAsEnglish gets an empty list, so none of its texts may
        // equal English apart from the kept keys and empty texts.
        const QStringList problems = problemsOf(english, path, kSameAsEnglish.value(code));
        QVERIFY2(problems.isEmpty(),
                 qPrintable(QString("%1 problems in i18n/%2.xml:\n  %3")
                                .arg(problems.size())
                                .arg(code, problems.join("\n  "))));
    }

    // Each check, shown failing alone on a small damaged file.
    void badFilesAreCaught_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("allowed");
        QTest::addColumn<QString>("check"); // empty: the file is sound

        // id_ok reads "OK" in both fixtures, so the rows need this allowance to stay free of a
        // second problem.
        const QStringList ok = {"id_ok"};
        // The repeat carries the same text, so the resulting table matches the sound one and only
        // the duplicate check can object.
        QList<Entry> twice = kFixtureGood;
        twice.append(Entry{"id_camera", "Kamera"});
        QList<Entry> stray = kFixtureGood;
        stray.append(Entry{"id_camra", "Kamera"});

        QTest::newRow("sound") << xmlFile(kFixtureGood) << ok << QString();
        QTest::newRow("not well formed")
            << xmlFile(kFixtureGood).replace("</string>", "</strin>") << ok << "load";
        // The replacement hits the opening and the closing tag alike, so the file stays well
        // formed and fails only for want of the element.
        QTest::newRow("no string element")
            << xmlFile(kFixtureGood).replace("string>", "strings>") << ok << "load";
        QTest::newRow("missing key") << xmlFile(without(kFixtureGood, "id_camera")) << ok
                                     << "missing";
        QTest::newRow("key English lacks") << xmlFile(stray) << ok << "unknown";
        QTest::newRow("duplicate id") << xmlFile(twice) << ok << "duplicate";
        QTest::newRow("empty text") << xmlFile(replaced(kFixtureGood, "id_camera", "")) << ok
                                    << "empty";
        QTest::newRow("%1 broken to % 1")
            << xmlFile(replaced(kFixtureGood, "id_open", "Datei % 1 öffnen")) << ok
            << "placeholder";
        QTest::newRow("%2 added")
            << xmlFile(replaced(kFixtureGood, "id_open", "Datei %1 in %2 öffnen")) << ok
            << "placeholder";
        QTest::newRow("%2 lost")
            << xmlFile(replaced(kFixtureGood, "id_count", "Bild %1")) << ok << "placeholder";
        QTest::newRow("closing tag lost")
            << xmlFile(replaced(kFixtureGood, "id_foot",
                                "<span>Glimmer Education Series &#183; " + kLink + "Hilfe</span>"))
            << ok << "markup";
        // The tag list and the bracket test both object here, but they share one condition, so
        // still only one problem comes out.
        QTest::newRow("tag cut short")
            << xmlFile(replaced(kFixtureGood, "id_foot",
                                "<span>Glimmer Education Series &#183; " + kLink
                                    + "Hilfe</a</span>"))
            << ok << "markup";
        QTest::newRow("link changed")
            << xmlFile(replaced(kFixtureGood, "id_foot",
                                "<span>Glimmer Education Series &#183; "
                                "<a href=\"https://school.example/hilfe\" "
                                "style=\"color:#2f99bd\">Hilfe</a></span>"))
            << ok << "markup";
        // The new title also lacks the kept name, but kept keys leave the loop before that check,
        // which holds the count at one.
        QTest::newRow("product name translated")
            << xmlFile(replaced(kFixtureGood, "id_title", "Glimmer Lernreihe")) << ok << "kept";
        QTest::newRow("untranslated text")
            << xmlFile(replaced(kFixtureGood, "id_camera", "Camera")) << ok << "untranslated";
        // id_title equals English as well but is a kept key, and id_blank is empty, so id_ok is
        // the only one reported.
        QTest::newRow("same as English, not allowed") << xmlFile(kFixtureGood) << QStringList()
                                                      << "untranslated";
        QTest::newRow("stale allow entry")
            << xmlFile(kFixtureGood) << QStringList({"id_ok", "id_camera"}) << "stale-allow";
    }

    void badFilesAreCaught()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, allowed);
        QFETCH(QString, check);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString enPath = dir.filePath("en.xml");
        const QString path = dir.filePath("xx.xml");
        // Compares with the size in UTF-8 bytes, not characters, since "ö" takes two. The file is
        // closed when the function returns, so the text is on disk before it is read back.
        const auto write = [](const QString& p, const QString& text) {
            QFile f(p);
            return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) == text.toUtf8().size();
        };
        QVERIFY(write(enPath, xmlFile(kFixtureEnglish)));
        QVERIFY(write(path, file));
        QList<Entry> english;
        QString error;
        QVERIFY2(readEntries(enPath, &english, &error), qPrintable(error));

        const QStringList problems = problemsOf(english, path, allowed);
        if (check.isEmpty()) {
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
        } else {
            // Exactly one problem proves that the other checks stay quiet about this damage, not
            // only that the right one speaks up.
            QCOMPARE(problems.size(), 1);
            QVERIFY2(problems.first().startsWith(check + ":"), qPrintable(problems.first()));
        }
    }
};

QTEST_APPLESS_MAIN(TestI18nKeys)
#include "tst_i18nkeys.moc"
