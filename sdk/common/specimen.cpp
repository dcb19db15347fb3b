// Specimen fields for the simulated cameras: brightfield pictures made by
// light passing through stained structures. Each structure adds absorbance
// per channel; the transmitted light is exp(-absorbance). Sizes scale with
// the field height so every sensor sees the same slide.
#include "simcore.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kelsim {

namespace {

// Xorshift generator. A state of 0 would stay 0 forever, so each drawing function seeds it with
// seed | 1u. The sequence is shared by everything drawn after it: adding or removing one draw
// shifts the placement of all later shapes in that picture.
struct Rng {
    uint32_t s;
    uint32_t next()
    {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    double uni() { return next() / 4294967296.0; }
    double range(double a, double b) { return a + (b - a) * uni(); }
    // Box-Muller: two uniform draws give one normal value with mean 0 and deviation 1. Adding 1
    // before dividing keeps u1 above 0, since log(0) would give an infinite result.
    double gauss()
    {
        const double u1 = (next() + 1.0) / 4294967297.0, u2 = uni();
        return std::sqrt(-2.0 * std::log(u1)) * std::cos(2 * M_PI * u2);
    }
};

// Stateless: the same lattice point and seed give the same value whichever pixel asks, so
// neighbouring pixels agree without any stored table. The casts make negative coordinates wrap as
// unsigned numbers instead of overflowing.
inline uint32_t hash2(int x, int y, uint32_t seed)
{
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

inline double hashf(int x, int y, uint32_t seed) { return hash2(x, y, seed) / 4294967296.0; }

// Eases 0..1 with zero slope at both ends, so noise shows no creases along lattice lines. For
// example 0.25 becomes 0.0625 * 2.5 = 0.156.
double smooth(double t) { return t * t * (3 - 2 * t); }

// Blends the hashes of the four surrounding lattice points. floor, not a plain cast, is needed for
// negative input: x = -0.3 gives cell -1 and fraction 0.7, where truncation would give cell 0 and
// a negative fraction.
double valueNoise(double x, double y, uint32_t seed)
{
    const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    const double fx = smooth(x - xi), fy = smooth(y - yi);
    const double a = hashf(xi, yi, seed), b = hashf(xi + 1, yi, seed);
    const double c = hashf(xi, yi + 1, seed), d = hashf(xi + 1, yi + 1, seed);
    return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

// Fractal noise in [0, 1).
double fbm(double x, double y, uint32_t seed, int octaves = 4)
{
    // Each octave has half the amplitude of the one before. Dividing by the summed amplitudes
    // (0.9375 for four octaves) keeps the range the same for any octave count of at least 1.
    double sum = 0, amp = 0.5, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * valueNoise(x, y, seed + i * 101u);
        norm += amp;
        amp *= 0.5;
        // Slightly more than doubling keeps the lattice lines of successive octaves from falling
        // on top of each other.
        x *= 2.03;
        y *= 2.03;
    }
    return sum / norm;
}

// Absorbance per channel for one unit of density. A high value removes that colour: {0.95, 0.22,
// 0.85} takes out red and blue and so looks green.
struct Abs {
    double r, g, b;
};

// Accumulates absorbance as floats until expose() turns it into bytes. Because structures are
// summed, overlapping ones darken each other whatever order they are painted in.
class Field {
public:
    Field(int w, int h) : w(w), h(h), a(static_cast<size_t>(w) * h * 3, 0.0f) {}

    // Does not check bounds: x and y must lie inside the field. paint() clips its box first, and
    // the full-field loops run over w and h.
    void add(int x, int y, const Abs& c, double d)
    {
        float* p = &a[(static_cast<size_t>(y) * w + x) * 3];
        p[0] += static_cast<float>(c.r * d);
        p[1] += static_cast<float>(c.g * d);
        p[2] += static_cast<float>(c.b * d);
    }

    // Calls fn(x, y) -> density for every pixel of the box and adds it.
    template <typename F>
    void paint(double cx, double cy, double rad, const Abs& c, F fn)
    {
        // The box reaches 2 pixels past rad and is clipped to the field, so a shape may be centred
        // outside; if nothing overlaps, the loops do not run. Whatever fn would return beyond the
        // box is cut off, so callers pass a radius somewhat larger than the shape to leave room
        // for its soft edge.
        const int x0 = std::max(0, static_cast<int>(cx - rad - 2)), x1 = std::min(w - 1, static_cast<int>(cx + rad + 2));
        const int y0 = std::max(0, static_cast<int>(cy - rad - 2)), y1 = std::min(h - 1, static_cast<int>(cy + rad + 2));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                // Densities are sampled at pixel centres, hence the half-pixel offset.
                const double d = fn(x + 0.5, y + 0.5);
                if (d > 1e-4)
                    add(x, y, c, d);
            }
    }

    // Light through the slide, with the microscope's uneven illumination.
    void expose(uint8_t* rgb, const double light[3], uint32_t seed, double scale) const
    {
        // rr is half the diagonal, so r2 runs from 0 at the centre to 1 at a corner, where the
        // vignette leaves 1 - 0.30 - 0.10 = 0.60 of the light.
        const double cx = w * 0.5, cy = h * 0.5, rr = std::sqrt(cx * cx + cy * cy);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const double dx = (x - cx) / rr, dy = (y - cy) / rr;
                const double r2 = dx * dx + dy * dy;
                const double vig = 1.0 - 0.30 * r2 * r2 - 0.10 * r2;
                // Slow drift between 0.96 and 1.02, with features about 400 pixels wide at scale
                // 1.
                const double uneven = 0.96 + 0.06 * fbm(x / (400.0 * scale), y / (400.0 * scale), seed + 77, 2);
                const float* p = &a[(static_cast<size_t>(y) * w + x) * 3];
                uint8_t* o = rgb + (static_cast<size_t>(y) * w + x) * 3;
                for (int c = 0; c < 3; ++c) {
                    // Absorbances that were added multiply as transmitted light: a total of 1 lets
                    // about 37% through, and 2 about 14%.
                    const double v = 255.0 * light[c] * vig * uneven * std::exp(-p[c]);
                    // Adding 0.5 rounds to nearest. The clamp must come before the cast, because a
                    // double outside the byte range has no defined conversion; 255 * 0.99 * 1.02
                    // is already about 257.5 on a bare, bright spot.
                    o[c] = static_cast<uint8_t>(std::min(255.0, std::max(0.0, v + 0.5)));
                }
            }
    }

    int w, h;
    // Three floats per pixel in r, g, b order, row by row without padding, the same layout as the
    // output bytes.
    std::vector<float> a;
};

// Soft step: 1 inside (d < 0), 0 outside, over about `soft` pixels.
inline double inside(double d, double soft)
{
    // The edge is centred on d = 0, where the result is 0.5; it reaches 1 at d = -soft and 0 at d
    // = +soft. soft must be above 0.
    const double t = 0.5 - d / (2 * soft);
    return t <= 0 ? 0 : t >= 1 ? 1 : smooth(t);
}

// ------------------------------------------------------------ onion epidermis

void onion(Field& f, uint32_t seed, double s)
{
    // Used just for the specks at the end. The tissue itself comes from hashes of row and cell
    // number, so each pixel can work out its cell alone and still agree with its neighbours.
    Rng rng{seed | 1u};
    const Abs iodine{0.10, 0.42, 1.05};  // yellow-brown stain
    const Abs wall{0.35, 0.75, 1.25};
    const double cellH = 78 * s;
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x) {
            // Tissue is never straight: warp the brick pattern.
            const double wx = x + 30 * s * (fbm(x / (260 * s), y / (260 * s), seed + 1) - 0.5);
            // Besides the warp, 0.06 * x tilts the rows by 60 pixels per 1000.
            const double wy = y + 26 * s * (fbm(x / (300 * s), y / (300 * s), seed + 2) - 0.5) + 0.06 * x;
            // floor keeps fy within 0..cellH even where the warp makes wy negative and the row
            // becomes -1.
            const int row = static_cast<int>(std::floor(wy / cellH));
            const double fy = wy - row * cellH;
            // Cell length, 260 to 420 pixels at scale 1, is fixed per row. The shift on the next
            // line is per row too, so end walls of neighbouring rows do not line up.
            const double len = (260 + 160 * hashf(row, 0, seed + 3)) * s;
            const double u = wx + hashf(row, 1, seed + 4) * 600 * s;
            int ci = static_cast<int>(std::floor(u / len));
            // Position of end wall i at this height: its regular place, a shift of up to 0.225 *
            // len and a slant. Both cells beside a wall compute it from the same (row, i), so they
            // meet exactly.
            auto bound = [&](int i) {
                const double slant = (hashf(row, i, seed + 5) - 0.5) * 0.9;
                return i * len + (hashf(row, i, seed + 6) - 0.5) * 0.45 * len + slant * (fy - cellH / 2);
            };
            double bl = bound(ci), br = bound(ci + 1);
            // The shifted walls can put u in the cell next to the guessed one. Shift and slant
            // together stay below 0.3 * len, so one step either way is enough. The shared wall is
            // reused, which is why it is copied before the other one is recomputed.
            if (u < bl) {
                --ci;
                br = bl;
                bl = bound(ci);
            } else if (u >= br) {
                ++ci;
                bl = br;
                br = bound(ci + 1);
            }
            const double dx = std::min(u - bl, br - u);
            const double dy = std::min(fy, cellH - fy);
            const double d = std::min(dx, dy);
            // Cell walls: a dark line with a faint halo.
            const double stain = 0.75 + 0.5 * fbm(x / (700 * s), y / (700 * s), seed + 14, 3);
            // The narrow term is the wall and the wide one its halo. At scale 1 the sum is 1.47 on
            // the wall, but 5 pixels away the wall term has nearly vanished and the halo still
            // gives about 0.15.
            double wd = 1.25 * std::exp(-(d * d) / (5.0 * s * s)) + 0.22 * std::exp(-(d * d) / (60 * s * s));
            f.add(x, y, wall, wd * stain);
            // Cytoplasm: thin, granular.
            const double cyto = 0.16 + 0.12 * hashf(row, ci, seed + 7) +
                                0.14 * fbm(x / (7 * s), y / (7 * s), seed + 8, 3) +
                                0.10 * std::exp(-std::pow(d / (9 * s), 2));
            f.add(x, y, iodine, cyto * stain);
            // Nucleus: most cells show one in this focal plane.
            if (hashf(row, ci, seed + 9) < 0.78) {
                // All nucleus values are keyed by the corrected ci, so every pixel of a cell sees
                // the same nucleus. It is centred between 25% and 75% of the cell's width, away
                // from the end walls.
                const double cw = br - bl;
                const double nx = bl + cw * (0.25 + 0.5 * hashf(row, ci, seed + 10));
                const double ny = cellH * (0.35 + 0.3 * hashf(row, ci, seed + 11));
                const double rx = (19 + 6 * hashf(row, ci, seed + 12)) * s, ry = rx * 0.7;
                const double ex = (u - nx) / rx, ey = (fy - ny) / ry;
                const double e = std::sqrt(ex * ex + ey * ey);
                // e is 1 on the nucleus outline. Past 1.4 the halo has fallen below 0.004, so
                // stopping there saves work without a visible edge.
                if (e < 1.4) {
                    // Multiplying by rx turns the relative distance e - 1 into pixels, the unit
                    // inside() is given for its softness.
                    const double in = inside((e - 1) * rx, 1.6 * s);
                    const double grain = 0.75 + 0.5 * fbm(x / (2.5 * s), y / (2.5 * s), seed + 13, 2);
                    f.add(x, y, iodine, stain * (in * 1.35 * grain + 0.45 * std::exp(-(e - 1) * (e - 1) * 30)));
                    // Nucleolus.
                    const double ox = ex - 0.25, oy = ey + 0.15;
                    const double o = std::sqrt(ox * ox + oy * oy) * rx;
                    f.add(x, y, iodine, 1.1 * inside(o - 4.0 * s, 1.3 * s));
                }
            }
        }
    // A few air bubbles' edges and debris, as on any real slide.
    for (int i = 0; i < 6; ++i) {
        const double cx = rng.range(0, f.w), cy = rng.range(0, f.h), r = rng.range(3, 9) * s;
        f.paint(cx, cy, r * 2, Abs{0.6, 0.7, 0.8}, [&](double x, double y) {
            const double d = std::hypot(x - cx, y - cy);
            return 0.9 * inside(d - r, 1.5 * s);
        });
    }
}

// --------------------------------------------------------------- blood smear

void blood(Field& f, uint32_t seed, double s)
{
    Rng rng{seed | 1u};
    const Abs rbc{0.10, 0.95, 0.55};   // eosin pink
    const Abs nucleus{0.70, 1.10, 0.30}; // azure purple
    const Abs cyto{0.10, 0.22, 0.06};
    // Plasma film.
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x)
            f.add(x, y, Abs{0.02, 0.06, 0.03}, 0.6 + 0.8 * fbm(x / (120 * s), y / (120 * s), seed + 1, 3));

    struct Disc { double x, y, r; };
    // White cells first: red cells are pushed aside around them.
    std::vector<Disc> white;
    // One white cell per 700000 pixels at scale 1, but at least two: a 1480 x 1110 field gives
    // 2.3, so 2.
    const int wbc = std::max(2, static_cast<int>(f.w * f.h / (700000.0 * s * s)));
    for (int i = 0; i < wbc; ++i) {
        const bool lympho = rng.uni() < 0.4;
        // The radius also records the kind of cell: 29 for a lymphocyte, 40 for a neutrophil. The
        // drawing loop below tells them apart by a threshold of 33, so these numbers must change
        // together.
        white.push_back({rng.range(0.1, 0.9) * f.w, rng.range(0.1, 0.9) * f.h, (lympho ? 29 : 40) * s});
    }
    std::vector<Disc> placed;
    const double R = 21 * s;
    // Enough discs of nominal radius to cover half the field, ignoring overlap: 592 for 1480 x
    // 1110 at scale 1.
    const int target = static_cast<int>(0.50 * f.w * f.h / (M_PI * R * R));
    // A grid for quick neighbour lookups while placing.
    const double cs = 2.2 * R;
    // Two discs conflict at no more than 2 * 1.12 * 0.86 = 1.93 R, less than the grid step of 2.2
    // R, so searching the 3 x 3 neighbourhood finds every conflict. Raising the radius range or
    // the overlap factor can break this. The extra 2 cells make room for centres up to R outside
    // the field.
    const int gw = static_cast<int>(f.w / cs) + 2, gh = static_cast<int>(f.h / cs) + 2;
    std::vector<std::vector<int>> grid(static_cast<size_t>(gw) * gh);
    // Random placement with rejection. The limit of 8 tries per wanted cell ends the loop on a
    // crowded field, which then holds fewer cells than target.
    for (int tries = 0; tries < target * 8 && static_cast<int>(placed.size()) < target; ++tries) {
        Disc d{rng.range(-R, f.w + R), rng.range(-R, f.h + R), R * rng.range(0.86, 1.12)};
        const int gx = std::max(0, std::min(gw - 1, static_cast<int>((d.x + R) / cs)));
        const int gy = std::max(0, std::min(gh - 1, static_cast<int>((d.y + R) / cs)));
        bool ok = true;
        for (const Disc& wc : white)
            ok = ok && std::hypot(wc.x - d.x, wc.y - d.y) > wc.r + d.r * 0.9;
        for (int yy = std::max(0, gy - 1); yy <= std::min(gh - 1, gy + 1) && ok; ++yy)
            for (int xx = std::max(0, gx - 1); xx <= std::min(gw - 1, gx + 1) && ok; ++xx)
                for (int k : grid[static_cast<size_t>(yy) * gw + xx]) {
                    const Disc& o = placed[k];
                    // Cells may touch and overlap a little, as in a real smear.
                    if (std::hypot(o.x - d.x, o.y - d.y) < (o.r + d.r) * 0.86) {
                        // break leaves just the innermost loop; the ok tests in the two outer loop
                        // conditions end the rest of the search.
                        ok = false;
                        break;
                    }
                }
        if (!ok)
            continue;
        // The index must be stored before the push, while size() still equals the position the new
        // disc will get.
        grid[static_cast<size_t>(gy) * gw + gx].push_back(static_cast<int>(placed.size()));
        placed.push_back(d);
    }
    for (const Disc& d : placed) {
        // One axis is scaled by ax and the other by 1 / ax, so the cell becomes slightly oval but
        // keeps its area.
        const double ax = rng.range(0.9, 1.1), ang = rng.range(0, M_PI);
        const double ca = std::cos(ang), sa = std::sin(ang);
        const double strength = rng.range(0.85, 1.15);
        f.paint(d.x, d.y, d.r * 1.2, rbc, [&](double x, double y) {
            const double lx = ((x - d.x) * ca + (y - d.y) * sa) * ax;
            const double ly = (-(x - d.x) * sa + (y - d.y) * ca) / ax;
            const double rr = std::sqrt(lx * lx + ly * ly);
            const double q = rr / d.r;
            // Biconcave: a thick rim and a pale centre.
            const double prof = 0.30 + 0.70 * std::min(1.0, q * q * 1.4);
            // prof rises from 0.30 at the centre to 1 at about 85% of the radius. The last term
            // adds a thin outline at q = 1 and is not cut by inside(), so it fades out on both
            // sides of the edge.
            return strength * 0.95 * prof * inside(rr - d.r, 1.8 * s) + 0.15 * std::exp(-std::pow((q - 1.0) * 8, 2));
        });
    }
    // White cells: neutrophils with lobed nuclei, lymphocytes with round ones.
    for (const Disc& wc : white) {
        const double cx = wc.x, cy = wc.y, r = wc.r;
        const bool lympho = r < 33 * s;
        // The index comes from the element's address, so wc has to stay a reference into white; a
        // copy would make the subtraction meaningless. It gives each white cell its own
        // granulation.
        const int i = static_cast<int>(&wc - white.data());
        f.paint(cx, cy, r * 1.1, cyto, [&](double x, double y) {
            return (lympho ? 1.6 : 1.0) * inside(std::hypot(x - cx, y - cy) - r, 1.5 * s) *
                   (0.8 + 0.4 * fbm(x / (3 * s), y / (3 * s), seed + 20 + i, 2));
        });
        std::vector<Disc> lobes;
        if (lympho) {
            lobes.push_back({cx + rng.range(-3, 3) * s, cy + rng.range(-3, 3) * s, r * 0.82});
        } else {
            // Three or four lobes, 1.5 radians apart, so they form an open ring. Neighbouring
            // centres are about 0.41 r apart while two radii add up to at least 0.54 r, so the
            // lobes always overlap into one chain.
            const int n = 3 + static_cast<int>(rng.uni() * 2);
            const double a0 = rng.range(0, 2 * M_PI);
            for (int k = 0; k < n; ++k) {
                const double a = a0 + k * 1.5;
                lobes.push_back({cx + std::cos(a) * r * 0.30, cy + std::sin(a) * r * 0.30, r * rng.range(0.27, 0.34)});
            }
        }
        for (const Disc& l : lobes)
            f.paint(l.x, l.y, l.r * 1.2, nucleus, [&](double x, double y) {
                const double d = std::hypot(x - l.x, y - l.y);
                return 1.5 * inside(d - l.r, 1.6 * s) * (0.75 + 0.5 * fbm(x / (2.2 * s), y / (2.2 * s), seed + 40, 2));
            });
    }
    // Platelets.
    const int plt = static_cast<int>(f.w * f.h / (60000.0 * s * s));
    for (int i = 0; i < plt; ++i) {
        const double cx = rng.range(0, f.w), cy = rng.range(0, f.h), r = rng.range(2.5, 4.5) * s;
        f.paint(cx, cy, r * 1.5, nucleus, [&](double x, double y) {
            return 0.9 * inside(std::hypot(x - cx, y - cy) - r, 1.2 * s);
        });
    }
}

// ------------------------------------------------------------ pond-water algae

// A filament along a circular arc; calls fn(along, across) with across in
// [-1, 1] for points within half-width hw(along).
template <typename W, typename F>
void arcFilament(Field& f, double cx, double cy, double R, double a0, double a1, const Abs& c, W hw, F fn)
{
    // The half-width is sampled one pixel from the middle of the arc and sizes the box, so hw must
    // be close to its widest there.
    const double maxw = hw(-1.0);
    const double mid = (a0 + a1) / 2, span = (a1 - a0) / 2;
    const double bx = cx + R * std::cos(mid), by = cy + R * std::sin(mid);
    // The box is centred on the arc's midpoint. Half the arc length is never shorter than the
    // straight distance to an end, so the whole filament fits inside.
    const double ext = R * std::fabs(span) + maxw + 4;
    f.paint(bx, by, ext, c, [&](double x, double y) {
        const double dx = x - cx, dy = y - cy;
        const double rr = std::sqrt(dx * dx + dy * dy);
        // atan2 returns -pi..pi but mid may be beyond that. Without wrapping the difference, part
        // of an arc crossing the seam would vanish.
        double a = std::atan2(dy, dx) - mid;
        while (a > M_PI) a -= 2 * M_PI;
        while (a < -M_PI) a += 2 * M_PI;
        if (std::fabs(a) > std::fabs(span))
            return 0.0;
        const double along = a * R;
        const double w = hw(along);
        // A tapered filament reaches zero width at its tips; leaving here avoids dividing by it.
        if (w <= 0)
            return 0.0;
        const double across = (rr - R) / w;
        // Points a little outside the outline still pass, so that fn can draw the outer half of a
        // soft wall.
        if (std::fabs(across) > 1.25)
            return 0.0;
        // fn also receives the local half-width w, which lets it turn the relative across back
        // into pixels, as in (edge - 1) * w.
        return fn(along, across, w);
    });
}

void algae(Field& f, uint32_t seed, double s)
{
    Rng rng{seed | 1u};
    const Abs chloro{0.95, 0.22, 0.85};
    const Abs brown{0.35, 0.60, 1.05};
    const Abs debris{0.45, 0.55, 0.75};
    // Water with fine silt.
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x) {
            const double n = fbm(x / (150 * s), y / (150 * s), seed + 1, 4);
            f.add(x, y, Abs{0.05, 0.03, 0.09}, 0.5 + n);
        }
    // Out-of-focus debris blobs.
    for (int i = 0; i < 14; ++i) {
        const double cx = rng.range(0, f.w), cy = rng.range(0, f.h), r = rng.range(6, 30) * s;
        f.paint(cx, cy, r * 2, debris, [&](double x, double y) {
            const double d = std::hypot(x - cx, y - cy) / r;
            return 0.35 * std::exp(-d * d * 2) * (0.6 + 0.8 * fbm(x / (5 * s), y / (5 * s), seed + 3, 2));
        });
    }
    // Spirogyra filaments with their spiral chloroplast ribbons.
    const int fil = 3;
    for (int i = 0; i < fil; ++i) {
        const double R = rng.range(1.2, 3.0) * f.h;
        const double ang = rng.range(0, 2 * M_PI);
        const double px = rng.range(0.15, 0.85) * f.w, py = (0.2 + 0.6 * i / (fil - 1.0)) * f.h;
        // Places the arc's centre so that the point at angle ang is exactly (px, py). With radii
        // above one field height the filaments look almost straight.
        const double cx = px - R * std::cos(ang), cy = py - R * std::sin(ang);
        const double hw0 = rng.range(13, 17) * s;
        // Half the opening angle, chosen so that the full arc is 1.3 field widths long.
        const double span = (f.w * 1.3) / R / 2;
        const double cellLen = rng.range(70, 110) * s;
        const double pitch = rng.range(34, 46) * s;
        arcFilament(f, cx, cy, R, ang - span, ang + span, chloro, [&](double) { return hw0; },
                    [&](double along, double across, double w) {
                        const double edge = std::fabs(across);
                        double d = 0.18 * inside((edge - 1) * w, 1.4 * s);      // cell content
                        d += 0.9 * std::exp(-std::pow((edge - 1) * w / (1.4 * s), 2)); // wall
                        // Distance from the last cross wall, measured outwards from the middle.
                        // Taking the smaller of fc and cellLen - fc gives the nearest wall on
                        // either side.
                        const double fc = std::fmod(std::fabs(along), cellLen);
                        d += 0.6 * std::exp(-std::pow(std::min(fc, cellLen - fc) / (1.3 * s), 2)) * (edge < 1);
                        // Ribbon: a helix seen from the side.
                        const double ph = along / pitch + std::asin(std::max(-1.0, std::min(1.0, across))) / M_PI;
                        // ph counts helix turns, with asin clamped because across may reach 1.25.
                        // band is the distance from the ribbon's centre line in turns, 0 to 0.5; a
                        // limit of 0.13 makes the ribbon about a quarter of the pitch wide.
                        const double band = std::fabs(ph - std::floor(ph) - 0.5);
                        d += 1.1 * inside(band - 0.13, 0.05) * (edge < 0.95) * (0.8 + 0.4 * valueNoise(along / (4 * s), across * 3, seed + 5));
                        return d;
                    });
    }
    // Closterium: green crescents with clear ends.
    for (int i = 0; i < 7; ++i) {
        const double R = rng.range(110, 170) * s;
        const double ang = rng.range(0, 2 * M_PI);
        const double px = rng.range(0, f.w), py = rng.range(0, f.h);
        const double cx = px - R * std::cos(ang), cy = py - R * std::sin(ang);
        const double span = rng.range(0.55, 0.8);
        const double L = span * R;
        const double w0 = rng.range(12, 17) * s;
        // The width follows a cosine to the power 0.7: full in the middle, 0.78 halfway to a tip
        // and 0 at the tip. max() keeps the base from going negative, since a fractional power of
        // that is not a number.
        arcFilament(f, cx, cy, R, ang - span, ang + span, chloro,
                    [&](double along) { return along < -L * 1.5 ? w0 : w0 * std::pow(std::max(0.0, std::cos(along / L * M_PI / 2)), 0.7); },
                    [&](double along, double across, double w) {
                        const double edge = std::fabs(across);
                        const double t = std::fabs(along) / L;
                        double d = 0.7 * std::exp(-std::pow((edge - 1) * w / (1.3 * s), 2));
                        // The comparisons act as factors of 0 or 1: they leave the outer 14% of
                        // each half clear and open a gap 12 pixels wide at scale 1 across the
                        // middle.
                        const double body = inside((edge - 0.88) * w, 1.2 * s) * (t < 0.86) * (std::fabs(along) > 6 * s);
                        d += 1.15 * body * (0.75 + 0.5 * valueNoise(along / (5 * s), across * 2, seed + 9 + i));
                        return d;
                    });
    }
    // Pennate diatoms: golden boats with fine striae.
    for (int i = 0; i < 12; ++i) {
        const double cx = rng.range(0, f.w), cy = rng.range(0, f.h);
        const double a = rng.range(22, 45) * s, b = a * rng.range(0.16, 0.24), ang = rng.range(0, M_PI);
        const double ca = std::cos(ang), sa = std::sin(ang);
        f.paint(cx, cy, a * 1.1, brown, [&](double x, double y) {
            const double lx = (x - cx) * ca + (y - cy) * sa, ly = -(x - cx) * sa + (y - cy) * ca;
            const double e = std::sqrt((lx / a) * (lx / a) + (ly / b) * (ly / b));
            if (e > 1.3)
                return 0.0;
            const double in = inside((e - 1) * b, 1.1 * s);
            const double striae = 0.5 + 0.5 * std::cos(lx / (1.6 * s));
            const double raphe = std::exp(-ly * ly / (1.0 * s * s));
            // The pale centre line subtracts at most 0.3 from a base of 0.55, so the body's
            // density stays positive even between striae.
            return in * (0.55 + 0.35 * striae - 0.3 * raphe) + 0.6 * std::exp(-std::pow((e - 1) * b / (1.0 * s), 2));
        });
    }
    // Single green cells in small groups.
    for (int g = 0; g < 10; ++g) {
        const double gx = rng.range(0, f.w), gy = rng.range(0, f.h);
        const int n = 2 + static_cast<int>(rng.uni() * 6);
        for (int k = 0; k < n; ++k) {
            const double r = rng.range(5, 9) * s;
            // Normal scatter gathers the cells around the group's centre; those landing outside
            // the field are clipped by paint().
            const double cx = gx + rng.gauss() * 14 * s, cy = gy + rng.gauss() * 14 * s;
            f.paint(cx, cy, r * 1.3, chloro, [&](double x, double y) {
                const double d = std::hypot(x - cx, y - cy);
                return (0.9 - 0.35 * std::exp(-d * d / (r * r * 0.2))) * inside(d - r, 1.2 * s) +
                       0.4 * std::exp(-std::pow((d - r) / (1.2 * s), 2));
            });
        }
    }
    // Volvox colonies with daughter colonies inside.
    for (int v = 0; v < 2; ++v) {
        const double cx = rng.range(0.15, 0.85) * f.w, cy = rng.range(0.2, 0.8) * f.h, R = rng.range(95, 130) * s;
        f.paint(cx, cy, R * 1.1, chloro, [&](double x, double y) {
            const double d = std::hypot(x - cx, y - cy);
            const double shell = 0.25 * std::exp(-std::pow((d - R) / (2.5 * s), 2));
            return 0.08 * inside(d - R, 2 * s) + shell;
        });
        // The scale cancels out, so the number of cells depends on the colony's relative size
        // alone: a radius of 120 at scale 1 gives 240.
        const int cells = static_cast<int>(R * R / (60 * s * s));
        for (int k = 0; k < cells; ++k) {
            // The square root spreads the cells evenly over the disc. A plain uniform radius would
            // crowd them at the centre.
            const double rr = R * std::sqrt(rng.uni()), a = rng.range(0, 2 * M_PI);
            const double x0 = cx + rr * std::cos(a), y0 = cy + rr * std::sin(a);
            f.paint(x0, y0, 3 * s, chloro, [&](double x, double y) {
                return 0.6 * inside(std::hypot(x - x0, y - y0) - 1.6 * s, 0.9 * s);
            });
        }
        const int daughters = 3 + static_cast<int>(rng.uni() * 4);
        for (int k = 0; k < daughters; ++k) {
            // Centres stay within 0.55 R, and the largest daughter has radius 24 against at least
            // 95 for the colony, so daughters never cross the shell.
            const double rr = R * 0.55 * std::sqrt(rng.uni()), a = rng.range(0, 2 * M_PI), r = rng.range(14, 24) * s;
            const double x0 = cx + rr * std::cos(a), y0 = cy + rr * std::sin(a);
            f.paint(x0, y0, r * 1.2, chloro, [&](double x, double y) {
                const double d = std::hypot(x - x0, y - y0);
                return 1.1 * inside(d - r, 1.4 * s) * (0.7 + 0.6 * valueNoise(x / (2.5 * s), y / (2.5 * s), seed + 60 + k));
            });
        }
    }
}

// ------------------------------------------------------------- cheek cells

void cheek(Field& f, uint32_t seed, double s)
{
    Rng rng{seed | 1u};
    const Abs blue{0.85, 0.42, 0.12}; // methylene blue
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x)
            f.add(x, y, blue, 0.05 + 0.08 * fbm(x / (200 * s), y / (200 * s), seed + 1, 3));
    const int n = std::max(4, static_cast<int>(f.w * f.h / (150000.0 * s * s)));
    for (int i = 0; i < n; ++i) {
        // Centres may lie up to 5% outside the field, so that some cells are cut by the picture's
        // edge.
        const double cx = rng.range(-0.05, 1.05) * f.w, cy = rng.range(-0.05, 1.05) * f.h;
        const double R = rng.range(95, 140) * s;
        const uint32_t cs = seed + 100 + i;
        const double ang = rng.range(0, 2 * M_PI);
        // Flat, irregular polygons with folds.
        f.paint(cx, cy, R * 1.45, blue, [&](double x, double y) {
            const double dx = x - cx, dy = y - cy;
            const double a = std::atan2(dy, dx);
            const double rr = std::sqrt(dx * dx + dy * dy);
            // The outline noise is read along a circle in noise space, so it returns to its
            // starting value after a full turn and the contour closes without a jump where atan2
            // wraps. The radius varies between 0.85 R and 1.17 R, inside the painted 1.45 R.
            const double edgeR = R * (0.85 + 0.32 * fbm(std::cos(a + ang) * 1.3 + 5, std::sin(a + ang) * 1.3 + 5, cs, 3));
            const double in = inside(rr - edgeR, 2.0 * s);
            // Skips the costly fold and grain noise where the rim has already faded to almost
            // nothing.
            if (in <= 0 && rr > edgeR + 6 * s)
                return 0.0;
            // The eighth power leaves thin ridges where the sine is near 1 or -1: 0.9 becomes
            // 0.43, but 0.5 just 0.004.
            const double fold = std::pow(std::fabs(std::sin(fbm(x / (60 * s), y / (60 * s), cs + 1, 3) * 9)), 8.0);
            const double grain = fbm(x / (4 * s), y / (4 * s), cs + 2, 2);
            const double rim = std::exp(-std::pow((rr - edgeR) / (2.2 * s), 2));
            return in * (0.22 + 0.18 * grain + 0.35 * fold) + 0.45 * rim;
        });
        // Nucleus slightly off centre.
        const double nx = cx + rng.gauss() * R * 0.12, ny = cy + rng.gauss() * R * 0.12;
        const double nr = rng.range(11, 15) * s;
        f.paint(nx, ny, nr * 1.5, blue, [&](double x, double y) {
            // Stretching the vertical distance by 1.15 flattens the nucleus to about 87% of its
            // width.
            const double d = std::hypot(x - nx, (y - ny) * 1.15);
            return 1.45 * inside(d - nr, 1.8 * s) * (0.75 + 0.5 * fbm(x / (2.2 * s), y / (2.2 * s), cs + 3, 2));
        });
        // Mouth bacteria sitting on the cell.
        const int bac = 10 + static_cast<int>(rng.uni() * 30);
        for (int k = 0; k < bac; ++k) {
            // The spread is half the cell's radius, so most bacteria land on the cell and a few
            // beside it.
            const double bx = cx + rng.gauss() * R * 0.5, by = cy + rng.gauss() * R * 0.5;
            f.paint(bx, by, 3 * s, blue, [&](double x, double y) {
                return 1.1 * inside(std::hypot(x - bx, y - by) - 1.3 * s, 0.8 * s);
            });
        }
    }
}

} // namespace

// Sums all absorbance into a Field and then exposes it once. rgb must have room for w * h * 3
// bytes, as rows are written without padding. The float buffer takes a further 12 bytes per pixel
// while this runs.
void renderSpecimen(Specimen sp, int w, int h, uint32_t seed, uint8_t* rgb)
{
    Field f(w, h);
    // Scale 1 is a field 1110 pixels high; at 555 every structure is half as large. h must be
    // above 0, because the drawing functions divide by s.
    const double s = h / 1110.0;
    double light[3] = {0.98, 0.97, 0.95};
    switch (sp) {
    case Specimen::Onion:
        onion(f, seed, s);
        break;
    case Specimen::Blood:
        blood(f, seed, s);
        // The smear gets a more neutral lamp colour than the slightly warm default. It has to be
        // set before expose(), which is where light is read.
        light[0] = 0.99;
        light[1] = 0.97;
        light[2] = 0.98;
        break;
    case Specimen::Algae:
        algae(f, seed, s);
        break;
    case Specimen::Cheek:
        cheek(f, seed, s);
        break;
    }
    f.expose(rgb, light, seed, s);
}

} // namespace kelsim
