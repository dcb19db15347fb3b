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
Exiv2::Image::AutoPtr openFile(const QString& path)
{
    Exiv2::BasicIo::AutoPtr io(new Exiv2::FileIo(QFile::encodeName(path).toStdString()));
    return Exiv2::ImageFactory::open(io);
}

} // namespace

ZeThumbManager& ZeThumbManager::instance()
{
    static ZeThumbManager manager;
    return manager;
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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    const QByteArray bytes = file.readAll();
    file.close();
    return getThumbnail(bytes, path);
}

QImage ZeThumbManager::getThumbnail(const QByteArray& bytes, const QString& path)
{
    try {
        auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(bytes.constData()),
                                               long(bytes.size()));
        if (image.get()) {
            image->readMetadata();
            Exiv2::ExifThumbC thumb(image->exifData());
            const Exiv2::DataBuf data = thumb.copy();
            if (data.size_ > 0) {
                QByteArray jpeg = QByteArray::fromRawData(reinterpret_cast<const char*>(data.pData_),
                                                          int(data.size_));
                QBuffer buffer(&jpeg);
                buffer.open(QIODevice::ReadOnly);
                QImageReader reader(&buffer, "JPG");
                const QImage decoded = readBounded(reader, path + " (thumbnail)");
                // A thumbnail that does not decode falls through to the picture.
                if (!decoded.isNull())
                    return decoded;
            }
        }
    } catch (Exiv2::AnyError& e) {
        logExiv2(e.what());
    } catch (std::exception& e) {
        logExiv2(e.what());
    }

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The content decides; the suffix only helps formats without a signature.
    QImageReader reader(&buffer, QFileInfo(path).suffix().toLatin1());
    reader.setDecideFormatFromContent(true);
    const QImage picture = readBounded(reader, path);
    if (picture.isNull())
        return QImage();
    return picture.scaled(fallbackSize(picture.size()), Qt::IgnoreAspectRatio,
                          Qt::SmoothTransformation);
}
