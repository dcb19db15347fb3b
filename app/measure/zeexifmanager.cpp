/*
 * Paints shapes onto pictures and stores them in a picture's MakerNote as a flat little-endian
 * block. On the way out, measureBody writes a count and one record per shape, getMeasureData wraps
 * this body in the block header, and save adds the signature and replaces the file. On the way in,
 * load strips the signature and extractShapes walks the records back into new shapes. The record
 * layout is spelled out separately in the writer, the reader and getMeasureSize, so a change to a
 * field must be made in all three.
 */
#include "zeexifmanager.h"
#include "zebytes.h"
#include "zeborder.h"
#include "zemakernote.h"
#include "zeshape.h"
#include "zeshapefactory.h"
#include "zesticker.h"

#include <QFile>
#include <QPainter>
#include <QSaveFile>
#include <QtEndian>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// Seven 32-bit fields and one 64-bit colour, 7 * 4 + 8 = 36: kind at 0, style at 8, width at 12,
// marker at 16, colour at 24, point count at 32.
const int kRecordHeader = 36;  // kind .. point count
const int kBodyOffset = ZeMakerNote::HeaderSize;
// Styles from a foreign file are kept within what the panel can set, so a
// stored width cannot make painting crawl.
const int kMaxLineWidth = 100;
const int kMaxFontSize = 1000;

// Kinds whose record ends in a string: the text itself, or a sticker's image path. Size, writer
// and reader all ask here, so they agree on which records have this tail.
bool hasString(int kind)
{
    return kind == SHAPE_TEXT || kind == SHAPE_STICKER;
}

void putInt(QByteArray& out, qint32 v)
{
    ZeBytes::appendLE<qint32>(out, v);
}

void putInt64(QByteArray& out, qint64 v)
{
    ZeBytes::appendLE<qint64>(out, v);
}

// Drops the fraction toward zero, so 2.9 gives 2 and -2.9 gives -2. Casting NaN or an out-of-range
// double to an integer is undefined in C++, so both are dealt with before the cast. NaN needs its
// own test because >= and <= are both false for it.
qint32 truncated(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (v <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return qint32(v);
}

// Point counts a kind can use; the stroke takes any.
bool pointCountFits(int kind, qint64 n)
{
    switch (kind) {
    case SHAPE_LINE:
    case SHAPE_ARROW:
    case SHAPE_CIRCLE: return n == 2;
    case SHAPE_SQUARE:
    case SHAPE_STICKER: return n == 4;
    case SHAPE_RECT:
    case SHAPE_ELLIPSE:
    case SHAPE_ROUNDRECT:
    case SHAPE_TEXT: return n == 8;
    case SHAPE_TRIANGLE: return n == 3;
    case SHAPE_PENTAGON: return n == 5;
    case SHAPE_STAR: return n == 12;
    case SHAPE_PEN: return true;
    case SHAPE_BORDER: return n == 0;
    default: return false;
    }
}

bool needsConversion(QImage::Format f)
{
    switch (f) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16:
    case QImage::Format_Alpha8:
        return true;
    default:
        return false;
    }
}

} // namespace

ZeExifManager& ZeExifManager::instance()
{
    static ZeExifManager manager;
    return manager;
}

bool ZeExifManager::burn(QImage& image, const QList<ZeShape*>& shapes)
{
    if (image.isNull())
        return false;
    if (shapes.isEmpty())
        return true;
    // QPainter cannot open palette pictures, and grey ones would turn every
    // colour grey.
    if (needsConversion(image.format()))
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    QPainter painter;
    if (!painter.begin(&image))
        return false;
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (ZeShape* s : shapes) {
        if (s)
            s->paintShape(painter);
    }
    painter.end();
    return true;
}

int ZeExifManager::getMeasureSize(const QList<ZeShape*>& shapes)
{
    // The starting 4 is the count field. A line of two points adds 36 + 16, so a list with just
    // that line gives 56 bytes. A string adds a 4-byte length, a 2-byte terminator and 2 bytes per
    // UTF-16 unit.
    int size = 4;
    for (const ZeShape* s : shapes) {
        size += kRecordHeader + 8 * s->pts.size();
        if (hasString(s->type))
            size += 6 + 2 * s->text.size();
        else if (s->type == SHAPE_BORDER)
            size += 4;
    }
    return size;
}

QByteArray ZeExifManager::measureBody(const QList<ZeShape*>& shapes)
{
    QByteArray body;
    putInt(body, shapes.size());
    for (const ZeShape* s : shapes) {
        const bool isText = s->type == SHAPE_TEXT;
        putInt(body, s->type);
        putInt(body, 0);
        // Text has its font family and size in these two slots instead of line style and width;
        // extractShapes makes the same choice by kind.
        putInt(body, isText ? s->fontFamily : s->lineStyle);
        putInt(body, isText ? s->fontSize : s->lineWidth);
        // The marker that extractShapes demands in each record; with another value loading stops
        // there.
        putInt(body, 1);
        putInt(body, 0);
        const QColor c = s->color.toRgb();
        // Red is the low byte: red 255, green 128, blue 0 gives 255 + 32768 = 33023. Alpha is not
        // stored, and loaded shapes get an opaque colour.
        putInt64(body, qint64(c.red()) + qint64(c.green()) * 256 + qint64(c.blue()) * 65536);
        putInt(body, s->pts.size());
        for (const QPointF& p : s->pts) {
            putInt(body, truncated(p.x()));
            putInt(body, truncated(p.y()));
        }
        if (hasString(s->type)) {
            // The count includes the two-byte terminator appended below, so an empty string is
            // stored with length 1.
            putInt(body, s->text.size() + 1);
            for (const QChar ch : s->text)
                ZeBytes::appendLE<quint16>(body, ch.unicode());
            body.append(2, '\0');
        } else if (s->type == SHAPE_BORDER) {
            // The style field is written even if the cast fails, because the reader expects four
            // bytes after each border's points.
            const auto* border = dynamic_cast<const ZeBorder*>(s);
            putInt(body, border ? border->borderStyle : 0);
        }
    }
    return body;
}

void ZeExifManager::getMeasureData(void** data, int& size, const QList<ZeShape*>& shapes)
{
    // The value is the MakerNote signature and the block; the block is the rest.
    const QByteArray block =
        ZeMakerNote::buildValue(ZeMakerNote::guiddllV5(), measureBody(shapes)).mid(ZeMakerNote::SignatureSize);
    size = block.size();
    *data = std::malloc(size_t(size));
    if (*data)
        std::memcpy(*data, block.constData(), size_t(size));
    else
        size = 0;
}

bool ZeExifManager::save(const QString& path, const QList<ZeShape*>& shapes)
{
    if (shapes.isEmpty())
        return true;
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    in.close();

    void* data = nullptr;
    int size = 0;
    getMeasureData(&data, size, shapes);
    if (!data)
        return false;
    // A MakerNote value begins with its signature, which getMeasureData leaves out, so it goes in
    // front of the block here.
    QByteArray value = ZeMakerNote::guidMakerNote();
    value.append(static_cast<const char*>(data), size);
    std::free(data);

    QByteArray written;
    if (!ZeMakerNote::writeValue(bytes, value, &written))
        return false;
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (out.write(written) != written.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

QList<ZeShape*> ZeExifManager::load(const QString& path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QByteArray value;
    if (ZeMakerNote::readValue(in.readAll(), &value) != ZeMakerNote::ReadOk)
        return {};
    const QByteArray payload = ZeMakerNote::payloadOf(value);
    if (payload.isEmpty())
        return {};
    Exiv2Info info;
    info.size = payload.size();
    info.data = std::malloc(size_t(info.size));
    if (!info.data)
        return {};
    std::memcpy(info.data, payload.constData(), size_t(info.size));
    const QList<ZeShape*> shapes = extractShapes(info);
    std::free(info.data);
    return shapes;
}

// Walks the block with a cursor and tests each length against size before reading. Positions are
// 64-bit: a count of 536870912 points times 8 would wrap to 0 in 32 bits and pass the test. A
// break ends the walk where the start of the next record cannot be relied on; a continue drops one
// record after the cursor has already moved past it.
QList<ZeShape*> ZeExifManager::extractShapes(const Exiv2Info& info)
{
    QList<ZeShape*> shapes;
    const qint64 size = info.size;
    if (!info.data || size < kBodyOffset + 4)
        return shapes;
    const char* d = static_cast<const char*>(info.data);
    // Other kinds of block share the container.
    if (std::memcmp(d, ZeMakerNote::guiddllV5().constData(), ZeMakerNote::SignatureSize) != 0)
        return shapes;
    auto int32At = [d](qint64 pos) { return qFromLittleEndian<qint32>(d + pos); };

    const qint32 count = int32At(kBodyOffset);
    qint64 pos = kBodyOffset + 4;
    for (qint32 r = 0; r < count; ++r) {
        if (pos + kRecordHeader > size)
            break;
        const qint32 kind = int32At(pos);
        // Every shape record carries a 1 here. Microscope-part diagrams share the kind
        // signature, and their bytes never put a 1 there.
        if (int32At(pos + 16) != 1)
            break;
        const qint32 style = int32At(pos + 8);
        const qint32 width = int32At(pos + 12);
        const qint64 colour = qFromLittleEndian<qint64>(d + pos + 24);
        const qint32 n = int32At(pos + 32);
        // Tested before reserve, so a false count cannot ask for more points than the block has
        // bytes for.
        if (n < 0 || pos + kRecordHeader + 8 * qint64(n) > size)
            break;
        QList<QPointF> points;
        points.reserve(n);
        for (qint32 i = 0; i < n; ++i) {
            const qint64 at = pos + kRecordHeader + 8 * qint64(i);
            points.append(QPointF(int32At(at), int32At(at + 4)));
        }
        pos += kRecordHeader + 8 * qint64(n);

        QString str;
        qint32 borderStyle = 0;
        if (hasString(kind)) {
            if (pos + 4 > size)
                break;
            const qint32 m = int32At(pos);
            if (m <= 0 || pos + 4 + 2 * qint64(m) > size)
                break;
            const char* units = d + pos + 4;
            // Finds the first zero unit and keeps what stands before it. With m = 5 and the units
            // A, B, 0, C, 0 the string is "AB", yet the cursor moves by 4 + 10 to reach the next
            // record.
            qint32 len = -1;
            for (qint32 i = 0; i < m; ++i) {
                if (qFromLittleEndian<quint16>(units + 2 * qint64(i)) == 0) {
                    len = i;
                    break;
                }
            }
            if (len < 0)
                break; // no terminator inside the record
            str.resize(len);
            for (qint32 i = 0; i < len; ++i)
                str[i] = QChar(qFromLittleEndian<quint16>(units + 2 * qint64(i)));
            pos += 4 + 2 * qint64(m);
        } else if (kind == SHAPE_BORDER) {
            if (pos + 4 > size)
                break;
            borderStyle = int32At(pos);
            pos += 4;
        }

        if (!pointCountFits(kind, n))
            continue;
        if (kind == SHAPE_STICKER && !ZeSticker::isStickerPath(str))
            continue; // a foreign file must not make us open paths it names
        ZeShape* s = ZeShapeFactory::createShape(eShapeType(kind), nullptr);
        if (!s)
            continue;
        s->setPts(points);
        s->color = QColor(int(colour & 0xff), int((colour >> 8) & 0xff), int((colour >> 16) & 0xff), 255);
        if (kind == SHAPE_TEXT) {
            s->fontFamily = style;
            s->fontSize = qBound(1, width, kMaxFontSize);
            s->text = str;
        } else {
            s->lineStyle = style;
            s->lineWidth = qBound(0, width, kMaxLineWidth);
        }
        // The static casts rely on the factory giving a ZeBorder for the border kind and a
        // ZeSticker for the sticker kind.
        if (kind == SHAPE_BORDER)
            static_cast<ZeBorder*>(s)->setBorderStyle(borderStyle);
        else if (kind == SHAPE_STICKER)
            static_cast<ZeSticker*>(s)->setImage(str);
        shapes.append(s);
    }
    return shapes;
}
