// Renders one SVG file to a PNG or JPEG picture at the size the SVG declares.
// Usage: ze_svgrender input.svg output.(png|jpg) [width height]
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

// Loads the SVG, settles on a pixel size, paints onto an image filled with a background and writes
// it out. The size is either the declared one or the one given, and an empty size is refused
// before the image is made.
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s input.svg output [width height]\n", argv[0]);
        return 2;
    }
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) {
        std::fprintf(stderr, "%s: not a valid SVG file\n", argv[1]);
        return 1;
    }
    QSize size = svg.defaultSize();
    // A width without a height is ignored. Text that is not a number becomes 0, which the empty
    // check below rejects.
    if (argc >= 5)
        size = QSize(atoi(argv[3]), atoi(argv[4]));
    if (size.isEmpty()) {
        std::fprintf(stderr, "%s: no size\n", argv[1]);
        return 1;
    }
    const QString out = QString::fromLocal8Bit(argv[2]);
    const bool jpeg = out.endsWith(".jpg", Qt::CaseInsensitive);
    // JPEG holds no transparency, so it gets an opaque white ground; PNG keeps its alpha.
    QImage img(size, jpeg ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    img.fill(jpeg ? Qt::white : Qt::transparent);
    {
        // The inner block ends the painter before the image is saved.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        svg.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    QDir().mkpath(QFileInfo(out).absolutePath());
    if (!img.save(out, jpeg ? "JPG" : "PNG", jpeg ? 92 : -1)) {
        std::fprintf(stderr, "%s: cannot write\n", argv[2]);
        return 1;
    }
    return 0;
}
