/*
 * Builds containers and pictures with the project's writer and reads them back, through Exiv2 and
 * by hand. A diagram passes through encodeBody, buildValue and insertExif into a PNG, then through
 * readValue, payloadOf and decodePayload back into a diagram. The damage cases overwrite or cut
 * bytes at fixed offsets of that layout, so a change of layout means changing those offsets too.
 * Cases that expect log output install captureLog, which fills the shared g_log; they clear the
 * list first and restore the old handler before checking anything.
 */
#include "zemakernote.h"
#include "zepngexif.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QRegularExpression>
#include <QtEndian>
#include <QTemporaryDir>
#include <QtTest>

#include <exiv2/exiv2.hpp>

// The container, its EXIF and PNG wrapping as written by our code, read back
// through Exiv2 and checked against an independent parse of the chunk.
namespace {
// The picture carries no EXIF; the cases either splice a note into it or damage its chunk lengths.
QByteArray plainPng(int w = 8, int h = 6)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor("#2f99bd"));
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// Halves and quarters are exact in 32-bit floats, so anchors and points come back without
// rounding. Points 1, 4, 7 and so on are flagged as control points, which lets the round trip
// cover both flag values.
ZeDiagram sampleDiagram(int parts, int pointsEach)
{
    ZeDiagram d;
    d.kind = 1;
    for (int i = 0; i < parts; ++i) {
        ZeDiagramPart p;
        p.id = i;
        p.anchor = QPointF(10.5 + i, 20.25 + i);
        for (int k = 0; k < pointsEach; ++k)
            p.points.append(tagSPOINT{float(k) + 0.5f, float(i * 3 + k), k % 3 == 1 ? 1 : 0});
        d.parts.append(p);
    }
    return d;
}

// Bitwise CRC-32, independent of the table-driven one in the writer.
quint32 slowCrc(const QByteArray& data)
{
    quint32 crc = 0xffffffffu;
    for (char ch : data) {
        // Without the cast a char above 0x7f could be sign-extended and disturb the upper 24 bits.
        crc ^= quint8(ch);
        // The mask 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied just for set bits.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

struct Chunk
{
    QByteArray type;
    QByteArray data;
    bool crcOk;
};

// Starts after the 8-byte signature. A chunk takes 12 bytes besides its data: length, type and CRC
// of 4 each. A 13-byte IHDR at 8 therefore puts the next chunk at 8 + 12 + 13 = 33. The CRC covers
// type and data but not the length.
QList<Chunk> chunksOf(const QByteArray& png)
{
    QList<Chunk> out;
    int pos = 8;
    while (pos + 12 <= png.size()) {
        const quint32 len = qFromBigEndian<quint32>(png.constData() + pos);
        const QByteArray type = png.mid(pos + 4, 4);
        const QByteArray data = png.mid(pos + 8, int(len));
        const quint32 crc = qFromBigEndian<quint32>(png.constData() + pos + 8 + len);
        out.append(Chunk{type, data, crc == slowCrc(type + data)});
        pos += 12 + int(len);
    }
    return out;
}

// Qt takes a plain function as message handler, which can't carry state of its own, so the
// messages are gathered in a global.
QStringList g_log;
void captureLog(QtMsgType, const QMessageLogContext&, const QString& msg) { g_log << msg; }

// A PNG file whose MakerNote Exiv2 itself wrote: count values of the given
// type (bytes 1, 2, 3 ... for the byte types, 1, 2, 3 ... as numbers else).
QByteArray exiv2Written(const QString& path, Exiv2::TypeId type, int count)
{
    QFile f(path);
    // Exiv2 opens an existing image and adds to it, so a complete PNG has to be on disk, and
    // closed, before its turn comes.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(plainPng()) <= 0)
        return QByteArray();
    f.close();
    auto value = Exiv2::Value::create(type);
    QStringList words;
    // Builds the space-separated text that Value::read() parses: "1/3 2/3 3/3" for rationals,
    // plain numbers for the other types. Numbers wrap at 256 to fit a byte, so the 256th is 0.
    for (int i = 0; i < count; ++i)
        words << (type == Exiv2::unsignedRational ? QString("%1/3").arg(i + 1) : QString::number((i + 1) % 256));
    // A value that parsed only in part would test another count than the row names; the empty
    // result makes the caller fail instead.
    if (value->read(words.join(' ').toStdString()) != 0 || value->count() != count)
        return QByteArray();
    auto image = Exiv2::ImageFactory::open(path.toStdString());
    image->readMetadata();
    Exiv2::ExifData exif;
    // The value brings its own type, which is how a MakerNote comes to be stored as something
    // other than undefined bytes.
    exif.add(Exiv2::ExifKey("Exif.Photo.MakerNote"), value.get());
    image->setExifData(exif);
    image->writeMetadata();
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// Both readers copy the bytes, so the offset needs no alignment. They suit the container's numbers
// and the "II" byte order of the TIFF block.
quint16 le16(const QByteArray& b, int at) { return qFromLittleEndian<quint16>(b.constData() + at); }
quint32 le32(const QByteArray& b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); }
} // namespace

class TestMakerNote : public QObject
{
    Q_OBJECT
private slots:
    void containerLayout()
    {
        const QByteArray body("\x01\x02\x03\x04\x05", 5);
        const QByteArray v = ZeMakerNote::buildValue(ZeMakerNote::guiddllV5(), body);
        // The 52 bytes ahead of the body are two 16-byte GUIDs, a 16-byte digest at 32 and a
        // 4-byte length at 48.
        QCOMPARE(v.size(), 52 + 5);
        QCOMPARE(v.left(16).toHex(), QByteArray("0d78f9549a0ac04988881fe8e570874a"));
        QCOMPARE(v.mid(16, 16).toHex(), QByteArray("e102a12ecf6bae4f90a77208805eade6"));
        // The length leaves out the leading signature: second GUID 16, digest 16, the field itself
        // 4, then the body, so 41 here.
        QCOMPARE(qint32(le32(v, 48)), 36 + 5);
        // The digest covers everything from the length field on, but neither of the GUIDs.
        QCOMPARE(v.mid(32, 16), QCryptographicHash::hash(v.mid(48), QCryptographicHash::Md5));
        QCOMPARE(v.mid(52), body);
        QVERIFY(ZeMakerNote::digestMatches(v));
        QByteArray bad = v;
        // Offset 54 is the third body byte, inside the hashed range, so the stored digest no
        // longer fits.
        bad[54] = 'x';
        QVERIFY(!ZeMakerNote::digestMatches(bad));
    }

    void roundTrip_data()
    {
        QTest::addColumn<int>("parts");
        QTest::addColumn<int>("points");
        QTest::newRow("no parts") << 0 << 0;
        QTest::newRow("one part") << 1 << 4;
        QTest::newRow("many parts") << 12 << 40;
        QTest::newRow("empty outline") << 2 << 0;
        // 12 parts of 444 points: 64,188 bytes, near the limit.
        QTest::newRow("near the size limit") << 12 << 444;
    }

    // Container -> EXIF -> PNG chunk -> Exiv2 -> container, and the chunk's
    // layout parsed by hand.
    void roundTrip()
    {
        QFETCH(int, parts);
        QFETCH(int, points);
        const ZeDiagram src = sampleDiagram(parts, points);
        const QByteArray note =
            ZeMakerNote::buildValue(ZeMakerNote::guiddllV5(), ZeScopeDiagram::encodeBody(src));
        QVERIFY(note.size() <= ZePngExif::maxMakerNoteSize());
        const QByteArray png = ZePngExif::insertExif(plainPng(), note);
        QVERIFY(!png.isEmpty());
        QVERIFY(!QImage::fromData(png, "PNG").isNull());

        // Independent parse: zTXt right after IHDR, method 0, Exiv2's raw profile text.
        const QList<Chunk> chunks = chunksOf(png);
        // Header, text, image data and end chunk are the least a picture with a note can have.
        QVERIFY(chunks.size() >= 4);
        QCOMPARE(chunks[0].type, QByteArray("IHDR"));
        QCOMPARE(chunks[1].type, QByteArray("zTXt"));
        for (const Chunk& c : chunks)
            QVERIFY2(c.crcOk, c.type.constData());
        const QByteArray z = chunks[1].data;
        // The keyword ends at the NUL, one byte for the compression method follows, and the zlib
        // stream starts at nul + 2.
        const int nul = z.indexOf('\0');
        QCOMPARE(z.left(nul), QByteArray("Raw profile type exif"));
        QCOMPARE(int(z.at(nul + 1)), 0);
        QByteArray stream = z.mid(nul + 2);
        // qUncompress() expects the unpacked size as four big-endian bytes ahead of the stream.
        // The PNG chunk has no such field, so the text limit stands in for it.
        QByteArray sized(4, '\0');
        qToBigEndian<quint32>(quint32(ZePngExif::MaxProfileText), sized.data());
        const QByteArray text = qUncompress(sized + stream);
        QVERIFY(!text.isEmpty());
        QVERIFY(text.size() <= ZePngExif::MaxProfileText);
        // A full line holds 72 hex digits, or 36 bytes; the last line may be shorter.
        const QRegularExpression shape("^\\nexif\\n[ 0-9]{8}\\n([0-9a-f]{72}\\n)*[0-9a-f]{0,72}\\n$");
        QVERIFY(shape.match(QString::fromLatin1(text)).hasMatch());
        // The columns are fixed: "\nexif\n" takes 6 characters, the byte count 8 and a line end 1,
        // so the digits begin at 15.
        const int declared = text.mid(6, 8).trimmed().toInt();
        QByteArray hex = text.mid(15);
        hex.replace('\n', "");
        const QByteArray blob = QByteArray::fromHex(hex);
        QCOMPARE(blob.size(), declared);
        QCOMPARE(blob.left(6), QByteArray("Exif\0\0", 6));
        // Offsets inside the TIFF block count from its own start, so the six bytes of the Exif
        // prefix have to go first.
        const QByteArray tiff = blob.mid(6);
        QCOMPARE(tiff.left(4), QByteArray("II\x2a\x00", 4));
        // A directory starts with a 2-byte entry count, then 12-byte entries: tag at +2, type at
        // +4, count at +6, value or offset at +10. The first directory's sole entry points to the
        // EXIF directory, whose sole entry is the note.
        const quint32 ifd0 = le32(tiff, 4);
        QCOMPARE(le16(tiff, int(ifd0)), quint16(1));
        QCOMPARE(le16(tiff, int(ifd0) + 2), quint16(0x8769));
        const quint32 exifIfd = le32(tiff, int(ifd0) + 10);
        QCOMPARE(le16(tiff, int(exifIfd)), quint16(1));
        QCOMPARE(le16(tiff, int(exifIfd) + 2), quint16(0x927c));
        QCOMPARE(le16(tiff, int(exifIfd) + 4), quint16(7));
        QCOMPARE(int(le32(tiff, int(exifIfd) + 6)), note.size());
        // The field at +10 is an offset here because the note is longer than four bytes in every
        // row: even a diagram without parts makes 60. shortValues() covers notes that fit in the
        // field itself.
        QCOMPARE(tiff.mid(int(le32(tiff, int(exifIfd) + 10)), note.size()), note);

        // Through Exiv2.
        QByteArray value;
        QCOMPARE(ZeMakerNote::readValue(png, &value), ZeMakerNote::ReadOk);
        QCOMPARE(value, note);
        ZeDiagram back;
        QVERIFY(ZeScopeDiagram::decodePayload(ZeMakerNote::payloadOf(value), &back));
        QCOMPARE(back.kind, src.kind);
        QCOMPARE(back.parts.size(), src.parts.size());
        for (int i = 0; i < src.parts.size(); ++i) {
            QCOMPARE(back.parts[i].id, src.parts[i].id);
            QCOMPARE(back.parts[i].anchor, src.parts[i].anchor);
            QCOMPARE(back.parts[i].points.size(), src.parts[i].points.size());
            for (int k = 0; k < src.parts[i].points.size(); ++k) {
                QCOMPARE(back.parts[i].points[k].x, src.parts[i].points[k].x);
                QCOMPARE(back.parts[i].points[k].y, src.parts[i].points[k].y);
                QCOMPARE(back.parts[i].points[k].flag, src.parts[i].points[k].flag);
            }
        }
    }

    // Exiv2 refuses profile texts above 128 KiB; the writer's limit sits right there.
    void sizeLimit()
    {
        const int max = ZePngExif::maxMakerNoteSize();
        // The prefix, TIFF header and two one-entry directories add 6 + 8 + 18 + 18 = 50 bytes. A
        // note of 64580 gives 64630 bytes, or 129260 hex digits, with 1796 line ends and 15
        // characters in front: 131071, one below 128 KiB. One more note byte adds two digits and
        // crosses it.
        QCOMPARE(max, 64580);
        for (int n : {max, max + 1}) {
            QByteArray note = ZeMakerNote::guidMakerNote();
            note += QByteArray(n - 16, '\x5a');
            const QByteArray png = ZePngExif::insertExif(plainPng(), note);
            QByteArray value;
            const auto status = ZeMakerNote::readValue(png, &value);
            if (n == max) {
                QCOMPARE(status, ZeMakerNote::ReadOk);
                QCOMPARE(value, note);
            } else {
                // The case leaves open whether the writer or the reader turns the larger note
                // down; it must just not read back as good.
                QVERIFY(status != ZeMakerNote::ReadOk);
            }
        }
    }

    // Exiv2 0.27 lets standard-library exceptions through on some damaged
    // files (here std::overflow_error from a WebP whose RIFF size overflows);
    // reading and writing report them as Exiv2 failures instead of throwing.
    void exiv2StdExceptionsAreCaught()
    {
        // The explicit length keeps the zero bytes of the literal. The chunk announces 0x0a bytes,
        // which the ten zeros supply.
        const QByteArray webp =
            QByteArray("RIFF\xff\xff\xff\xffWEBPVP8X\x0a\0\0\0", 20) + QByteArray(10, '\0');
        g_log.clear();
        const QtMessageHandler old = qInstallMessageHandler(captureLog);
        // Starting with content shows that a failed call empties its output instead of leaving the
        // old bytes.
        QByteArray value("left over");
        const auto status = ZeMakerNote::readValue(webp, &value);
        QByteArray written("left over");
        const bool ok = ZeMakerNote::writeValue(webp, QByteArray(60, 'a'), &written);
        // A failing check returns from the function at once, so the handler has to be restored
        // before the first one.
        qInstallMessageHandler(old);
        QCOMPARE(status, ZeMakerNote::Exiv2Failed);
        QVERIFY(value.isEmpty());
        QVERIFY(!ok);
        QVERIFY(written.isEmpty());
        // One line from the read and one from the write.
        QCOMPARE(g_log.size(), 2);
        for (const QString& line : g_log)
            QVERIFY2(line.startsWith("Exiv2:"), qPrintable(line));
    }

    void insertRejectsNonPng()
    {
        QVERIFY(ZePngExif::insertExif("not a png at all", QByteArray(60, 'a')).isEmpty());
        // Twenty bytes hold the signature, the length and type of IHDR and just 4 of its 13 data
        // bytes.
        QVERIFY(ZePngExif::insertExif(plainPng().left(20), QByteArray(60, 'a')).isEmpty());
    }

    void payload_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("decoded");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("parts");
        const QByteArray sig = ZeMakerNote::guidMakerNote();
        ZeDiagram two = sampleDiagram(2, 3);
        // The whole value is 164 bytes: the header up to 60, then two records of 16 + 3 x 12 = 52.
        // The kind sits at 52 and the part count at 56; the cuts below rely on these offsets.
        const QByteArray full = ZeMakerNote::buildValue(ZeMakerNote::guiddllV5(), ZeScopeDiagram::encodeBody(two));
        QTest::newRow("whole") << full << true << 1 << 2;
        // The header must be whole before the kind and count are read.
        QTest::newRow("signature only") << sig << false << -1 << 0;
        QTest::newRow("17 bytes") << sig + QByteArray(1, '\0') << false << -1 << 0;
        // Ends right after the kind, yet the kind stays -1: a refused value leaves the diagram
        // untouched.
        QTest::newRow("header without count") << full.left(56) << false << -1 << 0;
        // The count still promises two parts. Running out of data ends the list early and is no
        // failure.
        QTest::newRow("header only") << full.left(60) << true << 1 << 0;
        QTest::newRow("wrong signature") << QByteArray(1, '\x0e') + full.mid(1) << false << -1 << 0;
        // A record cut short ends the list; the one before stays.
        QTest::newRow("last record cut") << full.left(full.size() - 5) << true << 1 << 1;
        // Record 0 is complete up to 112; of the next 16-byte record header only 10 bytes are
        // left.
        QTest::newRow("record header cut") << full.left(60 + 16 + 36 + 10) << true << 1 << 1;
        // A huge point count must not wrap the bounds check.
        QByteArray huge = full.left(60);
        // The count is 0x7fffffff. Times 12 bytes per point, 32-bit arithmetic would wrap to -12
        // and seem to fit into the 24 bytes that follow.
        huge += QByteArray::fromHex("00000000ffffff7f0000000000000000");
        huge += QByteArray(24, '\0');
        QTest::newRow("huge point count") << huge << true << 1 << 0;
        QByteArray negative = full;
        // The count becomes -4 and is taken as no parts, although two whole records follow.
        negative.replace(56, 4, QByteArray::fromHex("fcffffff"));
        QTest::newRow("negative count") << negative << true << 1 << 0;
        QByteArray wrongDigest = full;
        // Byte 40 lies in the digest. decodePayload() decodes such a value all the same; comparing
        // the digest is left to digestMatches().
        wrongDigest[40] = char(wrongDigest[40] ^ 0x55);
        QTest::newRow("wrong digest") << wrongDigest << true << 1 << 2;
    }

    void payload()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, decoded);
        QFETCH(int, kind);
        QFETCH(int, parts);
        ZeDiagram d;
        QCOMPARE(ZeScopeDiagram::decodePayload(ZeMakerNote::payloadOf(value), &d), decoded);
        QCOMPARE(d.kind, kind);
        QCOMPARE(d.parts.size(), parts);
    }

    // Only a byte-string MakerNote is ours to read; Exiv2 copies any other type
    // as count times its size, which a buffer of count bytes cannot hold.
    void makerNoteTypes_data()
    {
        // The type travels as a plain int and is cast back to Exiv2::TypeId in the test.
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("read");
        QTest::newRow("undefined, 1 byte") << int(Exiv2::undefined) << 1 << true;
        QTest::newRow("undefined, 4 bytes") << int(Exiv2::undefined) << 4 << true;
        QTest::newRow("undefined, 5 bytes") << int(Exiv2::undefined) << 5 << true;
        QTest::newRow("undefined, 300 bytes") << int(Exiv2::undefined) << 300 << true;
        // One byte per value, just like undefined, so the size would fit; the type alone decides.
        QTest::newRow("byte") << int(Exiv2::unsignedByte) << 40 << false;
        QTest::newRow("short, 1") << int(Exiv2::unsignedShort) << 1 << false;
        QTest::newRow("short, 200") << int(Exiv2::unsignedShort) << 200 << false;
        QTest::newRow("long") << int(Exiv2::unsignedLong) << 100 << false;
        QTest::newRow("rational") << int(Exiv2::unsignedRational) << 100 << false;
        QTest::newRow("float") << int(Exiv2::tiffFloat) << 100 << false;
        // 500 doubles take 4000 bytes, against a count of 500.
        QTest::newRow("double") << int(Exiv2::tiffDouble) << 500 << false;
    }

    void makerNoteTypes()
    {
        QFETCH(int, type);
        QFETCH(int, count);
        QFETCH(bool, read);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray file = exiv2Written(dir.filePath("note.png"), Exiv2::TypeId(type), count);
        QVERIFY(!file.isEmpty());
        g_log.clear();
        const QtMessageHandler old = qInstallMessageHandler(captureLog);
        QByteArray value("left over");
        const auto status = ZeMakerNote::readValue(file, &value);
        qInstallMessageHandler(old);
        if (read) {
            QCOMPARE(status, ZeMakerNote::ReadOk);
            QByteArray expected;
            // Repeats the sequence written by exiv2Written(): 1 up to 255, then 0, then 1 again,
            // which the 300-byte row reaches.
            for (int i = 0; i < count; ++i)
                expected += char((i + 1) % 256);
            QCOMPARE(value, expected);
            QVERIFY(g_log.isEmpty());
        } else {
            QCOMPARE(status, ZeMakerNote::WrongType);
            QVERIFY(value.isEmpty());
            QCOMPARE(g_log.size(), 1);
            QVERIFY2(g_log.first().startsWith("Exiv2: "), qPrintable(g_log.first()));
        }
    }

    // Our own writer: a value of up to four bytes lives in the entry itself,
    // so it reads back as its bytes, not as those of an offset.
    void shortValues_data()
    {
        QTest::addColumn<QByteArray>("note");
        QTest::newRow("1 byte") << QByteArray("\xa1", 1);
        // The explicit length keeps the trailing zero byte, which must survive as part of the
        // value.
        QTest::newRow("2 bytes") << QByteArray("\xa1\x00", 2);
        QTest::newRow("3 bytes") << QByteArray("\x01\x02\x03", 3);
        QTest::newRow("4 bytes") << QByteArray("\xff\xfe\xfd\xfc", 4);
        // The first size that no longer fits in the entry and is stored behind an offset.
        QTest::newRow("5 bytes") << QByteArray("\x05\x04\x03\x02\x01", 5);
    }

    void shortValues()
    {
        QFETCH(QByteArray, note);
        const QByteArray png = ZePngExif::insertExif(plainPng(), note);
        QVERIFY(!png.isEmpty());
        QByteArray value;
        QCOMPARE(ZeMakerNote::readValue(png, &value), ZeMakerNote::ReadOk);
        QCOMPARE(value.toHex(), note.toHex());
    }

    // A chunk whose length runs past the data: nothing is spliced, nothing
    // comes back (0xffffffff once put the new chunk inside the header).
    void insertRejectsBadLengths_data()
    {
        QTest::addColumn<int>("chunk"); // 0 header, 1 the chunk after it
        QTest::addColumn<quint32>("length");
        QTest::newRow("header 0x7fffffff") << 0 << 0x7fffffffu;
        QTest::newRow("header 0x80000000") << 0 << 0x80000000u;
        QTest::newRow("header 0xffffffff") << 0 << 0xffffffffu;
        QTest::newRow("header one past the data") << 0 << 0u; // set to the size below
        QTest::newRow("next chunk 0xfffffff0") << 1 << 0xfffffff0u;
        QTest::newRow("next chunk one past the data") << 1 << 0u;
    }

    void insertRejectsBadLengths()
    {
        QFETCH(int, chunk);
        QFETCH(quint32, length);
        QByteArray png = plainPng();
        // The length field of IHDR comes right after the signature. For the second chunk the
        // intact header length is used to step over IHDR, from 8 to 33.
        int at = 8;
        if (chunk == 1)
            at += 12 + int(qFromBigEndian<quint32>(png.constData() + 8));
        // A chunk at this offset ends exactly with the data when its length is size - at - 12; one
        // more runs past it. Zero in the row asks for this, since the picture's size is known only
        // here.
        if (length == 0) // a length that ends one byte past the data
            length = quint32(png.size() - at - 12 + 1);
        qToBigEndian<quint32>(length, png.data() + at);
        QVERIFY(ZePngExif::insertExif(png, QByteArray(60, 'a')).isEmpty());
        // The same picture with its lengths intact takes the chunk.
        QVERIFY(!ZePngExif::insertExif(plainPng(), QByteArray(60, 'a')).isEmpty());
    }

    // A record claiming a negative number of points has none; the record
    // after it is read from where that header ends, never from before it.
    void negativePointCount()
    {
        ZeDiagram d = sampleDiagram(3, 4);
        QByteArray value = ZeMakerNote::buildValue(ZeMakerNote::guiddllV5(), ZeScopeDiagram::encodeBody(d));
        // Record 0 starts at value offset 60; its point count follows the id.
        // Give it -10 points and remove its points from the data.
        const int pointsAt = 60 + 16;
        // Record 0 loses its four points of 12 bytes, so record 1 now starts right behind the
        // header, at 76. Taken at face value, -10 points would move the reader 120 bytes back, to
        // before the start of the value.
        value.remove(pointsAt, 4 * 12);
        value.replace(64, 4, QByteArray::fromHex("f6ffffff"));
        ZeDiagram back;
        QVERIFY(ZeScopeDiagram::decodePayload(ZeMakerNote::payloadOf(value), &back));
        QCOMPARE(back.parts.size(), 3);
        QCOMPARE(back.parts[0].id, 0);
        QVERIFY(back.parts[0].points.isEmpty());
        QCOMPARE(back.parts[0].anchor, d.parts[0].anchor);
        for (int i = 1; i < 3; ++i) {
            QCOMPARE(back.parts[i].id, i);
            QCOMPARE(back.parts[i].anchor, d.parts[i].anchor);
            QCOMPARE(back.parts[i].points.size(), 4);
            // The last point's y is i * 3 + 3, so 6 and 9: a record read from the wrong place
            // would show.
            QCOMPARE(back.parts[i].points[3].y, d.parts[i].points[3].y);
        }
    }

    void outline_data()
    {
        QTest::addColumn<QVariantList>("points"); // x, y, flag triples
        QTest::addColumn<QString>("elements");
        auto pts = [](std::initializer_list<double> v) {
            QVariantList l;
            for (double d : v)
                l << d;
            return l;
        };
        QTest::newRow("lines") << pts({10, 10, 0, 20, 10, 0, 20, 20, 0}) << "M10,10 L20,10 L20,20";
        // A path keeps a cubic as three elements: C for the first control point, then D for the
        // second and for the end point.
        QTest::newRow("two controls: cubic") << pts({10, 10, 0, 15, 5, 1, 25, 5, 1, 30, 10, 0})
                                            << "M10,10 C15,5 D25,5 D30,10";
        // A lone control point bends nothing, but it isn't discarded either. In the next row (15,
        // 5) stays pending past the line to (30, 10) and pairs with (35, 5) for the curve to (40,
        // 10).
        QTest::newRow("one control: line") << pts({10, 10, 0, 15, 5, 1, 30, 10, 0}) << "M10,10 L30,10";
        QTest::newRow("pending control carries on")
            << pts({10, 10, 0, 15, 5, 1, 30, 10, 0, 35, 5, 1, 40, 10, 0}) << "M10,10 L30,10 C15,5 D35,5 D40,10";
        // Two controls are already held when (27, 9) arrives, so it is ignored.
        QTest::newRow("third control dropped") << pts({10, 10, 0, 15, 5, 1, 25, 5, 1, 27, 9, 1, 30, 10, 0})
                                              << "M10,10 C15,5 D25,5 D30,10";
        // The point (-1, -1) is a mark and not drawn; the point after it becomes a move.
        QTest::newRow("separator starts a sub-path")
            << pts({10, 10, 0, 20, 10, 0, -1, -1, 0, 50, 50, 0, 60, 50, 0}) << "M10,10 L20,10 M50,50 L60,50";
        // A control point at (0, 0) counts as not given, which leaves one control and so a line.
        QTest::newRow("control at origin is unset") << pts({10, 10, 0, 0, 0, 1, 25, 5, 1, 30, 10, 0})
                                                   << "M10,10 L30,10";
        // The first point opens the path even when it is flagged as a control point.
        QTest::newRow("start takes any point") << pts({12, 8, 1, 20, 10, 0}) << "M12,8 L20,10";
        QTest::newRow("empty") << QVariantList() << "";
    }

    void outline()
    {
        QFETCH(QVariantList, points);
        QFETCH(QString, elements);
        QList<tagSPOINT> list;
        // Reads whole triples; an empty list runs no round and must give an empty path.
        for (int i = 0; i + 2 < points.size(); i += 3)
            list.append(tagSPOINT{points[i].toFloat(), points[i + 1].toFloat(), points[i + 2].toInt()});
        const QPainterPath path = ZeScopeDiagram::buildOutline(list);
        QStringList got;
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            const char* tag = e.type == QPainterPath::MoveToElement   ? "M"
                            : e.type == QPainterPath::LineToElement   ? "L"
                            : e.type == QPainterPath::CurveToElement  ? "C"
                                                                      : "D";
            got << QString("%1%2,%3").arg(tag).arg(e.x).arg(e.y);
        }
        QCOMPARE(got.join(' '), elements);
    }
};

QTEST_MAIN(TestMakerNote)
#include "tst_makernote.moc"
