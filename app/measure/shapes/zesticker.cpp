/*
 * Places an SVG picture on the square's four corners, with hit tests and bounds inherited from the
 * square. The inherited text field holds the picture's path, while the renderer holds the loaded
 * picture. Resizing filters the pointer position first and leaves the arithmetic to the square.
 */
#include "zesticker.h"
#include "zemaploader.h"

#include <QDir>
#include <QPainter>
#include <QSvgRenderer>

ZeSticker::ZeSticker()
    : ZeSquare(SHAPE_STICKER, ZeMapLoader::instance().value("id_mb_sticker"))
    , renderer(new QSvgRenderer)
{
    useColor = false;
    useLineStyle = false;
    useLineWidth = false;
}

ZeSticker::~ZeSticker()
{
    // The renderer is made without a parent, so it has to be freed here.
    delete renderer;
}

QString ZeSticker::folder()
{
    return QStringLiteral(":/images/measure/sticker/");
}

bool ZeSticker::isStickerPath(const QString& path)
{
    // A clean path under the folder: no "..", no doubled separators.
    return path.startsWith(folder()) && path.size() > folder().size() && QDir::cleanPath(path) == path;
}

bool ZeSticker::setImage(const QString& path)
{
    // The path is kept even if loading fails; the sticker then paints no picture.
    text = path;
    if (path.isEmpty()) {
        renderer->load(QByteArray()); // forget an earlier picture
        return false;
    }
    return renderer->load(path);
}

void ZeSticker::resize(int i, const QPointF& v)
{
    if (pts.size() < 4)
        return;
    // Each handle may move only while the pointer stays strictly on its own side of the opposite
    // corner. For handle 1, the top right, that corner is (p0.x, p2.y). A position at or past it
    // is ignored, so the side stays above zero and the picture is not mirrored.
    const QPointF p0 = pts[0], p2 = pts[2];
    bool sameSide = false;
    switch (i) {
    case 0: sameSide = v.x() < p2.x() && v.y() < p2.y(); break;
    case 1: sameSide = v.x() > p0.x() && v.y() < p2.y(); break;
    case 2: sameSide = v.x() > p0.x() && v.y() > p0.y(); break;
    case 3: sameSide = v.x() < p2.x() && v.y() > p0.y(); break;
    default: break;
    }
    if (sameSide)
        ZeSquare::resize(i, v);
}

void ZeSticker::paintShapeContent(QPainter& painter)
{
    if (pts.size() >= 4 && renderer->isValid())
        renderer->render(&painter, spanned(pts[0], pts[2]));
}

void ZeSticker::paintShapeMark(QPainter& painter)
{
    ZeShape::paintShapeMark(painter);
    if (pts.size() < 4)
        return;
    painter.save();
    // A pen of width 0 is cosmetic: it stays one pixel wide at any painter scale.
    painter.setPen(QPen(Qt::white, 0, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(spanned(pts[0], pts[2]));
    painter.restore();
}
