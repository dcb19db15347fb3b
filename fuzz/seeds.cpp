// Writes the fuzz targets' starting inputs into the build folder:
//   ze_fuzzseeds pictures DIAGRAM PAYLOAD THUMB SHAPES [LESSON_PICTURE...]
//   ze_fuzzseeds video DIR
// Pictures: small diagrams in JPEGs, the lesson pictures' payloads, pictures
// with and without EXIF thumbnails, a shape block of each kind. Video: tiny
// files from the player's own encoder (the ffmpeg tool adds others).
#include "motrel.h"
#include "zeborder.h"
#include "zeexifmanager.h"
#include "zemakernote.h"
#include "zeshape.h"
#include "zeshapefactory.h"
#include "zesticker.h"
#include "zethumbmanager.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <unistd.h>

namespace {

// A short write counts as a failure, just like a file that cannot be opened.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// The result is empty when Qt has no writer for the format; the WebP seed is skipped on that sign.
QByteArray encoded(const QImage& image, const char* format, int quality = 70)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

QImage testPicture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 160));
    QPainter p(&image);
    p.fillRect(w / 4, h / 4, w / 2, h / 2, QColor(230, 200, 40));
    return image;
}

// Both parts are always present. The flag lengthens only the second one, from three entries to
// eight, so each kind is encoded with a short and a longer point list.
ZeDiagram smallDiagram(int kind, bool withSubPath)
{
    ZeDiagram d;
    d.kind = kind;
    ZeDiagramPart a;
    a.id = SCOPE_EYEPIECE;
    a.anchor = QPointF(8, 8);
    a.points = {{2, 2, 0}, {14, 2, 0}, {16, 6, 1}, {16, 10, 1}, {14, 14, 0}, {2, 14, 0}};
    d.parts << a;
    ZeDiagramPart b;
    b.id = SCOPE_BASE;
    b.anchor = QPointF(20, 20);
    b.points = {{18, 18, 0}, {28, 18, 0}, {28, 28, 0}};
    if (withSubPath)
        b.points += {{-1, 0, 0}, {20, 20, 0}, {24, 20, 0}, {0, 0, 1}, {24, 24, 0}};
    d.parts << b;
    return d;
}

// Reads argv[2] to argv[5] unchecked, so the caller must have made sure of six arguments. Failed
// writes are gathered in `ok` and the remaining seeds are still written; a seed that cannot be
// built ends the run at once.
int pictures(char** argv, int argc)
{
    const QDir diagramDir(argv[2]), payloadDir(argv[3]), thumbDir(argv[4]), shapesDir(argv[5]);
    const QByteArray jpeg = encoded(testPicture(32, 24), "JPG");
    bool ok = true;

    // Diagrams: generated ones inside JPEGs, and the payloads of those and of
    // the lesson pictures.
    int n = 0;
    // Two kinds with and without the longer part give small0 to small3; small2, for example, is
    // kind 1 without it.
    for (int kind : {0, 1}) {
        for (bool sub : {false, true}) {
            const QByteArray body = ZeScopeDiagram::encodeBody(smallDiagram(kind, sub));
            // One value feeds two targets: embedded in the JPEG for the reader of whole pictures,
            // and reduced to its payload for the one that starts behind the container.
            const QByteArray value = ZeMakerNote::buildValue(ZeMakerNote::guiddllV5(), body);
            QByteArray picture;
            if (!ZeMakerNote::writeValue(jpeg, value, &picture))
                return 1;
            ok &= writeFile(diagramDir.filePath(QString("small%1.jpg").arg(n)), picture);
            ok &= writeFile(payloadDir.filePath(QString("small%1").arg(n)), ZeMakerNote::payloadOf(value));
            ++n;
        }
    }
    // The optional lesson pictures start at index 6. Each must hold a readable diagram, and its
    // seed takes the file name without the last suffix.
    for (int i = 6; i < argc; ++i) {
        QFile f(argv[i]);
        QByteArray value;
        if (!f.open(QIODevice::ReadOnly) || ZeMakerNote::readValue(f.readAll(), &value) != ZeMakerNote::ReadOk) {
            std::fprintf(stderr, "no diagram in %s\n", argv[i]);
            return 1;
        }
        ok &= writeFile(payloadDir.filePath(QFileInfo(argv[i]).completeBaseName()), ZeMakerNote::payloadOf(value));
    }

    // Thumbnails: a JPEG with one, without one, a PNG, a TIFF and a WebP.
    const QString withThumb = thumbDir.filePath("thumb.jpg");
    // Written first because setThumbnail works on a path and changes the file in place.
    ok &= writeFile(withThumb, encoded(testPicture(240, 160), "JPG"));
    if (!ZeThumbManager::instance().setThumbnail(withThumb)) {
        std::fprintf(stderr, "no thumbnail written\n");
        return 1;
    }
    ok &= writeFile(thumbDir.filePath("plain.jpg"), jpeg);
    ok &= writeFile(thumbDir.filePath("plain.png"), encoded(testPicture(20, 12), "PNG"));
    ok &= writeFile(thumbDir.filePath("plain.tif"), encoded(testPicture(16, 16), "TIFF"));
    // WebP: Exiv2 reads its metadata through a RIFF parser of its own.
    const QByteArray webp = encoded(testPicture(16, 16), "WEBP");
    // Qt may come without a WebP writer, so a missing one is no error. The same bytes serve both
    // targets that read whole pictures.
    if (!webp.isEmpty()) {
        ok &= writeFile(thumbDir.filePath("plain.webp"), webp);
        ok &= writeFile(diagramDir.filePath("plain.webp"), webp);
    }

    // Shape blocks: one per kind the store keeps, and all of them together.
    QList<ZeShape*> all;
    // Walks the enum's values from line to border; a kind the factory makes no shape for is passed
    // over and gets no file.
    for (int k = SHAPE_LINE; k <= SHAPE_BORDER; ++k) {
        ZeShape* s = ZeShapeFactory::createShape(eShapeType(k), nullptr);
        if (!s)
            continue;
        s->move(QPointF(10, 8));
        s->color = QColor(200, 30, 30);
        s->lineWidth = 2;
        // Assigned after the move above, so the move does not shift these points.
        if (k == SHAPE_PEN)
            s->pts = {QPointF(1, 2), QPointF(30, 20), QPointF(12, 40)};
        if (k == SHAPE_TEXT) {
            s->text = QStringLiteral("Zelle");
            s->fontSize = 12;
        }
        // The casts here and for the border rely on the factory returning the class that belongs
        // to the kind.
        if (k == SHAPE_STICKER)
            static_cast<ZeSticker*>(s)->setImage(ZeSticker::folder() + "00_happyface.svg");
        if (k == SHAPE_BORDER)
            static_cast<ZeBorder*>(s)->setBorderStyle(3);
        void* data = nullptr;
        int size = 0;
        ZeExifManager::instance().getMeasureData(&data, size, {s});
        // QByteArray copies the block, so the buffer can be freed right after the write. It is
        // released with free, not delete, and belongs to this function.
        ok &= writeFile(shapesDir.filePath(QString("kind%1").arg(k)),
                        QByteArray(static_cast<const char*>(data), size));
        std::free(data);
        // Kept alive for the combined block below and deleted together at the end.
        all << s;
    }
    void* data = nullptr;
    int size = 0;
    ZeExifManager::instance().getMeasureData(&data, size, all);
    ok &= writeFile(shapesDir.filePath("all"), QByteArray(static_cast<const char*>(data), size));
    std::free(data);
    qDeleteAll(all);
    return ok ? 0 : 1;
}

// Encodes eight frames into each container and stops at the first one that cannot be opened.
int video(const QDir& dir)
{
    Motrel_Init();
    struct Clip
    {
        const char* name;
        int w, h;
        const char* codec;
    };
    const Clip clips[] = {{"motrel.mp4", 64, 48, nullptr}, {"motrel.avi", 32, 24, nullptr},
                          {"motrel.wmv", 32, 32, nullptr}};
    for (const Clip& c : clips) {
        const QByteArray path = QFile::encodeName(dir.filePath(c.name));
        const int quality = 30;
        const float fps = 10.0f;
        const int64_t rate = 100000;
        HEncoder e = Encoder_Open(path.constData(), &c.w, &c.h, &quality, &fps, &rate, c.codec);
        if (!e) {
            std::fprintf(stderr, "cannot encode %s\n", path.constData());
            return 1;
        }
        // Rows are rounded up to 4 bytes: 64 pixels take 1536 bits, which makes 192 bytes.
        const int stride = (c.w * 24 + 31) / 32 * 4;
        std::vector<unsigned char> frame(size_t(stride) * c.h);
        // The pattern moves on by 31 per frame, so consecutive pictures differ and the encoder has
        // changes to store.
        for (int i = 0; i < 8; ++i) {
            for (size_t b = 0; b < frame.size(); ++b)
                frame[b] = (unsigned char)(b * 7 + i * 31);
            // Stamp 0: the encoder's own clock times the frames, as in a recording.
            Encoder_Push(e, frame.data(), 0);
            // Puts real time between the pushes; without it the clock would give the eight frames
            // almost the same time.
            usleep(40000);
        }
        Encoder_Close(e);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Created before any picture work, since Qt's image plugins and painting expect an application
    // object.
    QGuiApplication app(argc, argv);
    const QString what = argc > 1 ? argv[1] : QString();
    // The folders are checked by count only; a wrong count falls through to the usage text and
    // exit code 2, apart from the 1 of a failed run.
    if (what == "pictures" && argc >= 6)
        return pictures(argv, argc);
    if (what == "video" && argc == 3)
        return video(QDir(argv[2]));
    std::fprintf(stderr, "usage: %s pictures DIAGRAM PAYLOAD THUMB SHAPES [LESSON...] | video DIR\n", argv[0]);
    return 2;
}
