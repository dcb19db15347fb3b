// Renders the sample pictures shipped next to the program: specimen fields of
// the stand-in cameras seen through a school microscope (lamp colour, a lens
// that softens and fringes towards the edges, vignetting, sensor noise),
// saved as JPEG with an EXIF thumbnail. Deterministic: the same build makes
// the same bytes.
//
//   ze_samplegen OUTDIR           writes every picture into OUTDIR
//   ze_samplegen OUTDIR PREFIX..  only the pictures whose names start so
#include "simcore.h"
#include "zethumbmanager.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QTextStream>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kQuality = 95;

struct Sample
{
    const char* name;       // file name without ".jpg"
    kelsim::Specimen specimen;
    double power;           // magnification against the camera's own field
    uint32_t seed;          // which part of the slide
    double lamp[3];         // colour of the illumination after white balance
    double vignette;        // light lost in the corners
    double softness;        // blur at the edge of the field, in pixels
    double noise;           // sensor noise, in 8-bit steps
};

// Three fields of each slide at rising power, each lit a little differently
// as a class set of microscopes would be.
const Sample kSamples[] = {
    {"01_Onion_Epidermis", kelsim::Specimen::Onion, 1.0, 11, {1.00, 0.95, 0.84}, 0.42, 1.6, 2.2},
    {"02_Onion_Epidermis_Medium_Power", kelsim::Specimen::Onion, 1.6, 12, {1.00, 0.96, 0.87}, 0.38, 1.8, 2.4},
    {"03_Onion_Epidermis_High_Power", kelsim::Specimen::Onion, 2.5, 13, {0.99, 0.97, 0.90}, 0.35, 2.2, 2.8},
    {"04_Blood_Smear", kelsim::Specimen::Blood, 1.0, 21, {1.00, 0.97, 0.93}, 0.40, 1.5, 2.0},
    {"05_Blood_Smear_Medium_Power", kelsim::Specimen::Blood, 1.6, 22, {0.97, 0.98, 1.00}, 0.36, 1.8, 2.4},
    {"06_Blood_Smear_High_Power", kelsim::Specimen::Blood, 2.5, 23, {1.00, 0.96, 0.90}, 0.34, 2.2, 2.8},
    {"07_Pond_Water", kelsim::Specimen::Algae, 1.0, 31, {1.00, 0.96, 0.86}, 0.45, 1.7, 2.2},
    {"08_Pond_Water_Second_Field", kelsim::Specimen::Algae, 1.0, 32, {0.98, 0.98, 0.97}, 0.40, 1.6, 2.2},
    {"09_Pond_Water_High_Power", kelsim::Specimen::Algae, 2.2, 33, {1.00, 0.95, 0.85}, 0.36, 2.2, 2.8},
    {"10_Cheek_Cells", kelsim::Specimen::Cheek, 1.0, 41, {0.98, 0.98, 1.00}, 0.40, 1.6, 2.2},
    {"11_Cheek_Cells_Medium_Power", kelsim::Specimen::Cheek, 1.6, 42, {1.00, 0.96, 0.88}, 0.37, 1.9, 2.5},
    {"12_Cheek_Cells_High_Power", kelsim::Specimen::Cheek, 2.5, 44, {1.00, 0.97, 0.91}, 0.34, 2.3, 3.0},
};

struct Rng
{
    uint32_t s;
    uint32_t next()
    {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    double uni() { return (next() >> 8) / 16777216.0; }
    double gauss()
    {
        const double u1 = ((next() >> 8) + 1.0) / 16777217.0, u2 = uni();
        return std::sqrt(-2.0 * std::log(u1)) * std::cos(2 * M_PI * u2);
    }
};

// A planar float picture, one plane per channel.
struct Planes
{
    int w = 0, h = 0;
    std::vector<float> c[3];
    Planes(int w, int h) : w(w), h(h)
    {
        for (auto& p : c)
            p.assign(size_t(w) * h, 0.f);
    }
};

// Separable Gaussian blur of one plane.
void blur(const std::vector<float>& src, std::vector<float>& dst, int w, int h, double sigma)
{
    const int r = std::max(1, int(std::ceil(sigma * 2.5)));
    std::vector<float> k(size_t(2 * r + 1));
    double sum = 0;
    for (int i = -r; i <= r; ++i)
        sum += k[size_t(i + r)] = float(std::exp(-i * i / (2 * sigma * sigma)));
    for (auto& v : k)
        v = float(v / sum);
    std::vector<float> tmp(src.size());
    std::vector<float> padded(size_t(w + 2 * r));
    for (int y = 0; y < h; ++y) {
        const float* row = &src[size_t(y) * w];
        for (int x = -r; x < w + r; ++x)
            padded[size_t(x + r)] = row[std::clamp(x, 0, w - 1)];
        float* out = &tmp[size_t(y) * w];
        for (int x = 0; x < w; ++x) {
            float acc = 0;
            for (int i = 0; i <= 2 * r; ++i)
                acc += k[size_t(i)] * padded[size_t(x + i)];
            out[x] = acc;
        }
    }
    dst.assign(src.size(), 0.f);
    for (int y = 0; y < h; ++y) {
        float* out = &dst[size_t(y) * w];
        for (int i = -r; i <= r; ++i) {
            const float* in = &tmp[size_t(std::clamp(y + i, 0, h - 1)) * w];
            const float kv = k[size_t(i + r)];
            for (int x = 0; x < w; ++x)
                out[x] += kv * in[x];
        }
    }
}

// Normal deviates drawn from a table: the sensor noise needs millions.
const std::vector<float>& gaussTable()
{
    static const std::vector<float> table = [] {
        std::vector<float> t(65536);
        Rng rng{0x2545f491u};
        for (auto& v : t)
            v = float(rng.gauss());
        return t;
    }();
    return table;
}

float bilinear(const std::vector<uint8_t>& rgb, int w, int h, int ch, double x, double y)
{
    x = std::clamp(x, 0.0, w - 1.001);
    y = std::clamp(y, 0.0, h - 1.001);
    const int x0 = int(x), y0 = int(y);
    const double fx = x - x0, fy = y - y0;
    auto at = [&](int xx, int yy) { return rgb[(size_t(yy) * w + xx) * 3 + ch] / 255.0; };
    return float((at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx) * (1 - fy)
                 + (at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx) * fy);
}

QImage renderSample(const Sample& s)
{
    // The renderer sizes structures by the field's height, so a taller field
    // cut down to the frame is a closer look at the slide. Optics limit detail
    // at high power anyway: the field is made at a lower resolution (by k) and
    // enlarged, which keeps every picture at about the same cost.
    const double k = std::sqrt(s.power);
    const int fw = int(std::ceil(kWidth / k)) + 2;
    const int fh = int(std::lround(kHeight * s.power / k));
    std::vector<uint8_t> field(size_t(fw) * fh * 3);
    kelsim::renderSpecimen(s.specimen, fw, fh, s.seed * 2654435761u, field.data());
    Rng rng{s.seed * 747796405u + 1u};
    const double top = (fh - kHeight / k) * (0.3 + 0.4 * rng.uni());

    // Lateral colour: red and blue images of slightly different size.
    const double cx = kWidth / 2.0, cy = kHeight / 2.0, rMax = std::hypot(cx, cy);
    const double fringe = 0.0009;
    const double scale[3] = {(1 + fringe) / k, 1 / k, (1 - fringe) / k};
    Planes sharp(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const size_t i = size_t(y) * kWidth + x;
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            for (int c = 0; c < 3; ++c)
                sharp.c[c][i] = bilinear(field, fw, fh, c, cx / k + dx * scale[c] - 0.5,
                                         top + cy / k + dy * scale[c] - 0.5);
        }
    field.clear();
    field.shrink_to_fit();

    // The lens: fairly sharp in the middle, softer towards the edge.
    Planes centre(kWidth, kHeight), edge(kWidth, kHeight);
    for (int c = 0; c < 3; ++c) {
        blur(sharp.c[c], centre.c[c], kWidth, kHeight, 0.75 / k);
        blur(sharp.c[c], edge.c[c], kWidth, kHeight, s.softness);
    }

    const std::vector<float>& noise = gaussTable();
    QImage img(kWidth, kHeight, QImage::Format_RGB888);
    for (int y = 0; y < kHeight; ++y) {
        uchar* line = img.scanLine(y);
        for (int x = 0; x < kWidth; ++x) {
            const size_t i = size_t(y) * kWidth + x;
            const double r = std::hypot(x - cx, y - cy) / rMax;
            const double r2 = r * r;
            const double soft = std::min(1.0, r2 * 1.3);
            const double light = 1.0 - s.vignette * r2 * (0.55 + 0.45 * r2);
            // Noise that is partly shared by the channels, as a sensor's is.
            const double common = noise[rng.next() >> 16] * 0.6;
            for (int c = 0; c < 3; ++c) {
                const double v = centre.c[c][i] * (1 - soft) + edge.c[c][i] * soft;
                const double lit = 255.0 * v * s.lamp[c] * light;
                const double n = s.noise * (common + 0.8 * noise[rng.next() >> 16]) * (0.6 + 0.4 * v);
                line[x * 3 + c] = uchar(std::clamp(lit + n + 0.5, 0.0, 255.0));
            }
        }
    }
    return img;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        err << "usage: ze_samplegen OUTDIR [NAME-PREFIX...]\n";
        return 2;
    }
    const QDir out(args.first());
    if (!QDir().mkpath(out.path())) {
        err << "cannot create " << out.path() << "\n";
        return 1;
    }
    std::vector<const Sample*> todo;
    for (const Sample& s : kSamples) {
        bool wanted = args.size() == 1;
        for (int i = 1; i < args.size(); ++i)
            wanted = wanted || QString(s.name).startsWith(args[i]);
        if (wanted)
            todo.push_back(&s);
    }

    gaussTable();
    // The slides render in parallel; files and their EXIF are written here.
    std::vector<QImage> images(todo.size());
    std::atomic<size_t> next{0};
    const unsigned threads = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            for (size_t i; (i = next++) < todo.size();)
                images[i] = renderSample(*todo[i]);
        });
    for (auto& t : pool)
        t.join();

    for (size_t i = 0; i < todo.size(); ++i) {
        const QString path = out.filePath(QString(todo[i]->name) + ".jpg");
        QImageWriter writer(path, "jpeg");
        writer.setQuality(kQuality);
        if (!writer.write(images[i])) {
            err << "cannot write " << path << ": " << writer.errorString() << "\n";
            return 1;
        }
        if (!ZeThumbManager::instance().setThumbnail(path)) {
            err << "cannot store the thumbnail of " << path << "\n";
            return 1;
        }
    }
    return 0;
}
