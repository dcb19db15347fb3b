#ifndef ZESCREENLAYOUT_H
#define ZESCREENLAYOUT_H

#include <QSize>
#include <QVector>

struct ZeScreenInfo
{
    QSize size;       // full size
    QSize available;  // available size
};

struct ZeWindowLayout
{
    int width = 0;
    int height = 0;
    float ratio = 1.0f;
};

// Window size and UI scale from the narrowest and the lowest screen.
ZeWindowLayout ZeComputeWindowLayout(const QVector<ZeScreenInfo>& screens, int titleBarHeight);

#endif
