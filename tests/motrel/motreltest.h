// Helpers shared by the video library's tests: generated RGB24 frames,
// ffprobe/ffmpeg runners and picture comparison.
#ifndef MOTRELTEST_H
#define MOTRELTEST_H

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

namespace mtest {

// Path of the built library, as the program loads it.
QString libraryPath();

// Runs a tool; returns its standard output, or a null array when it could not
// be started, timed out or exited with a non-zero status (stderr goes to
// *error when given).
QByteArray runTool(const QString& program, const QStringList& args,
                   QString* error = nullptr, int timeoutMs = 120000);
inline QByteArray runFfmpeg(const QStringList& args, QString* error = nullptr)
{
    return runTool(QStringLiteral("ffmpeg"), QStringList{"-nostdin", "-v", "error", "-y"} + args, error);
}

// A deterministic packed RGB24 frame: red rises left to right, green top to
// bottom, blue is a diagonal ramp, and a white-bordered square moves with the
// index. The three channels differ everywhere, so a swap of channels, a
// shifted row or a frame out of order shows up in a comparison.
QByteArray patternFrame(int width, int height, int index);

struct ProbePacket
{
    qint64 ptsMs = -1;
    qint64 dtsMs = -1;
    qint64 durationMs = -1;  // -1 when the file stores none
    qint64 size = 0;
    bool key = false;
    bool discard = false;
};

struct ProbeInfo
{
    bool ok = false;
    QString error;
    QString formatName;  // e.g. "mov,mp4,m4a,3gp,3g2,mj2", "asf", "avi"
    int streamCount = 0;
    qint64 durationMs = -1;  // of the whole file, as its header or index tells
    QString codecName;   // of the first video stream
    QString profile;
    int level = 0;
    int width = 0;
    int height = 0;
    QString pixFmt;
    QVector<ProbePacket> packets;  // of the first video stream, in file order
};

// ffprobe's view of the first video stream of a file, with all its packets.
ProbeInfo probe(const QString& path);

// Frames the first video stream decodes to, counted by ffprobe as a player
// would see them (edit lists applied); -1 on error.
int countDecodedFrames(const QString& path);

// All frames of the file decoded by ffmpeg as packed RGB24 at the stream's
// size (concatenated, width*height*3 bytes each), each frame once, without
// duplicates for gaps in the timing; null on error.
QByteArray decodeRgb(const QString& path);

// Peak signal-to-noise ratio in dB between two equal-sized byte arrays;
// 100 for identical arrays, 0 when the sizes differ.
double psnr(const QByteArray& a, const QByteArray& b);
double psnr(const uchar* a, const uchar* b, qsizetype n);

} // namespace mtest

#endif
