#ifndef ZEPNGEXIF_H
#define ZEPNGEXIF_H

// Writes EXIF data holding one MakerNote value into a PNG file the way Exiv2
// reads it: a compressed text chunk "Raw profile type exif" right after the
// header chunk, whose text is the hex dump of "Exif\0\0" and a little-endian
// TIFF with only the Exif directory pointer and the MakerNote.
#include <QByteArray>

namespace ZePngExif {

// Exiv2 refuses inflated profile texts above this size.
constexpr int MaxProfileText = 131072;

QByteArray exifBlob(const QByteArray& makerNote);
QByteArray rawProfileText(const QByteArray& blob);
quint32 crc32(const QByteArray& data);
// The PNG with a zTXt chunk after IHDR; empty when png is not a PNG stream
// or a chunk length runs past the end of the data.
QByteArray insertExif(const QByteArray& png, const QByteArray& makerNote);
// The largest MakerNote whose profile text stays within the limit.
int maxMakerNoteSize();

} // namespace ZePngExif

#endif
