#ifndef ZEEXPTIME_H
#define ZEEXPTIME_H

// Exposure times are microseconds everywhere but shown to the user as
// milliseconds with two decimals. Both directions use the C locale, so the
// panel's own text is always readable whatever the system language.

#include <QString>

namespace ZeExpTime {

// 8333 µs -> "8.33".
QString format(long us);

// "12.34" -> 12340 µs, truncated toward zero ("2.01" -> 2009). A text that is
// not a plain decimal number gives false and leaves *us alone.
bool read(const QString& text, long* us);

} // namespace ZeExpTime

#endif
