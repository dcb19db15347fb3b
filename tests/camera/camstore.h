#ifndef CAMSTORE_H
#define CAMSTORE_H

#include <QSettings>

// The program's settings store, where the cameras keep their parameters (in
// the test's own home).
inline QSettings* openStore()
{
    return new QSettings(QSettings::NativeFormat, QSettings::UserScope, "Orvana",
                         "Orvana Glimmer Education Series");
}

#endif
