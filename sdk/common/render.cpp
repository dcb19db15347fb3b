// Frame rendering: a precomputed specimen field, shifted by the drift, with
// sensor noise, through per-channel look-up tables.
#include "simcore.h"

#include "kelsim.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>

namespace kelsim {

namespace {

constexpr int kNoiseLen = 65536;

// The specimen fields are costly to make; keep the last few.
std::shared_ptr<const std::vector<uint8_t>> specimenField(Specimen s, int bw, int bh)
{
    struct Entry {
        Specimen s;
        int w, h;
        std::shared_ptr<const std::vector<uint8_t>> data;
    };
    // Never destroyed: stream threads of handles left open may still render
    // while the process exits.
    static std::mutex& m = *new std::mutex;
    static std::list<Entry>& cache = *new std::list<Entry>;
    // The lock is held while a field is made, so a second renderer that wants the same field waits
    // and then shares it instead of making it again.
    std::lock_guard<std::mutex> l(m);
    for (auto it = cache.begin(); it != cache.end(); ++it)
        if (it->s == s && it->w == bw && it->h == bh) {
            cache.splice(cache.begin(), cache, it);
            return cache.front().data;
        }
    // Optics limit detail long before a 4K sensor does: make large fields at
    // a lower scale and enlarge them.
    const double scale = std::min(1.0, 2400.0 / bw);
    // A 3840x2160 camera has a margin of 60 and a field of 3960x2280, which is made at about
    // 2400x1381 and enlarged. Fields up to 2400 wide keep their size.
    const int gw = std::max(16, static_cast<int>(bw * scale));
    const int gh = std::max(16, static_cast<int>(bh * scale));
    std::vector<uint8_t> small(static_cast<size_t>(gw) * gh * 3);
    renderSpecimen(s, gw, gh, 0x5eed1234u + static_cast<uint32_t>(s) * 7919u, small.data());
    auto out = std::make_shared<std::vector<uint8_t>>();
    if (gw == bw && gh == bh) {
        *out = std::move(small);
    } else {
        out->resize(static_cast<size_t>(bw) * bh * 3);
        for (int y = 0; y < bh; ++y) {
            // Maps pixel centres, not corners. When the size doubles, row 0 falls at -0.25 and is
            // clamped to 0, and row 1 falls at 0.25, giving weight 64 of 256 to the next row.
            const double fy = std::max(0.0, (y + 0.5) * gh / bh - 0.5);
            const int y0 = std::min(gh - 1, static_cast<int>(fy));
            const int y1 = std::min(gh - 1, y0 + 1);
            const int wy = static_cast<int>((fy - y0) * 256);
            uint8_t* d = out->data() + static_cast<size_t>(y) * bw * 3;
            for (int x = 0; x < bw; ++x) {
                const double fx = std::max(0.0, (x + 0.5) * gw / bw - 0.5);
                const int x0 = std::min(gw - 1, static_cast<int>(fx));
                const int x1 = std::min(gw - 1, x0 + 1);
                const int wx = static_cast<int>((fx - x0) * 256);
                const uint8_t* a = small.data() + (static_cast<size_t>(y0) * gw + x0) * 3;
                const uint8_t* b = small.data() + (static_cast<size_t>(y0) * gw + x1) * 3;
                const uint8_t* c = small.data() + (static_cast<size_t>(y1) * gw + x0) * 3;
                const uint8_t* e = small.data() + (static_cast<size_t>(y1) * gw + x1) * 3;
                for (int k = 0; k < 3; ++k) {
                    const int top = a[k] * (256 - wx) + b[k] * wx;
                    const int bot = c[k] * (256 - wx) + e[k] * wx;
                    // Both weight pairs sum to 256, so the product is scaled by 65536; adding
                    // 32768 rounds, and the result cannot exceed 255.
                    d[x * 3 + k] = static_cast<uint8_t>((top * (256 - wy) + bot * wy + 32768) >> 16);
                }
            }
        }
    }
    cache.push_front({s, bw, bh, out});
    // Dropping an entry only drops the cache's reference; a renderer that still holds the field
    // keeps it alive.
    while (cache.size() > 3)
        cache.pop_back();
    return out;
}

inline uint8_t clamp8(double v)
{
    return static_cast<uint8_t>(v <= 0 ? 0 : v >= 255 ? 255 : static_cast<int>(v + 0.5));
}

// Advances the state in place and returns it. A state of 0 would stay 0, so a seed should be
// nonzero.
inline uint32_t xorshift(uint32_t& s)
{
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
}

} // namespace

Renderer::Renderer(const Profile& p, int w, int h) : m_p(p), m_w(w), m_h(h)
{
    // The margin is the room for the drift on each side: 1080 rows give 30, so a 1920x1080 picture
    // needs a 1980x1140 field.
    m_margin = std::max(8, h / 36);
    m_bw = w + 2 * m_margin;
    m_bh = h + 2 * m_margin;
    // Noise is stored with 64 added, so 64 means none. The extra length lets a row that starts at
    // the last of the kNoiseLen offsets still read 3 bytes per pixel.
    m_noise.assign(kNoiseLen + 3 * static_cast<size_t>(w) + 16, 64);
}

void Renderer::prepareLook(const Look& look)
{
    if (m_lookValid && look == m_look)
        return;
    m_look = look;
    m_lookValid = true;
    m_lookNeutral = !look.grey && look.hue == 0 && look.sat == 128 && look.sharp == 50 && look.denoise == 0;
    if (!m_base)
        m_base = specimenField(m_p.specimen, m_bw, m_bh);
    // With a neutral look render reads the shared field directly, so the private copy can be
    // freed.
    if (m_lookNeutral) {
        m_looked.clear();
        m_looked.shrink_to_fit();
        return;
    }
    const std::vector<uint8_t>& src = *m_base;
    const size_t n = src.size();
    // Floats keep values below 0 and above 255 between the steps; clamping waits until the pixels
    // are written to m_looked.
    std::vector<float> v(src.begin(), src.end());

    if (look.sharp != 50 || look.denoise > 0) {
        // 1-2-1 blur in both directions; noise reduction smooths twice as wide.
        const int rs = m_bw * 3;
        // The horizontal pass goes into tmp and the vertical pass reads it. At the borders the
        // pixel itself stands in for the missing neighbour, so the weights still sum to 1.
        auto blur121 = [&](const std::vector<float>& in, std::vector<float>& out) {
            std::vector<float> tmp(n);
            for (int y = 0; y < m_bh; ++y)
                for (int x = 0; x < m_bw; ++x)
                    for (int c = 0; c < 3; ++c) {
                        const size_t i = static_cast<size_t>(y) * rs + x * 3 + c;
                        const float l = in[x > 0 ? i - 3 : i], r = in[x + 1 < m_bw ? i + 3 : i];
                        tmp[i] = 0.25f * l + 0.5f * in[i] + 0.25f * r;
                    }
            out.resize(n);
            for (int y = 0; y < m_bh; ++y)
                for (int x = 0; x < rs; ++x) {
                    const size_t i = static_cast<size_t>(y) * rs + x;
                    const float u = tmp[y > 0 ? i - rs : i], d = tmp[y + 1 < m_bh ? i + rs : i];
                    out[i] = 0.25f * u + 0.5f * tmp[i] + 0.25f * d;
                }
        };
        std::vector<float> blur, wide;
        blur121(v, blur);
        if (look.denoise > 0) {
            blur121(blur, wide);
            std::vector<float> w2;
            blur121(wide, w2);
            wide.swap(w2);
        }
        // Sharpness 50 gives 0 and 100 gives 2, which adds twice the detail; 0 gives -1, which
        // leaves exactly the blurred picture.
        const float amount = look.sharp >= 50 ? (look.sharp - 50) / 50.0f * 2.0f : -(50 - look.sharp) / 50.0f;
        const float dn = look.denoise / 100.0f;
        for (size_t i = 0; i < n; ++i) {
            float x = v[i] + (v[i] - blur[i]) * amount;
            // Noise reduction blends the sharpened value towards wide; at 100 only wide is left.
            if (dn > 0)
                x += (wide[i] - x) * dn;
            v[i] = x;
        }
    }
    m_looked.resize(n);
    const double a = look.hue * M_PI / 180.0;
    const double ca = std::cos(a), sa = std::sin(a);
    const double s = look.sat / 128.0;
    for (size_t i = 0; i < n; i += 3) {
        double r = v[i], g = v[i + 1], b = v[i + 2];
        if (look.hue != 0 || look.sat != 128) {
            // Rotates and scales the colour differences around the luma, then solves green from
            // the luma equation, so brightness is kept before clamping. Saturation 0 makes all
            // three channels equal to y.
            const double y = 0.299 * r + 0.587 * g + 0.114 * b;
            double cb = b - y, cr = r - y;
            const double cb2 = (cb * ca - cr * sa) * s;
            const double cr2 = (cb * sa + cr * ca) * s;
            r = y + cr2;
            b = y + cb2;
            g = (y - 0.299 * r - 0.114 * b) / 0.587;
        }
        if (look.grey) {
            const int ri = clamp8(r), gi = clamp8(g), bi = clamp8(b);
            const uint8_t yv = static_cast<uint8_t>((77 * ri + 150 * gi + 29 * bi + 128) >> 8);
            m_looked[i] = m_looked[i + 1] = m_looked[i + 2] = yv;
        } else {
            m_looked[i] = clamp8(r);
            m_looked[i + 1] = clamp8(g);
            m_looked[i + 2] = clamp8(b);
        }
    }
}

// Builds one table per colour channel plus a fourth for grey, so render needs only a lookup per
// sample. The tables are reused until the tone or the grey setting changes.
void Renderer::prepareTone(const Tone& tone, bool grey)
{
    if (m_toneValid && tone == m_tone && grey == m_toneGrey)
        return;
    m_tone = tone;
    m_toneGrey = grey;
    m_toneValid = true;
    double lin[256];
    for (int i = 0; i < 256; ++i)
        lin[i] = std::pow(i / 255.0, 2.2);
    double gains[4];
    for (int c = 0; c < 3; ++c)
        gains[c] = tone.k * tone.cast[c] * tone.wb[c];
    gains[3] = 0.299 * gains[0] + 0.587 * gains[1] + 0.114 * gains[2];
    // Contrast 50 doubles the distance from mid-level and -50 reduces it to 0.6.
    const double cf = tone.contrast >= 0 ? 1.0 + tone.contrast / 50.0 : 1.0 + tone.contrast / 125.0;
    const double gexp = 100.0 / std::max(1, tone.gamma);
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < 384; ++i) {
            // The index is pixel plus biased noise: at most 255 + 127 = 382, inside the 384
            // entries. Pixel 100 with noise 64 gives index 164 and so v = 100.
            const int v = std::min(255, std::max(0, i - 64));
            // The gain acts on linear light and is clipped at full scale before encoding;
            // brightness, contrast and gamma then work on the encoded value.
            double e = std::pow(std::min(1.0, lin[v] * gains[c]), 1.0 / 2.2);
            e += tone.bright / 256.0;
            e = (e - 0.5) * cf + 0.5;
            e = std::min(1.0, std::max(0.0, e));
            e = std::pow(e, gexp);
            m_lut[c][i] = clamp8(e * 255.0);
        }
}

void Renderer::prepareNoise(double sigma)
{
    // Filling the table is slow, so changes under 2 percent are ignored: a table made for 2.0 also
    // serves 2.03. A negative m_sigma counts as not yet filled.
    if (m_sigma >= 0 && std::fabs(sigma - m_sigma) < 0.02 * std::max(sigma, 0.1))
        return;
    m_sigma = sigma;
    uint32_t s = 0x2545f491u;
    for (size_t i = 0; i < m_noise.size(); i += 2) {
        // Adding 1 keeps u1 above 0, where the logarithm of the Box-Muller transform would be
        // infinite. Each pair of uniform values yields two noise values.
        const double u1 = (xorshift(s) + 1.0) / 4294967297.0;
        const double u2 = xorshift(s) / 4294967296.0;
        const double rad = std::sqrt(-2.0 * std::log(u1)) * sigma;
        const double n0 = rad * std::cos(2 * M_PI * u2), n1 = rad * std::sin(2 * M_PI * u2);
        m_noise[i] = static_cast<uint8_t>(std::min(127.0, std::max(0.0, 64.0 + std::round(n0))));
        if (i + 1 < m_noise.size())
            m_noise[i + 1] = static_cast<uint8_t>(std::min(127.0, std::max(0.0, 64.0 + std::round(n1))));
    }
}

int Renderer::render(uint8_t* dst, uint32_t f, int picture, double t, const Look& look, const Tone& tone,
                     bool vflip, bool hflip, double noiseSigma)
{
    const int stride = Renderer::stride(m_w);
    const int pad = stride - m_w * 3;
    const bool grey = look.grey;

    // Encodes position and frame number modulo 256, without tone: column 300 has red 44, and in a
    // mirrored picture 640 wide column 0 has red 127.
    if (picture == KELSIM_PICTURE_COORDS) {
        const uint8_t bv = static_cast<uint8_t>(f & 0xFF);
        for (int y = 0; y < m_h; ++y) {
            uint8_t* d = dst + static_cast<size_t>(y) * stride;
            const uint8_t gv = static_cast<uint8_t>((vflip ? m_h - 1 - y : y) & 0xFF);
            for (int x = 0; x < m_w; ++x) {
                const uint8_t rv = static_cast<uint8_t>((hflip ? m_w - 1 - x : x) & 0xFF);
                if (grey) {
                    const uint8_t yv = static_cast<uint8_t>((77 * rv + 150 * gv + 29 * bv + 128) >> 8);
                    d[0] = d[1] = d[2] = yv;
                } else {
                    d[0] = rv;
                    d[1] = gv;
                    d[2] = bv;
                }
                d += 3;
            }
            std::memset(d, 0, pad);
        }
        // The picture ignores the tone, so the returned brightness is level 150 sent through the
        // curve, which still follows the tone settings.
        prepareTone(tone, grey);
        return m_lut[grey ? 3 : 1][150 + 64];
    }

    prepareTone(tone, grey);
    if (picture == KELSIM_PICTURE_CARD) {
        uint8_t px[3];
        if (grey) {
            px[0] = px[1] = px[2] = m_lut[3][100 + 64];
        } else {
            px[0] = m_lut[0][100 + 64];
            px[1] = m_lut[1][100 + 64];
            px[2] = m_lut[2][100 + 64];
        }
        for (int y = 0; y < m_h; ++y) {
            uint8_t* d = dst + static_cast<size_t>(y) * stride;
            for (int x = 0; x < m_w; ++x, d += 3) {
                d[0] = px[0];
                d[1] = px[1];
                d[2] = px[2];
            }
            std::memset(d, 0, pad);
        }
        return (77 * px[0] + 150 * px[1] + 29 * px[2]) >> 8;
    }

    // Must run before base is chosen, as it loads m_base and sets m_lookNeutral.
    prepareLook(look);
    prepareNoise(noiseSigma);
    const uint8_t* base = m_lookNeutral ? m_base->data() : m_looked.data();

    // Slow drift of the slide under the objective.
    const double mm = m_margin * 0.85;
    // The drift stays within 85 percent of the margin: with a margin of 30 the offset runs from 4
    // to 56, inside the 60 the field has to spare. The periods of 53 and 71 differ, so the path is
    // slow to repeat.
    const int ox = m_margin + static_cast<int>(std::lround(mm * std::sin(2 * M_PI * t / 53.0)));
    const int oy = m_margin + static_cast<int>(std::lround(mm * std::sin(2 * M_PI * t / 71.0 + 1.3)));
    uint32_t rng = m_rng ^ (f * 0x9e3779b1u + 1u);
    const uint8_t* lr = m_lut[0];
    const uint8_t* lg = m_lut[1];
    const uint8_t* lb = m_lut[2];
    const uint8_t* ly = m_lut[3];

    for (int y = 0; y < m_h; ++y) {
        // Flips only change where the source is read; the noise still runs left to right in the
        // output.
        const int sy = (vflip ? m_h - 1 - y : y) + oy;
        const uint8_t* src = base + (static_cast<size_t>(sy) * m_bw + ox) * 3;
        uint8_t* d = dst + static_cast<size_t>(y) * stride;
        // Each row starts at a random place in the table, which costs one random number per row
        // instead of fresh noise per pixel.
        const uint8_t* nz = m_noise.data() + (xorshift(rng) % kNoiseLen);
        // A grey look has equal channels, so one source byte and one noise value serve all three.
        if (grey) {
            if (!hflip) {
                for (int x = 0; x < m_w; ++x, d += 3, src += 3, ++nz)
                    d[0] = d[1] = d[2] = ly[src[0] + nz[0]];
            } else {
                const uint8_t* s = src + (m_w - 1) * 3;
                for (int x = 0; x < m_w; ++x, d += 3, s -= 3, ++nz)
                    d[0] = d[1] = d[2] = ly[s[0] + nz[0]];
            }
        } else if (!hflip) {
            for (int x = 0; x < m_w; ++x, d += 3, src += 3, nz += 3) {
                d[0] = lr[src[0] + nz[0]];
                d[1] = lg[src[1] + nz[1]];
                d[2] = lb[src[2] + nz[2]];
            }
        } else {
            const uint8_t* s = src + (m_w - 1) * 3;
            for (int x = 0; x < m_w; ++x, d += 3, s -= 3, nz += 3) {
                d[0] = lr[s[0] + nz[0]];
                d[1] = lg[s[1] + nz[1]];
                d[2] = lb[s[2] + nz[2]];
            }
        }
        std::memset(d, 0, pad);
    }
    m_rng = rng;

    // Mean luma on a sparse grid, for auto exposure.
    long sum = 0, cnt = 0;
    for (int y = 4; y < m_h; y += 16) {
        const uint8_t* d = dst + static_cast<size_t>(y) * stride;
        for (int x = 4; x < m_w; x += 16, ++cnt)
            sum += (77 * d[x * 3] + 150 * d[x * 3 + 1] + 29 * d[x * 3 + 2]) >> 8;
    }
    // A picture under 5 pixels in either direction has no sample point.
    return cnt ? static_cast<int>(sum / cnt) : 0;
}

} // namespace kelsim
