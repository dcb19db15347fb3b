#ifndef ZEEXIFMANAGER_H
#define ZEEXIFMANAGER_H

// Draws annotation shapes into pictures, and keeps a picture's shapes in its
// EXIF MakerNote (the shape store; no page uses it yet).
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

class ZeShape;

// A MakerNote payload (the bytes after the signature).
struct Exiv2Info
{
    void* data = nullptr;
    int size = 0;
};

class ZeExifManager
{
public:
    static ZeExifManager& instance();

    // Paints the shapes in list order in image pixels. A picture whose format
    // cannot hold colour (palette, grey, mono) is first converted in place
    // to RGB32, or ARGB32 when it has alpha, so the colours survive. False
    // when nothing could be painted on it.
    bool burn(QImage& image, const QList<ZeShape*>& shapes);

    // Replaces the picture's shape block. The new file is written beside the
    // old one and takes its place only when complete; false leaves the file
    // as it was. An empty list does nothing.
    bool save(const QString& path, const QList<ZeShape*>& shapes);
    // New shapes owned by the caller; empty when the file holds none.
    QList<ZeShape*> load(const QString& path);

    // The shape block in a new buffer the caller releases with free().
    void getMeasureData(void** data, int& size, const QList<ZeShape*>& shapes);
    // The body size: count, records and their extra parts.
    int getMeasureSize(const QList<ZeShape*>& shapes);
    // Reads a payload that carries the shape block's kind signature; stops at
    // the first record that does not fit inside it or lacks the record
    // marker, and skips records no kind here can use (unknown kinds, point
    // counts a kind cannot take, sticker paths outside the sticker folder).
    // Digest and total are not checked.
    QList<ZeShape*> extractShapes(const Exiv2Info& info);

    static QByteArray measureBody(const QList<ZeShape*>& shapes);

private:
    ZeExifManager() = default;
};

#endif
