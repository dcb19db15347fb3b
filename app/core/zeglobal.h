#ifndef ZEGLOBAL_H
#define ZEGLOBAL_H

#include <QLocale>
#include <QString>

// The UI scale against the 1920 x 1080 design; written once by MainWindow.
extern float g_windowRatio;

// A design length in pixels: the float product, then +0.5 in double, truncated.
inline int ZeScaled(float n)
{
    return int(double(n * g_windowRatio) + 0.5);
}

// The same length unrounded, for blur radii, edges and style-sheet numbers.
inline double ZeScaledReal(float n)
{
    return double(n * g_windowRatio) + 0.5;
}

// A caption in capitals by the rules of the user's language: QString's own
// toUpper knows no locale and turns the Turkish "i" into "I", not "İ".
inline QString ZeUpper(const QString& text)
{
    return QLocale().toUpper(text);
}

#endif
