#include "zethumbmanager.h"

#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <exiv2/exiv2.hpp>

#include <exception>

namespace {

// Decodes what the reader points at unless it declares more pixels than we
// are willing to allocate; a file that lies about its size is caught before
// the decoder reserves memory for it.
QImage readBounded(QImageReader& reader, const QString& what)
{
    const QSize declared = reader.size();
    if (declared.isValid()
        && qint64(declared.width()) * qint64(declared.height()) > ZeThumbManager::MaxPixels) {
        qWarning().noquote() << "Picture too large:" << what << declared.width() << "x"
                             << declared.height();
        return QImage();
    }
    return reader.read();
}

QImage loadBounded(const QString& path)
{
    QImageReader reader(path);
    return readBounded(reader, path);
}

void logExiv2(const char* message)
{
    qDebug().noquote() << "Exiv2:" << QString::fromLocal8Bit(message);
}

// Opens the file through plain file access: the path form of
// ImageFactory::open would pick network access for "http://..." names.
auto openFile(const QString& path)
{
    const std::string name = QFile::encodeName(path).toStdString();
    Exiv2::BasicIo::AutoPtr io(new Exiv2::FileIo(name));
    auto image = Exiv2::ImageFactory::open(io);
    // As the path form does: an unknown type is an error, not a null image.
    if (!image.get())
        throw Exiv2::Error(Exiv2::kerFileContainsUnknownImageType, name);
    return image;
}

// The EXIF thumbnail of the picture open() gives; null when there is none or
// it does not decode (the caller then falls back to the picture).
template <typename Open>
QImage exifThumbnail(const Open& open, const QString& what)
{
    try {
        auto image = open();
        if (!image.get())
            return QImage();
        image->readMetadata();
        Exiv2::ExifThumbC thumb(image->exifData());
        const Exiv2::DataBuf data = thumb.copy();
        if (data.size_ <= 0)
            return QImage();
        QByteArray jpeg =
            QByteArray::fromRawData(reinterpret_cast<const char*>(data.pData_), int(data.size_));
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "JPG");
        return readBounded(reader, what + " (thumbnail)");
    } catch (Exiv2::AnyError& e) {
        logExiv2(e.what());
    } catch (std::exception& e) {
        logExiv2(e.what());
    }
    return QImage();
}

QImage scaledFallback(const QImage& picture)
{
    if (picture.isNull())
        return QImage();
    return picture.scaled(ZeThumbManager::fallbackSize(picture.size()), Qt::IgnoreAspectRatio,
                          Qt::SmoothTransformation);
}

} // namespace

ZeThumbManager& ZeThumbManager::instance()
{
    static ZeThumbManager manager;
    return manager;
}

QImage ZeThumbManager::loadPicture(const QString& path)
{
    return loadBounded(path);
}

QSize ZeThumbManager::thumbSize(const QSize& picture)
{
    if (picture.width() <= 0 || picture.height() <= 0)
        return QSize();
    const qint64 h = qint64(picture.height()) * ThumbWidth / picture.width();
    return QSize(ThumbWidth, int(qMax<qint64>(1, h)));
}

QSize ZeThumbManager::fallbackSize(const QSize& picture)
{
    if (picture.width() <= 0 || picture.height() <= 0)
        return QSize();
    const int h = int(picture.height() * double(FallbackWidth) / picture.width());
    return QSize(FallbackWidth, qMax(1, h));
}

bool ZeThumbManager::setThumbnail(const QString& path)
{
    const QImage picture = loadBounded(path);
    if (picture.isNull())
        return false;
    const QImage small = picture.scaled(thumbSize(picture.size()), Qt::IgnoreAspectRatio,
                                        Qt::SmoothTransformation);

    // Encoded in memory: a file in the shared temporary folder could be stale,
    // planted or unwritable.
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        if (small.isNull() || !small.save(&buffer, "JPG", 100))
            return false;
    }
    if (jpeg.isEmpty())
        return false;

    try {
        auto image = openFile(path);
        if (!image.get())
            return false;
        image->readMetadata();
        Exiv2::ExifData exif = image->exifData();
        Exiv2::ExifThumb thumb(exif);
        thumb.setJpegThumbnail(reinterpret_cast<const Exiv2::byte*>(jpeg.constData()),
                               long(jpeg.size()));
        image->setExifData(exif);
        image->writeMetadata();
        return true;
    } catch (Exiv2::AnyError& e) {
        logExiv2(e.what());
    } catch (std::exception& e) {
        logExiv2(e.what());
    }
    return false;
}

QImage ZeThumbManager::getThumbnail(const QString& path)
{
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QImage();
    }

    // Exiv2 reads only the metadata segments, not the whole picture: a page
    // of saved pictures opens several times faster than from whole files.
    const QImage thumb = exifThumbnail([&path] { return openFile(path); }, path);
    if (!thumb.isNull())
        return thumb;
    return scaledFallback(loadBounded(path));
}

QImage ZeThumbManager::getThumbnail(const QByteArray& bytes, const QString& name)
{
    const QImage thumb = exifThumbnail(
        [&bytes] {
            return Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(bytes.constData()),
                                             long(bytes.size()));
        },
        name);
    if (!thumb.isNull())
        return thumb;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The content decides; the suffix only helps formats without a signature.
    QImageReader reader(&buffer, QFileInfo(name).suffix().toLatin1());
    reader.setDecideFormatFromContent(true);
    return scaledFallback(readBounded(reader, name));
}
