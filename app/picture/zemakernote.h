#ifndef ZEMAKERNOTE_H
#define ZEMAKERNOTE_H

// The MakerNote container the lesson pictures (and the shape store) carry in
// their EXIF data: a signature, a header with a kind signature, an MD5 digest
// and the total size, then a body. Also the part-diagram body and the outline
// rule shared by the lesson pages and the picture generator.
#include <QByteArray>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QString>

struct tagSPOINT
{
    float x;
    float y;
    int flag; // 0: on the outline; otherwise a Bezier control point
};

enum eScopePart : int {
    SCOPE_WHOLE = -1,
    SCOPE_EYEPIECE = 0,
    SCOPE_OCULAR_TUBE = 1,
    SCOPE_TURRET = 2,
    SCOPE_FOCUS_KNOB = 3,
    SCOPE_HEAD = 4,
    SCOPE_OBJECTIVE = 5,
    SCOPE_APERTURE_WHEEL = 6,
    SCOPE_STAGE_CLIPS = 7,
    SCOPE_STAGE = 8,
    SCOPE_ILLUMINATOR = 9,
    SCOPE_ARM = 10,
    SCOPE_BASE = 11
};

namespace ZeMakerNote {

enum : int {
    SignatureSize = 16,
    HeaderSize = 36,          // kind signature, digest, total size
    ValueHeaderSize = 52,     // signature + header
    DiagramHeaderSize = 8,    // kind, part count
    RecordHeaderSize = 16,    // id, point count, anchor
    PointSize = 12
};

const QByteArray& guidMakerNote();
const QByteArray& guiddllV5();

// The whole EXIF value: signature, kind signature, digest of the total size
// and the body, total size, body.
QByteArray buildValue(const QByteArray& kindSig, const QByteArray& body);
// Bytes after the signature, or empty when the value is too short to hold the
// header or does not start with the signature.
QByteArray payloadOf(const QByteArray& value);
// Whether bytes 32..47 hold the MD5 of bytes 48..end and the total is right.
bool digestMatches(const QByteArray& value);

// Result of reading a picture file's MakerNote through Exiv2.
enum ReadStatus { ReadOk, NoMakerNote, WrongType, Exiv2Failed };
// Looks up Exif.Photo.MakerNote in the picture's bytes and copies its value
// out in little-endian order. Only an UNDEFINED value (a byte string) is
// read; another type is logged and gives WrongType. Exiv2's errors are
// logged as "Exiv2: ...".
ReadStatus readValue(const QByteArray& fileBytes, QByteArray* value);
// The picture's bytes with Exif.Photo.MakerNote replaced by value (undefined
// type, little-endian); every other entry, the thumbnail and the picture data
// stay as they are. False, with "Exiv2: ..." logged, when Exiv2 cannot read or
// write the picture; out is then left empty.
bool writeValue(const QByteArray& fileBytes, const QByteArray& value, QByteArray* out);

} // namespace ZeMakerNote

struct ZeDiagramPart
{
    int id = 0;
    QPointF anchor;
    QList<tagSPOINT> points;
};

struct ZeDiagram
{
    int kind = -1;
    QList<ZeDiagramPart> parts;
};

namespace ZeScopeDiagram {
QByteArray encodeBody(const ZeDiagram& diagram);
// Reads kind, count and the records of a payload (the bytes after the
// signature). Returns false when the payload cannot hold the diagram header;
// a record that would run past the end ends the list, earlier ones stay.
bool decodePayload(const QByteArray& payload, ZeDiagram* diagram);
// The outline of one part: a flag-0 point after two control points is a
// cubic segment, after fewer a line; a point with negative x starts a new
// sub-path; a control point at (0, 0) counts as unset.
QPainterPath buildOutline(const QList<tagSPOINT>& points);
} // namespace ZeScopeDiagram

#endif
