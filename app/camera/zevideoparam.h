#ifndef ZEVIDEOPARAM_H
#define ZEVIDEOPARAM_H

#include <QString>

// Container of a recording; the file extension follows from it. Stored
// values outside the list must stay representable, hence the fixed type.
enum eVideoFormat : int {
    VIDEO_FORMAT_MP4 = 0,
    VIDEO_FORMAT_WMV = 1,
    VIDEO_FORMAT_AVI = 2
};

// What the record dialog hands to a recording.
struct VideoParam {
    int format = VIDEO_FORMAT_MP4; // eVideoFormat
    QString dir;                   // folder of the video file
    QString fileName;              // without extension
    int bitRate = 10000000;        // bit/s
    int quality = 80;              // 25 to 100
};

#endif // ZEVIDEOPARAM_H
