/*
 * Runs the ffmpeg and ffprobe tools and turns their output into values the tests can compare, next
 * to a generator of test frames and a picture comparison. probe, countDecodedFrames and decodeRgb
 * all end in runTool, where a null array means failure and an empty one success. No state is kept
 * between calls, and a run blocks the caller until the tool has ended or was killed.
 */
#include "motreltest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <cmath>

namespace mtest {

QString libraryPath()
{
    return QStringLiteral(ZE_OUT_DIR "/libmotrel.so");
}

QByteArray runTool(const QString& program, const QStringList& args, QString* error, int timeoutMs)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(10000)) {
        if (error)
            *error = program + ": " + p.errorString();
        return QByteArray();
    }
    // The tool sees the end of its input at once, so it cannot sit waiting for keys.
    p.closeWriteChannel();
    QByteArray out;
    // Read as we go so a large output never fills the pipe.
    while (p.state() != QProcess::NotRunning) {
        // The limit holds for each silent stretch of standard output, not for the whole run, as
        // every chunk starts a new wait. A false return with the process already ended is a normal
        // way out, hence the second test.
        if (!p.waitForReadyRead(timeoutMs) && p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished();
            if (error)
                *error = program + ": timed out";
            return QByteArray();
        }
        out += p.readAllStandardOutput();
    }
    // Output that came between the last read and the exit is still buffered here.
    out += p.readAllStandardOutput();
    const QByteArray err = p.readAllStandardError();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (error)
            *error = program + " failed: " + QString::fromLocal8Bit(err);
        return QByteArray();
    }
    // Warnings land here after a good run too, so callers must judge by the null array and not by
    // this text.
    if (error)
        *error = QString::fromLocal8Bit(err);
    if (out.isNull())
        out = QByteArray("");  // empty but not null: the tool ran fine
    return out;
}

QByteArray patternFrame(int width, int height, int index)
{
    QByteArray f(width * height * 3, '\0');
    uchar* p = reinterpret_cast<uchar*>(f.data());
    // The square is a quarter of the shorter side, and the modulo keeps it inside the frame: at
    // 160x120 the side is 30, and index 20 gives sx = 140 % 130 = 10 and sy = 100 % 90 = 10.
    const int side = qMax(4, qMin(width, height) / 4);
    const int sx = (index * 7) % qMax(1, width - side);
    const int sy = (index * 5) % qMax(1, height - side);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uchar* px = p + (y * width + x) * 3;
            // Red runs from 30 to 225, green from 225 to 30, blue from 60 to 180. The qMax calls
            // avoid a division by zero in frames one pixel wide or high.
            int r = 30 + 195 * x / qMax(1, width - 1);
            int g = 225 - 195 * y / qMax(1, height - 1);
            int b = 60 + (120 * (x + y)) / qMax(1, width + height - 2);
            const bool inSquare = x >= sx && x < sx + side && y >= sy && y < sy + side;
            if (inSquare) {
                const bool border = x < sx + 2 || x >= sx + side - 2 || y < sy + 2 || y >= sy + side - 2;
                if (border)
                    r = g = b = 250;
                else {
                    r = 20;
                    g = 90;
                    b = 230;
                }
            }
            px[0] = uchar(r);
            px[1] = uchar(g);
            px[2] = uchar(b);
        }
    }
    return f;
}

// Ticks times the time base num/den, in ms: 512 ticks at 1/12800 give 40. A missing value gives
// -1.
static qint64 toMs(const QJsonValue& v, qint64 num, qint64 den)
{
    if (!v.isDouble() || den == 0)
        return -1;
    const double t = v.toDouble() * double(num) * 1000.0 / double(den);
    return qint64(std::llround(t));
}

ProbeInfo probe(const QString& path)
{
    ProbeInfo info;
    QString err;
    const QByteArray out = runTool(QStringLiteral("ffprobe"),
        {"-v", "error", "-of", "json", "-show_format", "-show_streams", "-show_packets",
         "-select_streams", "v:0", path}, &err);
    if (out.isNull()) {
        info.error = err;
        return info;
    }
    const QJsonObject root = QJsonDocument::fromJson(out).object();
    const QJsonObject fmt = root.value("format").toObject();
    info.formatName = fmt.value("format_name").toString();
    info.streamCount = fmt.value("nb_streams").toInt();
    // ffprobe writes the duration as a string of seconds, so "3.200000" becomes 3200.
    if (fmt.contains("duration"))
        info.durationMs = std::llround(fmt.value("duration").toString().toDouble() * 1000.0);
    const QJsonArray streams = root.value("streams").toArray();
    qint64 num = 1, den = 1000;
    if (!streams.isEmpty()) {
        const QJsonObject s = streams.first().toObject();
        info.codecName = s.value("codec_name").toString();
        info.profile = s.value("profile").toString();
        info.level = s.value("level").toInt();
        info.width = s.value("width").toInt();
        info.height = s.value("height").toInt();
        info.pixFmt = s.value("pix_fmt").toString();
        const QStringList tb = s.value("time_base").toString().split('/');
        if (tb.size() == 2) {
            num = tb[0].toLongLong();
            den = tb[1].toLongLong();
        }
    }
    for (const QJsonValue& v : root.value("packets").toArray()) {
        const QJsonObject o = v.toObject();
        ProbePacket pk;
        pk.ptsMs = toMs(o.value("pts"), num, den);
        pk.dtsMs = toMs(o.value("dts"), num, den);
        pk.durationMs = o.contains("duration") ? toMs(o.value("duration"), num, den) : -1;
        // Also a string in the JSON, unlike pts and dts, so toInt on the value itself would give
        // 0.
        pk.size = o.value("size").toString().toLongLong();
        const QString flags = o.value("flags").toString();
        pk.key = flags.contains('K');
        pk.discard = flags.contains('D');
        info.packets.append(pk);
    }
    // Only the container counts: a file without video is ok too, with no packets.
    info.ok = !info.formatName.isEmpty();
    if (!info.ok)
        info.error = QStringLiteral("not a media file");
    return info;
}

int countDecodedFrames(const QString& path)
{
    const QByteArray out = runTool(QStringLiteral("ffprobe"),
        {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
         "stream=nb_read_frames", "-of", "default=nokey=1:noprint_wrappers=1", path});
    bool ok = false;
    const int n = out.trimmed().toInt(&ok);
    return ok ? n : -1;
}

QByteArray decodeRgb(const QString& path)
{
    return runFfmpeg({"-i", path, "-fps_mode", "passthrough", "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
}

double psnr(const uchar* a, const uchar* b, qsizetype n)
{
    if (n <= 0)
        return 0;
    // If every byte is off by one, mse is 1 and the result about 48.1 dB. Equal data returns
    // early, as mse would be a zero divisor.
    double se = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const double d = double(a[i]) - double(b[i]);
        se += d * d;
    }
    if (se == 0)
        return 100;
    const double mse = se / double(n);
    return 10.0 * std::log10(255.0 * 255.0 / mse);
}

double psnr(const QByteArray& a, const QByteArray& b)
{
    // Two empty arrays score 0 as well, so two failed decodes never pass for a match.
    if (a.size() != b.size())
        return 0;
    return psnr(reinterpret_cast<const uchar*>(a.constData()),
                reinterpret_cast<const uchar*>(b.constData()), a.size());
}

} // namespace mtest
