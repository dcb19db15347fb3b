// Paints the pictures of the frame-pattern picker: one small landscape per
// frame style, its band filled with the brush the frame itself uses.
// Usage: ze_borderpatterns output-folder   (writes 0.png ... 9.png)
#include "zeborderstyle.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

// The picker shows each picture in a 40 × 40 cell; the pictures are drawn at
// twice that size, and the band's pattern is laid out on the cell's pixel grid
// so that one pattern dot is one screen pixel, as on the real frame.
constexpr int kCell = 40;
constexpr int kScale = 2;
constexpr int kBand = 6; // cell pixels, the frame's default width on screen
const QColor kBandColour("#176580");

QImage scene()
{
    const int s = kCell * kScale;
    QImage img(s, s, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(s / 100.0, s / 100.0);

    QLinearGradient sky(0, 0, 0, 70);
    sky.setColorAt(0, QColor("#bfefff"));
    sky.setColorAt(1, QColor("#eafaff"));
    p.fillRect(QRectF(0, 0, 100, 100), sky);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#ffd85c"));
    p.drawEllipse(QPointF(68, 34), 11, 11);

    QPainterPath far;
    far.moveTo(0, 72);
    far.cubicTo(18, 48, 40, 50, 58, 66);
    far.cubicTo(70, 56, 86, 52, 100, 60);
    far.lineTo(100, 100);
    far.lineTo(0, 100);
    far.closeSubpath();
    p.setBrush(QColor("#53c0e2"));
    p.drawPath(far);

    QPainterPath near;
    near.moveTo(0, 84);
    near.cubicTo(30, 66, 62, 70, 100, 86);
    near.lineTo(100, 100);
    near.lineTo(0, 100);
    near.closeSubpath();
    p.setBrush(QColor("#2bbda9"));
    p.drawPath(near);

    // A little tree, so the picture reads as a photograph and not a pattern.
    p.setBrush(QColor("#8a5a3c"));
    p.drawRect(QRectF(27, 62, 4, 12));
    p.setBrush(QColor("#1f9c8b"));
    p.drawEllipse(QPointF(29, 58), 9, 10);
    return img;
}

QImage framed(const QImage& picture, int style)
{
    QImage out = picture;
    const Qt::BrushStyle brush = borderBrushStyle(style);
    if (brush == Qt::NoBrush)
        return out;

    QImage band(kCell, kCell, QImage::Format_ARGB32_Premultiplied);
    band.fill(Qt::transparent);
    {
        QPainter p(&band);
        QPainterPath ring;
        ring.addRect(0, 0, kCell, kCell);
        QPainterPath inner;
        inner.addRect(kBand, kBand, kCell - 2 * kBand, kCell - 2 * kBand);
        p.fillPath(ring.subtracted(inner), QBrush(kBandColour, brush));
    }
    QPainter p(&out);
    p.drawImage(0, 0, band.scaled(out.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s output-folder\n", argv[0]);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);
    const QImage picture = scene();
    for (int style = 0; style < kBorderStyleCount; ++style) {
        const QString path = QString("%1/%2.png").arg(dir).arg(style);
        if (!framed(picture, style).save(path, "PNG")) {
            std::fprintf(stderr, "%s: cannot write\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
