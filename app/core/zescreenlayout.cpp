/*
 * Derives one window size and UI scale that fit the smallest attached screen in each direction.
 * The loop finds the lowest width and height, then either a fixed small layout or the largest 16:9
 * area below the title bar is chosen.
 */
#include "zescreenlayout.h"

ZeWindowLayout ZeComputeWindowLayout(const QVector<ZeScreenInfo>& screens, int titleBarHeight)
{
    ZeWindowLayout out;
    if (screens.isEmpty())
        return out;

    int W = screens[0].size.width();
    int H = screens[0].size.height();
    int Aw = screens[0].available.width();
    int Ah = screens[0].available.height();
    for (int i = 1; i < screens.size(); ++i) {
        // Width and height may come from different screens; ties keep the earlier one.
        if (screens[i].size.width() < W) {
            W = screens[i].size.width();
            Aw = screens[i].available.width();
        }
        if (screens[i].size.height() < H) {
            H = screens[i].size.height();
            Ah = screens[i].available.height();
        }
    }

    if (W < 1920 || H < 1080) {
        out.width = 1280;
        out.height = 720;
        out.ratio = 2.0f / 3.0f;
        return out;
    }

    const double design = 16.0 / 9.0;
    const int h = Ah - titleBarHeight;
    // An area wider than 16:9 is limited by height. With 1920x1040 available and a 30 pixel title
    // bar, h is 1010, 1920/1010 is about 1.90, so the result is 1795x1010 at ratio 0.935.
    if (h > 0 && double(Aw) / h > design) {
        out.height = h;
        out.width = int(design * h);
        out.ratio = float(double(h) / 1080.0);
    } else {
        out.width = Aw;
        out.height = int(Aw / design);
        out.ratio = float(double(Aw) / 1920.0);
    }
    return out;
}
