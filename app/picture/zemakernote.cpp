/*
 * Packs a body into a MakerNote value, checks and unpacks such values, moves them in and out of a
 * picture's EXIF data through Exiv2, and converts part diagrams to and from body bytes. For
 * writing, encodeBody output goes through buildValue and then writeValue. For reading, readValue
 * yields the value, payloadOf strips its signature and decodePayload parses the rest. Byte offsets
 * are shared by both directions, so a layout change has to be made on both sides. Picture data
 * stays in memory throughout.
 */
#include "zemakernote.h"
#include "zebytes.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QtEndian>

#include <exiv2/exiv2.hpp>

#include <cstring>
#include <exception>
#include <limits>

namespace ZeMakerNote {

const QByteArray& guidMakerNote()
{
    // The 32 hex digits give 16 bytes, which is the SignatureSize that payloadOf skips.
    static const QByteArray g = QByteArray::fromHex("0d78f9549a0ac04988881fe8e570874a");
    return g;
}

const QByteArray& guiddllV5()
{
    static const QByteArray g = QByteArray::fromHex("e102a12ecf6bae4f90a77208805eade6");
    return g;
}

// The total counts the header and the body but not the leading signature. A 48-byte body gives a
// total of 36 + 48 = 84 and a value of 16 + 84 = 100 bytes.
QByteArray buildValue(const QByteArray& kindSig, const QByteArray& body)
{
    QByteArray sized(4, '\0');
    qToLittleEndian<qint32>(qint32(HeaderSize + body.size()), sized.data());
    sized += body;
    QByteArray value = guidMakerNote();
    // Cutting or zero-padding to 16 bytes keeps the digest at byte 32 and the total at byte 48,
    // where digestMatches reads them.
    value += kindSig.left(SignatureSize).leftJustified(SignatureSize, '\0');
    value += QCryptographicHash::hash(sized, QCryptographicHash::Md5);
    value += sized;
    return value;
}

// The result still begins with the kind signature, digest and total, so the body starts at
// HeaderSize within it. The digest is not checked here; digestMatches does that.
QByteArray payloadOf(const QByteArray& value)
{
    if (value.size() < ValueHeaderSize || !value.startsWith(guidMakerNote()))
        return QByteArray();
    return value.mid(SignatureSize);
}

bool digestMatches(const QByteArray& value)
{
    if (value.size() < ValueHeaderSize)
        return false;
    const QByteArray sized = value.mid(48);
    // The size check above guarantees that the four bytes at 48..51 exist. Since the digest covers
    // them too, changing the total alone breaks the match.
    const qint32 total = qFromLittleEndian<qint32>(value.constData() + 48);
    return total == value.size() - SignatureSize
        && QCryptographicHash::hash(sized, QCryptographicHash::Md5) == value.mid(32, 16);
}

ReadStatus readValue(const QByteArray& fileBytes, QByteArray* value)
{
    // Clearing first means that every result other than ReadOk leaves value empty.
    value->clear();
    try {
        auto image = Exiv2::ImageFactory::open(
            reinterpret_cast<const Exiv2::byte*>(fileBytes.constData()), long(fileBytes.size()));
        if (!image.get())
            return NoMakerNote;
        image->readMetadata();
        Exiv2::ExifData& exif = image->exifData();
        const auto it = exif.findKey(Exiv2::ExifKey("Exif.Photo.MakerNote"));
        if (it == exif.end())
            return NoMakerNote;
        // Our container is a byte string. Any other type is someone else's
        // MakerNote, and its copy would write count times the type's size.
        if (it->typeId() != Exiv2::undefined) {
            qDebug().noquote() << "Exiv2:" << "MakerNote of type"
                               << QString::fromLatin1(Exiv2::TypeInfo::typeName(it->typeId()))
                               << "is not read";
            return WrongType;
        }
        const long n = it->size();
        // QByteArray is sized with an int here, so a longer value is refused before the cast could
        // cut it. An empty MakerNote counts as none.
        if (n <= 0 || n > std::numeric_limits<int>::max())
            return NoMakerNote;
        QByteArray bytes(int(n), '\0');
        it->copy(reinterpret_cast<Exiv2::byte*>(bytes.data()), Exiv2::littleEndian);
        *value = bytes;
        return ReadOk;
    } catch (Exiv2::AnyError& e) {
        qDebug().noquote() << "Exiv2:" << QString::fromLocal8Bit(e.what());
        return Exiv2Failed;
    } catch (std::exception& e) {
        // Exiv2 lets the standard library's errors (out_of_range, bad_alloc,
        // ...) through on damaged files.
        qDebug().noquote() << "Exiv2:" << QString::fromLocal8Bit(e.what());
        return Exiv2Failed;
    }
}

bool writeValue(const QByteArray& fileBytes, const QByteArray& value, QByteArray* out)
{
    out->clear();
    try {
        auto image = Exiv2::ImageFactory::open(
            reinterpret_cast<const Exiv2::byte*>(fileBytes.constData()), long(fileBytes.size()));
        if (!image.get())
            return false;
        image->readMetadata();
        Exiv2::ExifData exif = image->exifData();
        const Exiv2::ExifKey key("Exif.Photo.MakerNote");
        // The key is looked up afresh after each erase because erasing invalidates iterators. The
        // loop also removes duplicates, so exactly one entry remains after the add.
        for (auto it = exif.findKey(key); it != exif.end(); it = exif.findKey(key))
            exif.erase(it);
        auto v = Exiv2::Value::create(Exiv2::undefined);
        v->read(reinterpret_cast<const Exiv2::byte*>(value.constData()), long(value.size()), Exiv2::littleEndian);
        exif.add(key, v.get());
        image->setExifData(exif);
        image->writeMetadata();
        Exiv2::BasicIo& io = image->io();
        // writeMetadata leaves its result in the image's own io object, so the finished picture is
        // read back from there, from the start.
        if (io.open() != 0)
            return false;
        io.seek(0, Exiv2::BasicIo::beg);
        const Exiv2::DataBuf buf = io.read(io.size());
        io.close();
        *out = QByteArray(reinterpret_cast<const char*>(buf.pData_), int(buf.size_));
        return !out->isEmpty();
    } catch (Exiv2::AnyError& e) {
        qDebug().noquote() << "Exiv2:" << QString::fromLocal8Bit(e.what());
        out->clear();
        return false;
    } catch (std::exception& e) {
        qDebug().noquote() << "Exiv2:" << QString::fromLocal8Bit(e.what());
        out->clear();
        return false;
    }
}

} // namespace ZeMakerNote

namespace ZeScopeDiagram {

namespace {
void putInt(QByteArray& out, qint32 v)
{
    ZeBytes::appendLE<qint32>(out, v);
}

// Copying the bits into an integer lets the float share the little-endian path, whatever the
// host's byte order.
void putFloat(QByteArray& out, float v)
{
    quint32 bits;
    std::memcpy(&bits, &v, 4);
    ZeBytes::appendLE<quint32>(out, bits);
}

qint32 getInt(const char* p) { return qFromLittleEndian<qint32>(p); }

float getFloat(const char* p)
{
    const quint32 bits = qFromLittleEndian<quint32>(p);
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}
} // namespace

// Field order and widths must mirror decodePayload. A part takes 16 + 12 * points bytes, so one
// part with two points makes a body of 8 + 16 + 24 = 48 bytes.
QByteArray encodeBody(const ZeDiagram& diagram)
{
    QByteArray out;
    putInt(out, diagram.kind);
    putInt(out, diagram.parts.size());
    for (const ZeDiagramPart& part : diagram.parts) {
        putInt(out, part.id);
        putInt(out, part.points.size());
        putFloat(out, float(part.anchor.x()));
        putFloat(out, float(part.anchor.y()));
        for (const tagSPOINT& pt : part.points) {
            putFloat(out, pt.x);
            putFloat(out, pt.y);
            putInt(out, pt.flag);
        }
    }
    return out;
}

bool decodePayload(const QByteArray& payload, ZeDiagram* diagram)
{
    using namespace ZeMakerNote;
    // A payload too short for the headers leaves kind at -1 and no parts, whatever the diagram
    // held before.
    diagram->kind = -1;
    diagram->parts.clear();
    const qint64 size = payload.size();
    if (size < HeaderSize + DiagramHeaderSize)
        return false;
    const char* data = payload.constData();
    diagram->kind = getInt(data + HeaderSize);
    // A zero or negative count skips the loop and still returns true, with no parts.
    const qint32 count = getInt(data + HeaderSize + 4);
    qint64 pos = HeaderSize + DiagramHeaderSize;
    for (qint32 i = 0; i < count; ++i) {
        if (pos + RecordHeaderSize > size)
            break;
        const qint32 id = getInt(data + pos);
        const qint32 m = getInt(data + pos + 4);
        // 64-bit sizes: a huge count cannot wrap the bounds check.
        const qint64 points = m > 0 ? qint64(m) : 0;
        // In an 84-byte payload the first record starts at 44. Two points end it at 44 + 16 + 24 =
        // 84, which fits; a stored count of three would give 96 and end the list.
        const qint64 end = pos + RecordHeaderSize + points * PointSize;
        if (end > size)
            break;
        ZeDiagramPart part;
        part.id = id;
        part.anchor = QPointF(getFloat(data + pos + 8), getFloat(data + pos + 12));
        const char* p = data + pos + RecordHeaderSize;
        // Reserving only after the bounds check keeps the allocation in proportion to the bytes
        // really present.
        part.points.reserve(int(points));
        for (qint64 k = 0; k < points; ++k, p += PointSize)
            part.points.append(tagSPOINT{getFloat(p), getFloat(p + 4), getInt(p + 8)});
        diagram->parts.append(part);
        pos = end;
    }
    return true;
}

// Control points are held back until the next flag-0 point. For example, (0,0) flag 0, (10,0) flag
// 1, (10,10) flag 1, (0,10) flag 0 gives a move to (0,0) and one cubic ending at (0,10).
QPainterPath buildOutline(const QList<tagSPOINT>& points)
{
    QPainterPath path;
    bool start = true;
    QPointF c1, c2;
    auto unset = [](const QPointF& c) { return c.x() == 0 && c.y() == 0; };
    for (const tagSPOINT& sp : points) {
        const QPointF pt(double(sp.x), double(sp.y));
        if (start) {
            path.moveTo(pt);
            start = false;
        } else if (pt.x() < 0) {
            // The negative point is only a separator and is not drawn; the point after it becomes
            // the moveTo, whatever its flag.
            start = true;
        } else if (sp.flag != 0) {
            if (unset(c1))
                c1 = pt;
            else if (unset(c2))
                c2 = pt;
        } else if (!unset(c1) && !unset(c2)) {
            path.cubicTo(c1, c2, pt);
            // Without this reset the next flag-0 point would reuse the old control points and draw
            // a curve instead of a line.
            c1 = c2 = QPointF();
        } else {
            path.lineTo(pt);
        }
    }
    return path;
}

} // namespace ZeScopeDiagram
