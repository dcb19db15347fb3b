#include "zemaploader.h"

#include <QCoreApplication>
#include <QDir>
#include <QDebug>
#include <QFile>
#include <QLocale>
#include <QXmlStreamReader>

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

namespace {
// The format needs three levels (a root, "string", "str"); a few more leave
// room for a wrapper. A file nested deeper is damaged and is refused.
constexpr int kMaxDepth = 8;
}

void ZeMapLoader::loadXML(const QString& path, bool onlyMissing)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    loadXML(&file, onlyMissing, path);
}

void ZeMapLoader::loadXML(QIODevice* device, bool onlyMissing, const QString& path)
{
    // A streaming reader keeps no stack per level, so depth costs nothing
    // before it is refused; entries are kept back until the whole file is
    // known to be well formed.
    QXmlStreamReader xml(device);
    xml.setNamespaceProcessing(false);
    QList<QPair<QString, QString>> entries;
    int depth = 0;
    int stringDepth = 0; // level of the first "string" element while inside it
    bool seenString = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (++depth > kMaxDepth) {
                qWarning().noquote() << "String file" << path << "nests elements deeper than"
                                     << kMaxDepth << "levels; it is not read";
                return;
            }
            const QStringRef name = xml.qualifiedName();
            if (!seenString && name == QLatin1String("string")) {
                seenString = true;
                stringDepth = depth;
            } else if (stringDepth && depth == stringDepth + 1 && name == QLatin1String("str")) {
                const QXmlStreamAttributes attrs = xml.attributes();
                entries.append({attrs.value("id").toString(), attrs.value("val").toString()});
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (depth == stringDepth)
                stringDepth = 0;
            --depth;
        }
    }
    if (xml.hasError())
        return;
    for (const auto& e : entries) {
        if (onlyMissing && m_map.contains(e.first))
            continue;
        m_map.insert(e.first, e.second);
    }
}

// The reference points into the map, so copy the text if it must outlast clear() or a reload.
const QString& ZeMapLoader::value(const char* key) const
{
    static const QString s_empty;
    const auto it = m_map.constFind(QString::fromLatin1(key));
    return it == m_map.constEnd() ? s_empty : it.value();
}
