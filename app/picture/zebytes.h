#ifndef ZEBYTES_H
#define ZEBYTES_H

#include <QByteArray>
#include <QtEndian>

// Appending fixed-width integers to the byte blocks the program writes into
// pictures (EXIF chunks, shape records, part diagrams).
namespace ZeBytes {

template <typename T>
void appendLE(QByteArray& out, T v)
{
    char b[sizeof(T)];
    qToLittleEndian<T>(v, b);
    out.append(b, int(sizeof(T)));
}

template <typename T>
void appendBE(QByteArray& out, T v)
{
    char b[sizeof(T)];
    qToBigEndian<T>(v, b);
    out.append(b, int(sizeof(T)));
}

} // namespace ZeBytes

#endif
