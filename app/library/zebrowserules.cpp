/*
 * Turns a folder into the ordered list of path and display name that the browse pages show, and
 * checks and builds the names used when a picture is renamed. The functions keep no state; the
 * sample flag picks both the sort order and the way a name is cut from the file name. A rename
 * first asks nameProblem and then renamedPath, which relies on the library form of the display
 * name being the start of the file name.
 */
#include "zebrowserules.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QStandardPaths>

#include <algorithm>
#include <vector>

namespace ZeBrowseRules {

QString libraryFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) + "/"
        + "Orvana Glimmer Education Series";
}

QString sampleFolder()
{
    return QCoreApplication::applicationDirPath() + "/sample";
}

QStringList pictureFilters()
{
    return {"*.bmp", "*.jpg", "*.jpeg", "*.png", "*.tiff"};
}

QList<QFileInfo> listPictures(const QString& folder, bool sample)
{
    QDir dir(folder);
    dir.setNameFilters(pictureFilters());
    // Left unsorted here because both branches below impose an order of their own.
    QList<QFileInfo> files = dir.entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Unsorted);
    if (sample) {
        std::sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
            return a.fileName() < b.fileName();
        });
    } else {
        // Keys taken once: comparing local QDateTimes converts time zones
        // on every comparison, which made listing 500 pictures take 80 ms.
        struct Keyed
        {
            qint64 modified;
            QString name;
            QFileInfo info;
        };
        std::vector<Keyed> keyed;
        keyed.reserve(size_t(files.size()));
        for (const QFileInfo& f : files)
            keyed.push_back({f.fileTime(QFileDevice::FileModificationTime).toMSecsSinceEpoch(), f.fileName(), f});
        std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
            return a.modified != b.modified ? a.modified > b.modified : a.name < b.name;
        });
        files.clear();
        for (const Keyed& k : keyed)
            files.append(k.info);
    }
    return files;
}

QString displayName(const QFileInfo& file, bool sample)
{
    if (!sample)
        return file.baseName();
    // "01_Onion_Skin.png" has the base name "01_Onion_Skin" and shows as "Onion Skin"; a base name
    // of three characters or fewer shows as empty text.
    return file.baseName().mid(3).replace('_', ' ');
}

QList<tagZE_FInfo> listFiles(const QString& folder, bool sample)
{
    QList<tagZE_FInfo> out;
    for (const QFileInfo& f : listPictures(folder, sample))
        out.append({f.filePath(), displayName(f, sample)});
    return out;
}

const char* nameProblem(const QString& name)
{
    // Trimming serves this test only: a name with outer spaces and some text passes and keeps its
    // spaces.
    if (name.trimmed().isEmpty())
        return "id_lib_name_empty";
    if (name.startsWith('.'))
        return "id_lib_name_dot";
    if (name.contains('/') || name.contains('\\'))
        return "id_lib_name_slash";
    // An empty string, not null, so callers may test the first character directly.
    return "";
}

QString renamedPath(const QString& path, const QString& oldName, const QString& newName)
{
    // Only the length of oldName counts: "/p/cell.v2.png" with "cell" and "leaf" gives
    // "/p/leaf.v2.png", so everything after the first dot survives. Without a slash, lastIndexOf
    // gives -1 and the replacement starts at 0.
    const int slash = path.lastIndexOf('/');
    QString out = path;
    out.replace(slash + 1, oldName.size(), newName);
    return out;
}

} // namespace ZeBrowseRules
