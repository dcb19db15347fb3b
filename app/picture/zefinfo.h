#ifndef ZEFINFO_H
#define ZEFINFO_H

#include <QList>
#include <QMetaType>
#include <QString>

// A picture file as pages and pickers pass it around.
struct tagZE_FInfo
{
    QString path; // full path
    QString name; // the name shown for it
};
typedef tagZE_FInfo ZE_FInfo;

inline bool operator==(const tagZE_FInfo& a, const tagZE_FInfo& b)
{
    return a.path == b.path && a.name == b.name;
}

Q_DECLARE_METATYPE(tagZE_FInfo)

#endif
