/*
 * Checks how shapes are stored in the MakerNote of a JPEG and read back, from the bytes of one
 * record up to whole files. save and load run on real files, while extractShapes gets blocks built
 * by the helpers at the top, which write each field as told, so that a count or length can be
 * false on purpose. Exiv2 is also called directly, so results are not judged by the tested code
 * alone. Files get new names in one temporary folder, and Owned deletes the shapes that a list
 * points to.
 */
#include "measuretest.h"
#include "zeborder.h"
#include "zeexifmanager.h"
#include "zemakernote.h"
#include "zeshapefactory.h"
#include "zesticker.h"
#include "zetext.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <exiv2/exiv2.hpp>

#include <cstdlib>

using namespace MeasureTest;

namespace {
// Deletes the shapes of a list when it goes out of scope, also when a failed check leaves the test
// early. A list must have one Owned only, since a second would delete the same shapes again.
struct Owned
{
    QList<ZeShape*> list;
    Owned() = default;
    explicit Owned(const QList<ZeShape*>& l) : list(l) {}
    ~Owned() { qDeleteAll(list); }
};

const QString kSticker = ":/images/measure/sticker/00_happyface.svg";
const QString kText = QString::fromUtf8("Zelle ∅ 5 µm");

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // Opening for writing empties an existing file first. A short write counts as a failure.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Makes a colour ramp, so that a change in the picture data shows when pixels are compared. JPEG
// loses detail, so compare decoded files with each other and not with this pattern.
QByteArray jpegBytes(int w = 320, int h = 240)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPEG", 90);
    return bytes;
}

// Through Exiv2 directly, independent of the code under test.
int makerNoteCount(const QString& path)
{
    auto image = Exiv2::ImageFactory::open(path.toStdString());
    image->readMetadata();
    int n = 0;
    // Counts entries instead of looking the key up, since a lookup would stop at the first one and
    // hide a second.
    for (const auto& d : image->exifData())
        n += d.key() == "Exif.Photo.MakerNote";
    return n;
}

QByteArray thumbnailOf(const QString& path)
{
    auto image = Exiv2::ImageFactory::open(path.toStdString());
    image->readMetadata();
    Exiv2::ExifThumbC thumb(image->exifData());
    const Exiv2::DataBuf b = thumb.copy();
    return QByteArray(reinterpret_cast<const char*>(b.pData_), int(b.size_));
}

void putInt(QByteArray& out, qint32 v)
{
    char b[4];
    qToLittleEndian<qint32>(v, b);
    out.append(b, 4);
}

// One record as the store writes it, with every field settable.
QByteArray record(qint32 kind, qint32 n, const QList<QPoint>& pts = {}, qint32 marker = 1)
{
    // Nine 32-bit integers, 36 bytes, then 8 bytes for each point. By offset: 0 is the kind, 12
    // the line width or, for a text, the font size, 16 the marker, 24 the colour with red in the
    // lowest byte, and 32 the number of points.
    QByteArray r;
    putInt(r, kind);
    putInt(r, 0);
    putInt(r, 1);
    putInt(r, 3);
    putInt(r, marker);
    putInt(r, 0);
    putInt(r, 0x0000ff);
    putInt(r, 0);
    // n is written as given and not taken from pts, so a row can claim more points than follow.
    putInt(r, n);
    for (const QPoint& p : pts) {
        putInt(r, p.x());
        putInt(r, p.y());
    }
    return r;
}

// 36 + 2 * 8 = 52 bytes: a good record to put before or after a bad one.
QByteArray line() { return record(0, 2, {QPoint(1, 2), QPoint(30, 40)}); }

QList<QPoint> eight()
{
    // The corners of a 20 x 10 box come first, then the middles of its sides. Text records use all
    // eight, sticker records the first four.
    return {QPoint(0, 0), QPoint(20, 0), QPoint(20, 10), QPoint(0, 10),
            QPoint(0, 5), QPoint(10, 0), QPoint(20, 5), QPoint(10, 10)};
}

QByteArray utf16(const QString& s, bool terminated = true)
{
    QByteArray out;
    for (QChar c : s) {
        char b[2];
        qToLittleEndian<quint16>(c.unicode(), b);
        out.append(b, 2);
    }
    if (terminated)
        out.append(2, '\0');
    return out;
}

QByteArray withString(QByteArray rec, qint32 m, const QByteArray& units)
{
    // m counts 16-bit units including the closing 0, so "abc" goes with 4. It is written
    // unchecked, which lets a row give a wrong length.
    putInt(rec, m);
    return rec + units;
}

QByteArray border(qint32 style)
{
    QByteArray r = record(13, 0);
    // A border has no points; its style follows as one more integer, which makes 40 bytes.
    putInt(r, style);
    return r;
}

QByteArray payload(qint32 count, const QByteArray& records)
{
    QByteArray body;
    putInt(body, count);
    body += records;
    // buildValue puts an outer signature, a kind signature, a digest and the total size before the
    // body. The outer 16 bytes are cut off because extractShapes takes the block without them.
    // What is left has a header of 36 bytes, the count at offset 36 and the first record at 40.
    return ZeMakerNote::buildValue(ZeMakerNote::guiddllV5(), body).mid(ZeMakerNote::SignatureSize);
}

QList<int> kindsOf(const QList<ZeShape*>& shapes)
{
    QList<int> k;
    for (const ZeShape* s : shapes)
        k << s->type;
    return k;
}

QList<ZeShape*> extract(const QByteArray& bytes)
{
    // An exact-size heap copy, so the sanitizer sees any read past the end.
    Exiv2Info info;
    info.size = bytes.size();
    // malloc(0) may return null, so an empty input still gets one byte, while size keeps the true
    // length of 0.
    info.data = std::malloc(size_t(qMax(1, info.size)));
    memcpy(info.data, bytes.constData(), size_t(bytes.size()));
    const QList<ZeShape*> shapes = ZeExifManager::instance().extractShapes(info);
    // The buffer is freed here while the shapes live on, so extractShapes must neither free it nor
    // keep a pointer into it.
    std::free(info.data);
    return shapes;
}
} // namespace

Q_DECLARE_METATYPE(QList<int>)

class TestShapeStore : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Counts up over all tests, so that no test picks up a file another one wrote.
    int m_files = 0;

    QString freshJpeg()
    {
        const QString path = m_dir.filePath(QString("pic%1.jpg").arg(++m_files));
        writeAll(path, jpegBytes());
        return path;
    }

    // One of each kind the store keeps, with values that show truncation.
    QList<ZeShape*> everyKind()
    {
        QList<ZeShape*> shapes;
        // The list index equals the kind number, which roundTripThroughAJpeg relies on when it
        // looks up loaded.list[SHAPE_PEN].
        for (int k = 0; k <= 13; ++k) {
            ZeShape* s = ZeShapeFactory::createShape(eShapeType(k), nullptr);
            s->move(QPointF(0.9, -0.6));
            // The alpha of 77 is there to be lost: the record holds only red, green and blue, and
            // a loaded colour is opaque.
            s->color = QColor(10 + k, 100 + k, 200 + k, 77);
            s->lineStyle = k % 3;
            s->lineWidth = k + 1;
            if (k == SHAPE_PEN)
                s->pts = {QPointF(12.9, -3.7), QPointF(40.2, 50.99), QPointF(-0.5, 7)};
            if (k == SHAPE_TEXT) {
                s->text = kText;
                s->fontFamily = 8;
                s->fontSize = 21;
            }
            if (k == SHAPE_STICKER)
                static_cast<ZeSticker*>(s)->setImage(kSticker);
            if (k == SHAPE_BORDER)
                static_cast<ZeBorder*>(s)->setBorderStyle(7);
            shapes << s;
        }
        return shapes;
    }

private slots:
    void init() { resetContext(1000, 800); }

    void measureSize()
    {
        auto& em = ZeExifManager::instance();
        QCOMPARE(em.getMeasureSize({}), 4);
        Owned one({ZeShapeFactory::createShape(SHAPE_LINE, nullptr)});
        // 4 for the count, 36 for the fixed fields and 2 * 8 for the points.
        QCOMPARE(em.getMeasureSize(one.list), 56);
        auto* text = ZeShapeFactory::createShape(SHAPE_TEXT, nullptr);
        text->text = "abc";
        Owned t({text});
        // 4 + 36, then 8 * 8 for the points, 4 for the length and 4 * 2 for "abc" with its closing
        // 0.
        QCOMPARE(em.getMeasureSize(t.list), 116);
        Owned b({ZeShapeFactory::createShape(SHAPE_BORDER, nullptr)});
        // 4 + 36 and 4 for the border style, with no points.
        QCOMPARE(em.getMeasureSize(b.list), 44);
        // The size matches what is written.
        Owned all(everyKind());
        void* data = nullptr;
        int size = 0;
        em.getMeasureData(&data, size, all.list);
        // getMeasureSize counts the body only; the block adds 16 bytes of signature, 16 of digest
        // and 4 of total.
        QCOMPARE(size, em.getMeasureSize(all.list) + 36);
        std::free(data);
    }

    void blockBytes()
    {
        auto* l = ZeShapeFactory::createShape(SHAPE_LINE, nullptr);
        l->color = QColor("orange");
        // Three values show the cut towards zero for both signs: 12.9 to 12, -3.7 to -3 and -0.2
        // to 0. The fourth is far beyond 32 bits.
        l->pts = {QPointF(12.9, -3.7), QPointF(-0.2, 1e12)};
        Owned shapes({l});
        void* data = nullptr;
        int size = 0;
        ZeExifManager::instance().getMeasureData(&data, size, shapes.list);
        const QByteArray block(static_cast<const char*>(data), size);
        std::free(data);
        QCOMPARE(size, 36 + 56);
        QCOMPARE(block.left(16), QByteArray::fromHex("e102a12ecf6bae4f90a77208805eade6"));
        // The total counts the whole block with its header, 92 here.
        QCOMPARE(qFromLittleEndian<qint32>(block.constData() + 32), size);
        // The digest covers everything from the total on, so the total has to be in place before
        // the digest is made.
        QCOMPARE(QCryptographicHash::hash(block.mid(32), QCryptographicHash::Md5), block.mid(16, 16));
        const char* rec = block.constData() + 40;
        QCOMPARE(qFromLittleEndian<qint32>(rec + 16), 1);
        // Orange is red FF, green A5 and blue 00, and red goes into the lowest byte. Reading 64
        // bits also checks that the four bytes above the colour are 0.
        QCOMPARE(qFromLittleEndian<qint64>(rec + 24), qint64(0x00A5FF));
        QCOMPARE(qFromLittleEndian<qint32>(rec + 32), 2);
        QCOMPARE(qFromLittleEndian<qint32>(rec + 36), 12);
        QCOMPARE(qFromLittleEndian<qint32>(rec + 40), -3);
        QCOMPARE(qFromLittleEndian<qint32>(rec + 44), 0);
        QCOMPARE(qFromLittleEndian<qint32>(rec + 48), 2147483647); // clamped, not undefined
    }

    void roundTripThroughAJpeg()
    {
        const QString path = freshJpeg();
        const QImage before(path);
        Owned saved(everyKind());
        QVERIFY(ZeExifManager::instance().save(path, saved.list));
        QCOMPARE(QImage(path), before); // the picture data is untouched
        Owned loaded(ZeExifManager::instance().load(path));
        QCOMPARE(kindsOf(loaded.list), kindsOf(saved.list));
        for (int i = 0; i < saved.list.size(); ++i) {
            const ZeShape* a = saved.list[i];
            const ZeShape* b = loaded.list[i];
            QCOMPARE(b->pts.size(), a->pts.size());
            for (int k = 0; k < a->pts.size(); ++k)
                QCOMPARE(b->pts[k], QPointF(qint32(a->pts[k].x()), qint32(a->pts[k].y())));
            QCOMPARE(b->color, QColor(a->color.red(), a->color.green(), a->color.blue()));
            QCOMPARE(b->color.alpha(), 255);
            if (a->type != SHAPE_TEXT) {
                QCOMPARE(b->lineStyle, a->lineStyle);
                QCOMPARE(b->lineWidth, a->lineWidth);
            }
        }
        const ZeShape* pen = loaded.list[SHAPE_PEN];
        QCOMPARE(pen->pts[0], QPointF(12, -3));
        QCOMPARE(pen->pts[2], QPointF(0, 7));
        const ZeShape* text = loaded.list[SHAPE_TEXT];
        QCOMPARE(text->text, kText);
        QCOMPARE(text->fontFamily, 8);
        QCOMPARE(text->fontSize, 21);
        // The record has no room for a text's line style and width.
        QCOMPARE(text->lineStyle, 0);
        QCOMPARE(text->lineWidth, 2);
        QCOMPARE(loaded.list[SHAPE_STICKER]->text, kSticker);
        QCOMPARE(static_cast<const ZeBorder*>(loaded.list[SHAPE_BORDER])->borderStyle, 7);
        // The record holds only the style number, so loading has to derive the brush from style 7.
        QCOMPARE(static_cast<const ZeBorder*>(loaded.list[SHAPE_BORDER])->brushStyle, Qt::BDiagPattern);
    }

    void existingThumbnailKept()
    {
        const QString path = freshJpeg();
        const QByteArray thumb = jpegBytes(32, 24);
        {
            auto image = Exiv2::ImageFactory::open(path.toStdString());
            image->readMetadata();
            Exiv2::ExifThumb t(image->exifData());
            t.setJpegThumbnail(reinterpret_cast<const Exiv2::byte*>(thumb.constData()), long(thumb.size()));
            image->writeMetadata();
        }
        QCOMPARE(thumbnailOf(path), thumb);
        Owned shapes({ZeShapeFactory::createShape(SHAPE_LINE, nullptr)});
        QVERIFY(ZeExifManager::instance().save(path, shapes.list));
        QCOMPARE(thumbnailOf(path), thumb);
    }

    // The file is replaced by a complete copy: no temporary stays behind, and
    // the permissions are the old file's.
    void saveReplacesTheFileWhole()
    {
        const QString path = freshJpeg();
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
        const QStringList before = QDir(m_dir.path()).entryList(QDir::Files);
        Owned shapes({ZeShapeFactory::createShape(SHAPE_LINE, nullptr)});
        QVERIFY(ZeExifManager::instance().save(path, shapes.list));
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), before);
        // The mask keeps the read, write and execute bits of all classes of user. Qt also reports
        // the rights of the current user, and the test owns the file, so the User bits join the
        // Owner bits.
        QCOMPARE(QFile::permissions(path) & 0x7777,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadUser
                     | QFileDevice::WriteUser);
    }

    void emptyListLeavesTheFile()
    {
        const QString path = freshJpeg();
        Owned shapes({ZeShapeFactory::createShape(SHAPE_CIRCLE, nullptr)});
        // The circle is there to show that saving an empty list does not clear the store: save
        // reports success, the bytes stay the same and load still finds the circle.
        QVERIFY(ZeExifManager::instance().save(path, shapes.list));
        const QByteArray before = readAll(path);
        QVERIFY(ZeExifManager::instance().save(path, {}));
        QCOMPARE(readAll(path), before);
        Owned loaded(ZeExifManager::instance().load(path));
        QCOMPARE(kindsOf(loaded.list), QList<int>{SHAPE_CIRCLE});
    }

    void secondSaveReplacesTheFirst()
    {
        const QString path = freshJpeg();
        Owned first({ZeShapeFactory::createShape(SHAPE_CIRCLE, nullptr), ZeShapeFactory::createShape(SHAPE_STAR, nullptr)});
        Owned second({ZeShapeFactory::createShape(SHAPE_ARROW, nullptr)});
        QVERIFY(ZeExifManager::instance().save(path, first.list));
        QVERIFY(ZeExifManager::instance().save(path, second.list));
        QCOMPARE(makerNoteCount(path), 1);
        Owned loaded(ZeExifManager::instance().load(path));
        QCOMPARE(kindsOf(loaded.list), QList<int>{SHAPE_ARROW});
    }

    void failedSaveLeavesTheFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("no picture") << QByteArray("just some text, no picture at all\n").repeated(20);
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("jpeg start only") << jpegBytes().left(3);
    }
    void failedSaveLeavesTheFile()
    {
        QFETCH(QByteArray, content);
        const QString path = m_dir.filePath(QString("bad%1.jpg").arg(++m_files));
        QVERIFY(writeAll(path, content));
        Owned shapes({ZeShapeFactory::createShape(SHAPE_LINE, nullptr)});
        // Qt Test fails the test if the announced message never comes, so each row must make Exiv2
        // log something.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Exiv2:"));
        QVERIFY(!ZeExifManager::instance().save(path, shapes.list));
        QCOMPARE(readAll(path), content);
        QVERIFY(!ZeExifManager::instance().save(m_dir.filePath("missing.jpg"), shapes.list));
        QVERIFY(!QFile::exists(m_dir.filePath("missing.jpg")));
    }

    // Whatever the MakerNote holds, only a shape block gives shapes.
    void otherBlocksGiveNothing_data()
    {
        QTest::addColumn<QByteArray>("value");
        QByteArray body;
        putInt(body, 1);
        body += line();
        // Only the first 16 bytes, the outer signature, are swapped; the rest is a good block with
        // one line.
        QTest::newRow("foreign signature")
            << QByteArray::fromHex("00112233445566778899aabbccddeeff")
                   + ZeMakerNote::buildValue(ZeMakerNote::guiddllV5(), body).mid(16);
        QTest::newRow("foreign kind signature")
            << ZeMakerNote::buildValue(QByteArray::fromHex("0102030405060708090a0b0c0d0e0f10"), body);
        ZeDiagram diagram;
        diagram.kind = 2;
        // Diagrams are stored under the same kind signature as shapes, so the signature can't tell
        // them apart and the reader has to look at what follows it.
        for (int i = 0; i < 6; ++i) {
            ZeDiagramPart part;
            part.id = i;
            part.anchor = QPointF(120.5 + i, 80 + 2 * i);
            for (int k = 0; k < 9; ++k)
                part.points.append(tagSPOINT{float(10 * k + i), float(5 * k), k % 3 == 1 ? 1 : 0});
            diagram.parts.append(part);
        }
        QTest::newRow("part diagram")
            << ZeMakerNote::buildValue(ZeMakerNote::guiddllV5(), ZeScopeDiagram::encodeBody(diagram));
        // Eleven parts, a first outline point on the left edge: without a
        // marker check this reads as a stroke.
        diagram.kind = 1;
        for (int i = 6; i < 11; ++i)
            diagram.parts.append(diagram.parts[i - 6]);
        diagram.parts[0].points[1].x = 0;
        QTest::newRow("eleven-part diagram")
            << ZeMakerNote::buildValue(ZeMakerNote::guiddllV5(), ZeScopeDiagram::encodeBody(diagram));
        diagram.parts = diagram.parts.mid(0, 1);
        QTest::newRow("one-part diagram")
            << ZeMakerNote::buildValue(ZeMakerNote::guiddllV5(), ZeScopeDiagram::encodeBody(diagram));
        // Only 4 bytes follow the outer signature, far fewer than the header of 36.
        QTest::newRow("signature only") << ZeMakerNote::guidMakerNote() + QByteArray(4, '\0');
    }
    void otherBlocksGiveNothing()
    {
        QFETCH(QByteArray, value);
        const QString path = freshJpeg();
        QByteArray out;
        // The value goes in through writeValue, because save can only write shape blocks.
        QVERIFY(ZeMakerNote::writeValue(readAll(path), value, &out));
        QVERIFY(writeAll(path, out));
        Owned loaded(ZeExifManager::instance().load(path));
        QVERIFY(loaded.list.isEmpty());
    }

    // The reader trusts neither and needs neither.
    void wrongDigestOrTotalStillLoads_data()
    {
        QTest::addColumn<int>("offset");
        QTest::newRow("digest") << 20;
        QTest::newRow("total") << 33;
    }
    void wrongDigestOrTotalStillLoads()
    {
        QFETCH(int, offset);
        QByteArray p = payload(2, line() + border(3));
        // XOR with a value other than 0 is sure to change the byte. Offset 20 lies in the digest
        // (16 to 31) and 33 in the total (32 to 35).
        p[offset] = char(p[offset] ^ 0x5a);
        const QString path = freshJpeg();
        QByteArray out;
        QVERIFY(ZeMakerNote::writeValue(readAll(path), ZeMakerNote::guidMakerNote() + p, &out));
        QVERIFY(writeAll(path, out));
        Owned loaded(ZeExifManager::instance().load(path));
        QCOMPARE(kindsOf(loaded.list), (QList<int>{SHAPE_LINE, SHAPE_BORDER}));
    }

    // Damaged or hostile blocks: the shapes before the damage, or none, and
    // never a read outside the payload (run under the sanitizer build).
    void damagedStore_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<int>>("kinds");
        // 92 bytes: 36 of header, 4 of count and 52 of record. The cuts below leave 1, 36, 39, 40
        // and 91 of them, and none holds a whole record.
        const QByteArray good = payload(1, line());
        const QByteArray text = withString(record(10, 8, eight()), 4, utf16("abc"));
        QTest::newRow("intact") << payload(3, line() + text + border(2)) << QList<int>{0, 10, 13};
        QTest::newRow("1 byte") << good.left(1) << QList<int>{};
        QTest::newRow("header only") << good.left(36) << QList<int>{};
        QTest::newRow("39 bytes") << good.left(39) << QList<int>{};
        QTest::newRow("count only") << good.left(40) << QList<int>{};
        QTest::newRow("record cut short") << good.left(good.size() - 1) << QList<int>{};
        // The count is only an upper limit: reading ends with the data, and both lines are kept.
        QTest::newRow("count beyond the data") << payload(1000, line() + line()) << QList<int>{0, 0};
        QTest::newRow("negative count") << payload(-1, line()) << QList<int>{};
        QTest::newRow("most negative count") << payload(INT_MIN, line()) << QList<int>{};
        QTest::newRow("negative n") << payload(2, line() + record(0, -2, {QPoint(1, 1), QPoint(2, 2)}))
                                    << QList<int>{0};
        // 8 * 0x20000001 is 0x100000008, which becomes 8 when cut to 32 bits. That would match the
        // single point present, so the size has to be worked out in a wider type or n be limited
        // first.
        QTest::newRow("8n overflows 32 bits") << payload(2, line() + record(11, 0x20000001, {QPoint(1, 1)}))
                                              << QList<int>{0};
        QTest::newRow("n past the end") << payload(2, line() + record(11, 3, {QPoint(1, 1)})) << QList<int>{0};
        // m has to count at least the closing 0, so a length of 0 is as wrong as a negative one.
        QTest::newRow("m zero") << payload(2, line() + withString(record(10, 8, eight()), 0, QByteArray()))
                                << QList<int>{0};
        QTest::newRow("m negative") << payload(2, line() + withString(record(10, 8, eight()), -4, utf16("ab")))
                                    << QList<int>{0};
        QTest::newRow("m past the end") << payload(2, line() + withString(record(10, 8, eight()), 1000, utf16("ab")))
                                        << QList<int>{0};
        QTest::newRow("m huge") << payload(2, line() + withString(record(10, 8, eight()), INT_MAX, utf16("ab")))
                                << QList<int>{0};
        QTest::newRow("m missing") << payload(2, line() + record(12, 4, eight().mid(0, 4))) << QList<int>{0};
        // Three units hold "abc" and leave no place for the closing 0, so the text is dropped.
        QTest::newRow("string without its 0")
            << payload(2, line() + withString(record(10, 8, eight()), 3, utf16("abc", false))) << QList<int>{0};
        // m is 6: "ab" with its 0, then three more units. The text is kept, and the next record
        // starts after all six units, not right after the 0.
        QTest::newRow("string ends early") << payload(2, withString(record(10, 8, eight()), 6, utf16("ab") + utf16("xyz", false)) + line())
                                           << QList<int>{10, 0};
        QTest::newRow("border style missing") << payload(2, line() + record(13, 0)) << QList<int>{0};
        // In the rows named skipped, a good record follows the unusable one. The size of the bad
        // record is still known, so the reader steps over it and goes on.
        QTest::newRow("kind 99 skipped") << payload(3, line() + record(99, 1, {QPoint(5, 5)}) + border(1))
                                         << QList<int>{0, 13};
        QTest::newRow("negative kind skipped") << payload(2, record(-7, 0) + line()) << QList<int>{0};
        QTest::newRow("crop kind skipped") << payload(2, record(14, 8, eight()) + line()) << QList<int>{0};
        // A known kind with the wrong number of points is skipped too.
        QTest::newRow("3-point rectangle skipped")
            << payload(2, record(4, 3, {QPoint(0, 0), QPoint(1, 1), QPoint(2, 2)}) + line()) << QList<int>{0};
        QTest::newRow("1-point line skipped") << payload(2, record(0, 1, {QPoint(0, 0)}) + line()) << QList<int>{0};
        // The path comes from the picture file, so it must name something in the sticker folder.
        // Reading /dev/zero would never come to an end.
        QTest::newRow("sticker /dev/zero skipped")
            << payload(2, withString(record(12, 4, eight().mid(0, 4)), 10, utf16("/dev/zero")) + line())
            << QList<int>{0};
        // This path starts with the right folder, so a check of the prefix alone would let it
        // through.
        QTest::newRow("sticker climbing out skipped")
            << payload(2, withString(record(12, 4, eight().mid(0, 4)), 33, utf16(":/images/measure/sticker/../../x")) + line())
            << QList<int>{0};
        QTest::newRow("sticker from the folder kept")
            << payload(1, withString(record(12, 4, eight().mid(0, 4)), kSticker.size() + 1, utf16(kSticker)))
            << QList<int>{12};
        QTest::newRow("record without its marker") << payload(2, line() + record(0, 2, {QPoint(0, 0), QPoint(1, 1)}, 0))
                                                   << QList<int>{0};
    }
    void damagedStore()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<int>, kinds);
        Owned shapes(extract(bytes));
        QCOMPARE(kindsOf(shapes.list), kinds);
        // An Exiv2Info that was never filled must give an empty list as well.
        Exiv2Info none;
        QVERIFY(ZeExifManager::instance().extractShapes(none).isEmpty());
    }

    void hostileStylesAreBounded()
    {
        QByteArray rec = record(0, 2, {QPoint(0, 0), QPoint(10, 0)});
        // Offset 12 is the line width of a line and the font size of a text. INT_MAX is held down
        // to 100, and -50 is raised to 1.
        qToLittleEndian<qint32>(INT_MAX, rec.data() + 12);
        QByteArray text = withString(record(10, 8, eight()), 2, utf16("a"));
        qToLittleEndian<qint32>(-50, text.data() + 12);
        Owned shapes(extract(payload(2, rec + text)));
        QCOMPARE(shapes.list.size(), 2);
        QCOMPARE(shapes.list[0]->lineWidth, 100);
        QCOMPARE(shapes.list[1]->fontSize, 1);
    }

    void damagedFiles_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("truncated jpeg") << "truncated";
        QTest::newRow("no picture") << "text";
        QTest::newRow("empty") << "empty";
        QTest::newRow("missing") << "missing";
    }
    void damagedFiles()
    {
        QFETCH(QString, damage);
        const QString path = freshJpeg();
        Owned saved(everyKind());
        QVERIFY(ZeExifManager::instance().save(path, saved.list));
        const QByteArray bytes = readAll(path);
        if (damage == "truncated") {
            writeAll(path, bytes.left(bytes.size() / 2));
            // Exiv2 may or may not read the start; either way no harm.
            Owned loaded(ZeExifManager::instance().load(path));
            QVERIFY(loaded.list.isEmpty() || kindsOf(loaded.list) == kindsOf(saved.list));
            // Cut from the bytes kept in memory, not from the file that was halved above.
            writeAll(path, bytes.left(200)); // cut inside the EXIF segment
            Owned cut(ZeExifManager::instance().load(path));
            QVERIFY(cut.list.size() <= saved.list.size());
        } else if (damage == "text") {
            writeAll(path, "not a picture\n");
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Exiv2:"));
            QVERIFY(ZeExifManager::instance().load(path).isEmpty());
        } else if (damage == "empty") {
            writeAll(path, QByteArray());
            QVERIFY(ZeExifManager::instance().load(path).isEmpty());
        } else {
            QVERIFY(ZeExifManager::instance().load(m_dir.filePath("nothing-here.jpg")).isEmpty());
        }
    }
};

QTEST_MAIN(TestShapeStore)
#include "tst_shapestore.moc"
