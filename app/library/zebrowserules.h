#ifndef ZEBROWSERULES_H
#define ZEBROWSERULES_H

// Which files the library and sample pages list, in which order, under which
// names, and which new names a picture may take.
#include "zefinfo.h"

#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

namespace ZeBrowseRules {

// The folder of saved pictures inside the user's pictures folder.
QString libraryFolder();
// The folder "sample" next to the program.
QString sampleFolder();
// "*.bmp", "*.jpg", "*.jpeg", "*.png", "*.tiff", matched without regard to case.
QStringList pictureFilters();

// Files only, no symbolic links, hidden files or folders. Samples by file
// name (case-sensitive); library pictures newest first, equal times by name.
QList<QFileInfo> listPictures(const QString& folder, bool sample);
// Library: the base name (up to the first "."). Samples: the base name
// without its first three characters, "_" shown as a space.
QString displayName(const QFileInfo& file, bool sample);
QList<tagZE_FInfo> listFiles(const QString& folder, bool sample);

// Why a typed name cannot become a file name, as a string-table key; empty
// when it can. Refused: empty, a leading "." (".", ".." or a file that the
// listing would hide) and path separators.
const char* nameProblem(const QString& name);
// The path with the display name at the start of its file name replaced.
QString renamedPath(const QString& path, const QString& oldName, const QString& newName);

} // namespace ZeBrowseRules

#endif
