#ifndef ZEMAPLOADER_H
#define ZEMAPLOADER_H

#include <QMap>
#include <QString>

class QIODevice;
class QLocale;

// The process-wide string table: key to text, from the XML files in i18n/.
class ZeMapLoader
{
public:
    static ZeMapLoader& instance();

    void init();
    // Loads <dir>/i18n/<code>.xml (or <dir>/<code>.xml without that folder),
    // then English for the keys it lacks.
    void initFrom(const QString& appDir, const QString& code);
    void loadXML(const QString& path, bool onlyMissing);
    // The same for a file already open for reading; name is for messages.
    void loadXML(QIODevice* device, bool onlyMissing, const QString& name);
    // A missing key gives the shared empty text, which nobody can change.
    const QString& value(const char* key) const;

    static QString languageCode(const QLocale& locale);

    int size() const { return m_map.size(); }
    void clear() { m_map.clear(); }

private:
    ZeMapLoader() = default;
    QMap<QString, QString> m_map;
};

#endif
