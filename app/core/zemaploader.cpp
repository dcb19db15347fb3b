/*
 * Fills a key-to-text table from XML files chosen by locale, with English behind them for absent
 * keys. init() works out folder and language, initFrom() loads the files in order, and value()
 * serves lookups afterwards. A file that can't be opened or parsed is skipped silently, so a
 * missing translation ends in English and an absent English file in empty texts.
 */
#include "zemaploader.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QLocale>

ZeMapLoader& ZeMapLoader::instance()
{
    static ZeMapLoader s_instance;
    return s_instance;
}

QString ZeMapLoader::languageCode(const QLocale& locale)
{
    switch (locale.language()) {
    case QLocale::Catalan: return "ca";
    case QLocale::Chinese:
        // The territory decides the Chinese variant; one not listed here gets "hans".
        switch (locale.country()) {
        case QLocale::HongKong:
        case QLocale::Macau:
        case QLocale::Taiwan: return "hant";
        default: return "hans";
        }
    case QLocale::Dutch: return "du";
    case QLocale::French: return "fr";
    case QLocale::German: return "de";
    case QLocale::Indonesian: return "id";
    case QLocale::Italian: return "it";
    case QLocale::Japanese: return "ja";
    case QLocale::Korean: return "ko";
    case QLocale::Polish: return "pl";
    case QLocale::Portuguese: return locale.country() == QLocale::Brazil ? "ptbr" : "pt";
    case QLocale::Russian: return "ru";
    case QLocale::Spanish: return "es";
    case QLocale::Thai: return "th";
    case QLocale::Turkish: return "tr";
    case QLocale::Ukrainian: return "uk";
    default: return "en";
    }
}

void ZeMapLoader::init()
{
    initFrom(QCoreApplication::applicationDirPath(), languageCode(QLocale::system()));
}

// Existing entries are kept, so when switching languages call clear() first, or keys missing from
// the new file keep their old text.
void ZeMapLoader::initFrom(const QString& appDir, const QString& code)
{
    QDir dir(appDir);
    dir.cd("i18n"); // without that folder the files lie next to the program
    loadXML(dir.filePath(code + ".xml"), false);
    if (code != QLatin1String("en"))
        loadXML(dir.filePath("en.xml"), true);
}

void ZeMapLoader::loadXML(const QString& path, bool onlyMissing)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QDomDocument doc;
    if (!doc.setContent(&file, false))
        return;
    file.close();

    const QDomNodeList strings = doc.elementsByTagName("string");
    if (strings.isEmpty())
        return;
    // Looks at direct children of the first "string" element; comments, text nodes and other tags
    // are passed over.
    for (QDomNode n = strings.item(0).firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (!n.isElement())
            continue;
        const QDomElement e = n.toElement();
        if (e.tagName() != QLatin1String("str"))
            continue;
        const QString key = e.attribute("id");
        // In the fallback pass a key that is present stays, even with an empty text. For duplicate
        // keys the last one wins in a normal load, the first one here.
        if (onlyMissing && m_map.contains(key))
            continue;
        m_map.insert(key, e.attribute("val"));
    }
}

// The reference points into the map, so copy the text if it must outlast clear() or a reload.
const QString& ZeMapLoader::value(const char* key) const
{
    static const QString s_empty;
    const auto it = m_map.constFind(QString::fromLatin1(key));
    return it == m_map.constEnd() ? s_empty : it.value();
}
