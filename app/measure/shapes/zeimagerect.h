#ifndef ZEIMAGERECT_H
#define ZEIMAGERECT_H

// A pasted picture: four corners, resized with its aspect ratio kept. It is
// never drawn into saved or copied pictures.
#include "zeshape.h"

#include <QImage>

class ZeImageRect : public ZeShape
{
public:
    explicit ZeImageRect(QImage& image);

    // A null picture leaves the shape without points. A picture larger than
    // the working rect is scaled down to fit, so all its corners stay within
    // reach of the pointer.
    void setImage(QImage& image);

    bool isMoved(const QPointF& p) const override;
    void resize(int handle, const QPointF& v) override;
    void paintShapeContent(QPainter& painter) override;

    QImage image;
    double aspectRatio = 1.0;
};

#endif
