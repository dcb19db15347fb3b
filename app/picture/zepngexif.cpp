#include "zepngexif.h"
#include "zebytes.h"

#include <QtEndian>

namespace ZePngExif {

namespace {
void put16(QByteArray& out, quint16 v)
{
    ZeBytes::appendLE<quint16>(out, v);
}

void put32(QByteArray& out, quint32 v)
{
    ZeBytes::appendLE<quint32>(out, v);
}

void putBE32(QByteArray& out, quint32 v)
{
    ZeBytes::appendBE<quint32>(out, v);
}

QByteArray chunk(const QByteArray& type, const QByteArray& data)
{
    QByteArray out;
    putBE32(out, quint32(data.size()));
    out += type;
    out += data;
    putBE32(out, crc32(type + data));
    return out;
}

// Whether every chunk from the header on, up to the end chunk or the end of
// the data, lies whole inside the data. Lengths are read as the 32-bit
// numbers they are and added up in 64 bits.
bool chunksFit(const QByteArray& png)
{
    const qint64 size = png.size();
    qint64 pos = 8;
    while (pos < size) {
        if (pos + 12 > size)
            return false;
        const qint64 len = qFromBigEndian<quint32>(png.constData() + pos);
        const qint64 end = pos + 12 + len;
        if (end > size)
            return false;
        if (png.mid(int(pos) + 4, 4) == "IEND")
            return true;
        pos = end;
    }
    return true;
}

int profileTextSize(int blobSize)
{
    // "\nexif\n" + 8 digits + one "\n" + 72 hex digits per 36 bytes + "\n".
    const int lines = (blobSize + 35) / 36;
    return 6 + 8 + lines + 2 * blobSize + 1;
}
} // namespace

QByteArray exifBlob(const QByteArray& makerNote)
{
    QByteArray t("II", 2);
    put16(t, 42);
    put32(t, 8);
    // IFD0: the pointer to the Exif directory only.
    put16(t, 1);
    put16(t, 0x8769);
    put16(t, 4);
    put32(t, 1);
    put32(t, 26);
    put32(t, 0);
    // Exif directory: the MakerNote only. A value of up to four bytes sits in
    // the entry itself, as TIFF wants; a longer one after the directory.
    put16(t, 1);
    put16(t, 0x927c);
    put16(t, 7);
    put32(t, quint32(makerNote.size()));
    const bool inlined = makerNote.size() <= 4;
    if (inlined)
        t += makerNote.leftJustified(4, '\0');
    else
        put32(t, 44);
    put32(t, 0);
    if (!inlined)
        t += makerNote;
    return QByteArray("Exif\0\0", 6) + t;
}

QByteArray rawProfileText(const QByteArray& blob)
{
    QByteArray text("\nexif\n");
    text += QByteArray::number(blob.size()).rightJustified(8, ' ');
    const QByteArray hex = blob.toHex(); // lower case, as Exiv2 requires
    for (int i = 0; i < hex.size(); i += 72) {
        text += '\n';
        text += hex.mid(i, 72);
    }
    text += '\n';
    return text;
}

quint32 crc32(const QByteArray& data)
{
    static quint32 table[256];
    static bool ready = false;
    if (!ready) {
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        ready = true;
    }
    quint32 c = 0xffffffffu;
    for (char ch : data)
        c = table[(c ^ quint8(ch)) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

QByteArray insertExif(const QByteArray& png, const QByteArray& makerNote)
{
    static const QByteArray sig("\x89PNG\r\n\x1a\n", 8);
    if (!png.startsWith(sig) || png.size() < 8 + 25 || png.mid(12, 4) != "IHDR")
        return QByteArray();
    if (!chunksFit(png))
        return QByteArray();
    const qint64 afterIhdr = 8 + 12 + qint64(qFromBigEndian<quint32>(png.constData() + 8));
    // qCompress puts a 4-byte length before the zlib stream.
    const QByteArray text = rawProfileText(exifBlob(makerNote));
    QByteArray data("Raw profile type exif");
    data += '\0';
    data += '\0';
    data += qCompress(text, 9).mid(4);
    return png.left(int(afterIhdr)) + chunk("zTXt", data) + png.mid(int(afterIhdr));
}

int maxMakerNoteSize()
{
    int n = MaxProfileText;
    while (n > 0 && profileTextSize(50 + n) > MaxProfileText)
        --n;
    return n;
}

} // namespace ZePngExif
