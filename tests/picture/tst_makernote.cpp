#include "zemakernote.h"
#include "zepngexif.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QRegularExpression>
#include <QtEndian>
#include <QtTest>

// The container, its EXIF and PNG wrapping as written by our code, read back
// through Exiv2 and checked against an independent parse of the chunk.
namespace {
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
        crc ^= quint8(ch);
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
        QCOMPARE(v.size(), 52 + 5);
        QCOMPARE(v.left(16).toHex(), QByteArray("0d78f9549a0ac04988881fe8e570874a"));
        QCOMPARE(v.mid(16, 16).toHex(), QByteArray("e102a12ecf6bae4f90a77208805eade6"));
        QCOMPARE(qint32(le32(v, 48)), 36 + 5);
        QCOMPARE(v.mid(32, 16), QCryptographicHash::hash(v.mid(48), QCryptographicHash::Md5));
        QCOMPARE(v.mid(52), body);
        QVERIFY(ZeMakerNote::digestMatches(v));
        QByteArray bad = v;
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
        QVERIFY(chunks.size() >= 4);
        QCOMPARE(chunks[0].type, QByteArray("IHDR"));
        QCOMPARE(chunks[1].type, QByteArray("zTXt"));
        for (const Chunk& c : chunks)
            QVERIFY2(c.crcOk, c.type.constData());
        const QByteArray z = chunks[1].data;
        const int nul = z.indexOf('\0');
        QCOMPARE(z.left(nul), QByteArray("Raw profile type exif"));
        QCOMPARE(int(z.at(nul + 1)), 0);
        QByteArray stream = z.mid(nul + 2);
        QByteArray sized(4, '\0');
        qToBigEndian<quint32>(quint32(ZePngExif::MaxProfileText), sized.data());
        const QByteArray text = qUncompress(sized + stream);
        QVERIFY(!text.isEmpty());
        QVERIFY(text.size() <= ZePngExif::MaxProfileText);
        const QRegularExpression shape("^\\nexif\\n[ 0-9]{8}\\n([0-9a-f]{72}\\n)*[0-9a-f]{0,72}\\n$");
        QVERIFY(shape.match(QString::fromLatin1(text)).hasMatch());
        const int declared = text.mid(6, 8).trimmed().toInt();
        QByteArray hex = text.mid(15);
        hex.replace('\n', "");
        const QByteArray blob = QByteArray::fromHex(hex);
        QCOMPARE(blob.size(), declared);
        QCOMPARE(blob.left(6), QByteArray("Exif\0\0", 6));
        const QByteArray tiff = blob.mid(6);
        QCOMPARE(tiff.left(4), QByteArray("II\x2a\x00", 4));
        const quint32 ifd0 = le32(tiff, 4);
        QCOMPARE(le16(tiff, int(ifd0)), quint16(1));
        QCOMPARE(le16(tiff, int(ifd0) + 2), quint16(0x8769));
        const quint32 exifIfd = le32(tiff, int(ifd0) + 10);
        QCOMPARE(le16(tiff, int(exifIfd)), quint16(1));
        QCOMPARE(le16(tiff, int(exifIfd) + 2), quint16(0x927c));
        QCOMPARE(le16(tiff, int(exifIfd) + 4), quint16(7));
        QCOMPARE(int(le32(tiff, int(exifIfd) + 6)), note.size());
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
                QVERIFY(status != ZeMakerNote::ReadOk);
            }
        }
    }

    void insertRejectsNonPng()
    {
        QVERIFY(ZePngExif::insertExif("not a png at all", QByteArray(60, 'a')).isEmpty());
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
        const QByteArray full = ZeMakerNote::buildValue(ZeMakerNote::guiddllV5(), ZeScopeDiagram::encodeBody(two));
        QTest::newRow("whole") << full << true << 1 << 2;
        // The header must be whole before the kind and count are read.
        QTest::newRow("signature only") << sig << false << -1 << 0;
        QTest::newRow("17 bytes") << sig + QByteArray(1, '\0') << false << -1 << 0;
        QTest::newRow("header without count") << full.left(56) << false << -1 << 0;
        QTest::newRow("header only") << full.left(60) << true << 1 << 0;
        QTest::newRow("wrong signature") << QByteArray(1, '\x0e') + full.mid(1) << false << -1 << 0;
        // A record cut short ends the list; the one before stays.
        QTest::newRow("last record cut") << full.left(full.size() - 5) << true << 1 << 1;
        QTest::newRow("record header cut") << full.left(60 + 16 + 36 + 10) << true << 1 << 1;
        // A huge point count must not wrap the bounds check.
        QByteArray huge = full.left(60);
        huge += QByteArray::fromHex("00000000ffffff7f0000000000000000");
        huge += QByteArray(24, '\0');
        QTest::newRow("huge point count") << huge << true << 1 << 0;
        QByteArray negative = full;
        negative.replace(56, 4, QByteArray::fromHex("fcffffff"));
        QTest::newRow("negative count") << negative << true << 1 << 0;
        QByteArray wrongDigest = full;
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
        QTest::newRow("two controls: cubic") << pts({10, 10, 0, 15, 5, 1, 25, 5, 1, 30, 10, 0})
                                            << "M10,10 C15,5 D25,5 D30,10";
        QTest::newRow("one control: line") << pts({10, 10, 0, 15, 5, 1, 30, 10, 0}) << "M10,10 L30,10";
        QTest::newRow("pending control carries on")
            << pts({10, 10, 0, 15, 5, 1, 30, 10, 0, 35, 5, 1, 40, 10, 0}) << "M10,10 L30,10 C15,5 D35,5 D40,10";
        QTest::newRow("third control dropped") << pts({10, 10, 0, 15, 5, 1, 25, 5, 1, 27, 9, 1, 30, 10, 0})
                                              << "M10,10 C15,5 D25,5 D30,10";
        QTest::newRow("separator starts a sub-path")
            << pts({10, 10, 0, 20, 10, 0, -1, -1, 0, 50, 50, 0, 60, 50, 0}) << "M10,10 L20,10 M50,50 L60,50";
        QTest::newRow("control at origin is unset") << pts({10, 10, 0, 0, 0, 1, 25, 5, 1, 30, 10, 0})
                                                   << "M10,10 L30,10";
        QTest::newRow("start takes any point") << pts({12, 8, 1, 20, 10, 0}) << "M12,8 L20,10";
        QTest::newRow("empty") << QVariantList() << "";
    }

    void outline()
    {
        QFETCH(QVariantList, points);
        QFETCH(QString, elements);
        QList<tagSPOINT> list;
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
