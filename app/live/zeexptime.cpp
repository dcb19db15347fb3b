#include "zeexptime.h"

#include <QLocale>

#include <cmath>

namespace ZeExpTime {

QString format(long us)
{
    return QString::number(double(us) / 1000.0, 'f', 2);
}

bool read(const QString& text, long* us)
{
    QLocale c = QLocale::c();
    // "1,000" must not pass for a thousand: a comma is never part of a time.
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double ms = c.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(ms))
        return false;
    const double v = ms * 1000.0;
    if (v >= 9.2e18 || v <= -9.2e18)
        return false;
    *us = long(qint64(v));
    return true;
}

} // namespace ZeExpTime
