#ifndef ZETHUMBMANAGER_H
#define ZETHUMBMANAGER_H

// Small JPEG thumbnails inside a picture's own EXIF data, so that pages of
// pictures can be shown without decoding each picture in full.
#include <QImage>
#include <QString>

#include "zefinfo.h"

class ZeThumbManager
{
public:
    // Width of the thumbnails written into pictures.
    static constexpr int ThumbWidth = 216;
    // Width of the scaled copy returned for a picture without a thumbnail.
    static constexpr int FallbackWidth = 200;
    // Larger pictures are refused before they are decoded: almost eight
    // times the largest camera frame (3840 x 2160). A progressive JPEG of a
    // few kilobytes may declare any size, and decoding one of this size
    // already takes about 0.9 GB (four colour planes held whole).
    static constexpr qint64 MaxPixels = 64LL * 1000 * 1000;

    static ZeThumbManager& instance();

    // Stores a thumbnail of the picture at path into its EXIF data. Returns
    // false (and leaves the file as it was) when nothing was written.
    bool setThumbnail(const QString& path);
    // The embedded thumbnail, else the picture scaled to FallbackWidth; null
    // when the file cannot be read as a picture.
    QImage getThumbnail(const QString& path);
    // The same for a file's bytes; name is for messages and, for formats
    // without a signature, its suffix names the format.
    QImage getThumbnail(const QByteArray& bytes, const QString& name);

    // The picture at path, decoded only when it declares at most MaxPixels;
    // null (with a warning) otherwise or when it cannot be read.
    static QImage loadPicture(const QString& path);

    // The size a thumbnail of a w x h picture gets: ThumbWidth wide, the
    // height in proportion, truncated (at least 1).
    static QSize thumbSize(const QSize& picture);
    // The size of the fallback copy: FallbackWidth wide, height truncated.
    static QSize fallbackSize(const QSize& picture);

private:
    ZeThumbManager() = default;
    Q_DISABLE_COPY(ZeThumbManager)
};

#endif
