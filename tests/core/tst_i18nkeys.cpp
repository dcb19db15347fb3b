/*
 * Compares the string keys quoted in the C++ sources with the id attributes in the i18n tables.
 * Keys are picked out of the source text by regular expression, so nothing of the program has to
 * run. One test goes from the code to English, the other from the language files to English; both
 * read the tables through keysOf().
 */
#include <QDirIterator>
#include <QDomDocument>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

// Every string key the code asks for must exist in the English table, and
// a language file holds no key that English lacks (a typo there is a text
// that silently never shows).
class TestI18nKeys : public QObject
{
    Q_OBJECT
private:
    // Collects the ids of str elements at any depth. An unreadable or malformed file gives an
    // empty set, so callers check the size to notice the failure.
    static QSet<QString> keysOf(const QString& path)
    {
        QSet<QString> keys;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return keys;
        QDomDocument doc;
        if (!doc.setContent(&f))
            return keys;
        const QDomNodeList nodes = doc.elementsByTagName("str");
        for (int i = 0; i < nodes.size(); ++i)
            keys.insert(nodes.at(i).toElement().attribute("id"));
        return keys;
    }

private slots:
    void codeKeysExistInEnglish()
    {
        const QSet<QString> english = keysOf(ZE_SOURCE_DIR "/i18n/en.xml");
        QVERIFY(english.size() > 10);

        // Literal keys, and keys built with arg() such as "id_step%1".
        const QRegularExpression literal(R"re("(id_[A-Za-z0-9_]+)")re");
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
                // For "id_step%1" this becomes ^id_step[0-9A-Za-z_]+$, which id_step1 satisfies
                // and id_step alone does not. One matching key is enough, since the values passed
                // to arg() are not known here.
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
        // If the scan found no key, the list of missing keys would be empty and the test would
        // pass without having checked anything.
        QVERIFY(seen > 0);
        // Entries carry the file name, so a key used twice in one file is listed once, and again
        // for another file.
        missing.removeDuplicates();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ")));
    }

    void languagesHoldOnlyEnglishKeys()
    {
        const QSet<QString> english = keysOf(ZE_SOURCE_DIR "/i18n/en.xml");
        QDirIterator it(ZE_SOURCE_DIR "/i18n", {"*.xml"}, QDir::Files);
        while (it.hasNext()) {
            const QString path = it.next();
            const QSet<QString> keys = keysOf(path);
            QVERIFY2(!keys.isEmpty(), qPrintable(path + " does not parse"));
            // The difference runs one way: a key that a translation lacks is accepted here.
            const QSet<QString> stray = keys - english;
            QVERIFY2(stray.isEmpty(),
                     qPrintable(path + " has unknown " + QStringList(stray.values()).join(", ")));
        }
    }
};

QTEST_APPLESS_MAIN(TestI18nKeys)
#include "tst_i18nkeys.moc"
