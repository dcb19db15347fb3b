#ifndef ZESTICKER_H
#define ZESTICKER_H

// An SVG picture placed like a square; it never flips through its corner.
#include "zesquare.h"

class QSvgRenderer;

class ZeSticker : public ZeSquare
{
public:
    ZeSticker();
    ~ZeSticker() override;
    ZeSticker(const ZeSticker&) = delete;
    ZeSticker& operator=(const ZeSticker&) = delete;

    // Stores the path in text and loads the SVG; whether it loaded.
    bool setImage(const QString& path);

    void resize(int handle, const QPointF& v) override;
    void paintShapeContent(QPainter& painter) override;
    void paintShapeMark(QPainter& painter) override;

    // The folder the sticker pictures live in; stored sticker paths must
    // name a picture there.
    static QString folder();
    static bool isStickerPath(const QString& path);

    QSvgRenderer* renderer;
};

#endif
