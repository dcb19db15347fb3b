// Frame rendering: a precomputed specimen field, shifted by the drift, with
// sensor noise, through per-channel look-up tables.
#include "simcore.h"

#include "kelsim.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

namespace kelsim {

namespace {

// Number of places where a row may start reading the noise table. The table is longer than this by
// a full row of three channels, so a row that starts at the last place still stays inside it.
constexpr int kNoiseLen = 65536;

using FieldPtr = std::shared_ptr<const std::vector<uint8_t>>;

// Renders the specimen at gw x gh and enlarges it to bw x bh (bilinear).
FieldPtr renderField(Specimen s, int bw, int bh, int gw, int gh)
{
    // The seed depends on the specimen alone, so repeated calls at one size ask for the same
    // slide.
    std::vector<uint8_t> small(static_cast<size_t>(gw) * gh * 3);
    renderSpecimen(s, gw, gh, 0x5eed1234u + static_cast<uint32_t>(s) * 7919u, small.data());
    auto out = std::make_shared<std::vector<uint8_t>>();
    if (gw == bw && gh == bh) {
        *out = std::move(small);
        return out;
    }
    out->resize(static_cast<size_t>(bw) * bh * 3);
    // Source columns and weights are the same for every row.
    std::vector<int> cx0(bw), cx1(bw), cwx(bw);
    for (int x = 0; x < bw; ++x) {
        // Maps pixel centres onto pixel centres. Enlarging 2 columns to 4 puts column 1 at 0.25,
        // that is column 0 with a weight of 64 of 256 for column 1; column 0 would land at -0.25
        // and is held at 0. At the right edge both source columns become the last one, so nothing
        // is read past the row.
        const double fx = std::max(0.0, (x + 0.5) * gw / bw - 0.5);
        cx0[x] = std::min(gw - 1, static_cast<int>(fx));
        cx1[x] = std::min(gw - 1, cx0[x] + 1);
        cwx[x] = static_cast<int>((fx - cx0[x]) * 256);
    }
    for (int y = 0; y < bh; ++y) {
        const double fy = std::max(0.0, (y + 0.5) * gh / bh - 0.5);
        const int y0 = std::min(gh - 1, static_cast<int>(fy));
        const int y1 = std::min(gh - 1, y0 + 1);
        const int wy = static_cast<int>((fy - y0) * 256);
        const uint8_t* r0 = small.data() + static_cast<size_t>(y0) * gw * 3;
        const uint8_t* r1 = small.data() + static_cast<size_t>(y1) * gw * 3;
        uint8_t* d = out->data() + static_cast<size_t>(y) * bw * 3;
        for (int x = 0; x < bw; ++x) {
            const int wx = cwx[x];
            const uint8_t* a = r0 + cx0[x] * 3;
            const uint8_t* b = r0 + cx1[x] * 3;
            const uint8_t* c = r1 + cx0[x] * 3;
            const uint8_t* e = r1 + cx1[x] * 3;
            for (int k = 0; k < 3; ++k) {
                const int top = a[k] * (256 - wx) + b[k] * wx;
                const int bot = c[k] * (256 - wx) + e[k] * wx;
                // The horizontal and vertical weights each add up to 256, so the sum carries a
                // factor of 65536, removed by the shift; 32768 makes it round to nearest. The
                // largest value, 255 * 65536, fits an int.
                d[x * 3 + k] = static_cast<uint8_t>((top * (256 - wy) + bot * wy + 32768) >> 16);
            }
        }
    }
    return out;
}

// The full specimen field of a bw x bh base.
FieldPtr makeField(Specimen s, int bw, int bh)
{
    // Optics limit detail long before a 4K sensor does: make large fields at
    // a lower scale and enlarge them.
    const double scale = std::min(1.0, 2400.0 / bw);
    // A base 4800 wide and 2700 high is drawn at 2400 x 1350 and doubled; up to 2400 columns the
    // scale is 1. At least 16 pixels are drawn each way.
    return renderField(s, bw, bh, std::max(16, static_cast<int>(bw * scale)), std::max(16, static_cast<int>(bh * scale)));
}

// The same slide at an eighth of the resolution: cheap enough for the first
// frames while the full field is made.
FieldPtr makePreview(Specimen s, int bw, int bh)
{
    const double scale = std::min(1.0, 2400.0 / bw) / 8;
    return renderField(s, bw, bh, std::max(16, static_cast<int>(bw * scale)), std::max(16, static_cast<int>(bh * scale)));
}

// The specimen fields are costly to make: they are made once per size, on a
// thread of their own when a stream must not wait, and the last few are kept.
class FieldStore {
public:
    // The field when it is made; otherwise null, and it is being made.
    FieldPtr ready(Specimen s, int bw, int bh)
    {
        // Does not wait for a field to be made. The lock is held while the entry is added and the
        // thread started, and finish needs the same lock, so it finds the entry in place.
        std::unique_lock<std::mutex> l(m_m);
        Entry* e = find(s, bw, bh);
        if (e && e->data)
            return e->data;
        // An entry without data means a thread is already at work, so later calls for the same
        // field start no second one.
        if (!e) {
            m_entries.push_front({s, bw, bh, nullptr});
            // Detached: a stream that closes does not wait for it, and the
            // store it fills is never destroyed.
            std::thread([this, s, bw, bh] { finish(s, bw, bh, makeField(s, bw, bh)); }).detach();
        }
        return nullptr;
    }

    // The field, made on this thread unless another thread is making it.
    FieldPtr wait(Specimen s, int bw, int bh)
    {
        std::unique_lock<std::mutex> l(m_m);
        for (;;) {
            // Looked up again after each wake-up, because the wake-up may concern another field,
            // and the wanted entry may have been made and already dropped again. In that case the
            // loop ends and the field is made here.
            Entry* e = find(s, bw, bh);
            if (e && e->data)
                return e->data;
            if (!e)
                break;
            m_cv.wait(l);
        }
        // The empty entry announces the work, so other callers wait for it or return null. The
        // lock is then released, since making the field takes long and other sizes should stay
        // available meanwhile.
        m_entries.push_front({s, bw, bh, nullptr});
        l.unlock();
        FieldPtr f = makeField(s, bw, bh);
        finish(s, bw, bh, f);
        return f;
    }

private:
    struct Entry {
        Specimen s;
        int w, h;
        FieldPtr data; // null while being made
    };

    // The caller must hold m_m, and may use the pointer only while holding it. A hit moves to the
    // front, which keeps the list in order of last use; splice relinks the node without copying
    // it.
    Entry* find(Specimen s, int bw, int bh)
    {
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
            if (it->s == s && it->w == bw && it->h == bh) {
                m_entries.splice(m_entries.begin(), m_entries, it);
                return &m_entries.front();
            }
        return nullptr;
    }

    void finish(Specimen s, int bw, int bh, FieldPtr f)
    {
        std::lock_guard<std::mutex> l(m_m);
        // The lookup also moves the entry to the front, so the new field is the first one counted
        // below and is not dropped itself.
        if (Entry* e = find(s, bw, bh))
            e->data = std::move(f);
        // Keep three made fields; fields still being made stay.
        int made = 0;
        // Walks from the most to the least recently used, so the fourth made field and those after
        // it go. A renderer that still uses a dropped field keeps it alive through its shared
        // pointer.
        for (auto it = m_entries.begin(); it != m_entries.end();)
            if (it->data && ++made > 3)
                it = m_entries.erase(it);
            else
                ++it;
        // Wakes all waiters, as they may be waiting for different fields.
        m_cv.notify_all();
    }

    std::mutex m_m;
    std::condition_variable m_cv;
    std::list<Entry> m_entries;
};

// Never destroyed: stream threads of handles left open, and the threads that
// make fields, may still use it while the process exits.
FieldStore& fields()
{
    static FieldStore& store = *new FieldStore;
    return store;
}

inline uint8_t clamp8(double v)
{
    // Rounds halves up after the range check, so 127.5 gives 128 and the cast cannot overflow.
    return static_cast<uint8_t>(v <= 0 ? 0 : v >= 255 ? 255 : static_cast<int>(v + 0.5));
}

// Advances the caller's state in place and returns it. A state of zero stays zero, so a seed has
// to be nonzero.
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
    // The base is larger than the picture by this border on each side, which gives the drift in
    // render room to move. A 1920 x 1080 picture has a margin of 30 and a base of 1980 x 1140.
    m_margin = std::max(8, h / 36);
    m_bw = w + 2 * m_margin;
    m_bh = h + 2 * m_margin;
    // 64 stands for no noise: the bytes are added to a pixel value, and the look-up tables are
    // shifted by the same 64.
    m_noise.assign(kNoiseLen + 3 * static_cast<size_t>(w) + 16, 64);
    if (p.specimen == Specimen::Algae) {
        // Body sizes are given for a base 1110 rows high and scaled to the real one, so the
        // swimmers cover the same share of the picture at any resolution.
        const double sc = m_bh / 1110.0;
        // A fixed seed gives the same swimmers each time. Adding or removing a draw changes all
        // the values drawn after it.
        uint32_t r = 0x51f15eedu;
        auto uni = [&] { return xorshift(r) / 4294967296.0; };
        for (int i = 0; i < 4; ++i) {
            Swimmer sw;
            sw.kind = i < 2 ? 0 : 1;
            // Each swimmer follows two sines of different period around a centre in the middle
            // half of the base. The swing can reach 0.33 of the width, so a path from 0.75 may go
            // to 1.08 and leave the field; moveSwimmers clips for that.
            sw.cx = (0.25 + 0.5 * uni()) * m_bw;
            sw.cy = (0.25 + 0.5 * uni()) * m_bh;
            sw.ax = (0.18 + 0.15 * uni()) * m_bw;
            sw.ay = (0.18 + 0.15 * uni()) * m_bh;
            sw.wx = 2 * M_PI / (18 + 14 * uni()) * (uni() < 0.5 ? 1 : -1);
            sw.wy = 2 * M_PI / (23 + 14 * uni());
            sw.px = uni() * 2 * M_PI;
            sw.py = uni() * 2 * M_PI;
            sw.len = (sw.kind == 0 ? 46 : 28) * sc;
            sw.wid = (sw.kind == 0 ? 16 : 7.5) * sc;
            m_swimmers.push_back(sw);
        }
    }
}

// Puts back the pixels that the last moveSwimmers covered. It goes in reverse because patches can
// overlap: a later patch saved pixels with an earlier swimmer already on them, so undoing them
// forwards would leave traces of that swimmer.
void Renderer::restoreSwimmers()
{
    for (auto it = m_patches.rbegin(); it != m_patches.rend(); ++it)
        for (int y = 0; y < it->h; ++y)
            std::memcpy(&m_looked[(static_cast<size_t>(it->y0 + y) * m_bw + it->x0) * 3],
                        &it->saved[static_cast<size_t>(y) * it->w * 3], static_cast<size_t>(it->w) * 3);
    m_patches.clear();
}

// Erases the swimmers at their old places, then for each one saves the box it will cover and draws
// into m_looked. This needs a filled m_looked, which prepareLook ensures by never treating a look
// as neutral while there are swimmers.
void Renderer::moveSwimmers(double t, bool grey)
{
    restoreSwimmers();
    const double sc = m_bh / 1110.0;
    for (const Swimmer& sw : m_swimmers) {
        const double x = sw.cx + sw.ax * std::sin(sw.wx * t + sw.px);
        const double y = sw.cy + sw.ay * std::sin(sw.wy * t + sw.py);
        // The derivatives of the two path equations, so the body points the way it moves.
        const double vx = sw.ax * sw.wx * std::cos(sw.wx * t + sw.px);
        const double vy = sw.ay * sw.wy * std::cos(sw.wy * t + sw.py);
        // Ciliates roll as they swim: the body wobbles a little about its path.
        const double heading = std::atan2(vy, vx) + 0.12 * std::sin(t * 5.0 + sw.px);
        const double ch = std::cos(heading), shd = std::sin(heading);
        // The box of the rotated body, with room for the cilia.
        const double ex = 1.3 * sw.len, ey = 1.3 * sw.wid;
        // Half the width and height of the upright box around the rotated ellipse, plus 3 pixels
        // for rounding. With heading 0, length 46 and width 16 the half extents are 59.8 and 20.8,
        // which gives 62 and 23.
        const int rx = static_cast<int>(std::sqrt(ex * ex * ch * ch + ey * ey * shd * shd)) + 3;
        const int ry = static_cast<int>(std::sqrt(ex * ex * shd * shd + ey * ey * ch * ch)) + 3;
        Patch pt;
        pt.x0 = std::max(0, static_cast<int>(x) - rx);
        pt.y0 = std::max(0, static_cast<int>(y) - ry);
        const int x1 = std::min(m_bw, static_cast<int>(x) + rx), y1 = std::min(m_bh, static_cast<int>(y) + ry);
        pt.w = x1 - pt.x0;
        pt.h = y1 - pt.y0;
        // The swimmer is entirely outside the base; no patch is stored, so there is nothing to
        // restore for it.
        if (pt.w <= 0 || pt.h <= 0)
            continue;
        pt.saved.resize(static_cast<size_t>(pt.w) * pt.h * 3);
        // Saved before the first pixel is drawn, as restoreSwimmers can only bring back what is
        // stored here.
        for (int yy = 0; yy < pt.h; ++yy)
            std::memcpy(&pt.saved[static_cast<size_t>(yy) * pt.w * 3],
                        &m_looked[(static_cast<size_t>(pt.y0 + yy) * m_bw + pt.x0) * 3], static_cast<size_t>(pt.w) * 3);
        for (int yy = 0; yy < pt.h; ++yy)
            for (int xx = 0; xx < pt.w; ++xx) {
                const double dx = pt.x0 + xx + 0.5 - x, dy = pt.y0 + yy + 0.5 - y;
                const double u = (dx * ch + dy * shd) / sw.len;   // along, front at +1
                const double v = (-dx * shd + dy * ch) / sw.wid;  // across
                if (u * u + v * v * 0.75 > 1.7)
                    continue; // well outside the body: most of the box
                // How strongly the body absorbs red, green and blue at this pixel; 0 leaves the
                // background as it is and larger values darken it.
                double a[3] = {0, 0, 0};
                if (sw.kind == 0) {
                    // Slipper-shaped ciliate: blunt front, tapered back.
                    const double gu = u * sw.len / sc, gv = v * sw.wid / sc; // granules ride with the body
                    const double taper = 1.0 + 0.12 * u - 0.1 * std::exp(-std::pow((u - 0.2) * 4, 2)); // oral groove
                    // Distance from the centre in body units: 1 is the outline, less is inside.
                    // The taper widens or narrows the body along its length.
                    const double e = std::sqrt(u * u + (v / taper) * (v / taper));
                    if (e > 1.25)
                        continue;
                    // A dark rim, strongest at the outline and fading with distance in pixels
                    // rather than in body units, so it scales with sc and not with the body's
                    // width.
                    const double edge = std::exp(-std::pow((e - 1.0) * sw.wid / (1.3 * sc), 2));
                    const double body = e < 1 ? 1.0 : 0.0;
                    const double grain = 0.5 + 0.17 * (std::sin(gu * 0.93 + gv * 0.41) + std::sin(gu * 0.37 - gv * 1.13 + 1.7) +
                                                       std::sin(gu * 1.51 + gv * 0.77 + 4.1));
                    double vac = 0;
                    // Two round spots, one near each end, which lower the absorption and so look
                    // lighter than the body around them.
                    for (double uc : {0.55, -0.5}) {
                        const double du = (u - uc) * sw.len, dv = v * sw.wid;
                        vac += std::exp(-(du * du + dv * dv) / (16 * sc * sc));
                    }
                    const double ce = (e - 1.08) * sw.wid / (1.6 * sc);
                    // The fringe sits just outside the outline and shimmers with t. Beyond ce * ce
                    // = 9 the factor is under 0.0002, so the exponential and the sine are skipped.
                    const double cilia = ce * ce > 9 ? 0.0
                                                     : std::exp(-ce * ce) * (0.5 + 0.5 * std::sin((gu + gv) * 1.2 + t * 30));
                    const double d = body * (0.30 + 0.25 * grain - 0.25 * vac) + 0.8 * edge + 0.25 * cilia;
                    a[0] = 0.50 * d;
                    a[1] = 0.45 * d;
                    a[2] = 0.62 * d;
                } else {
                    // Green flagellate: a spindle with a red eyespot at the front.
                    const double w = std::max(0.0, 1.0 - u * u);
                    const double e = std::fabs(v) - w;
                    if (std::fabs(u) > 1.2 || e > 0.6)
                        continue;
                    const double in = e < 0 ? 1.0 : std::exp(-e * e * 12);
                    const double d = in * 0.9;
                    a[0] = 0.95 * d;
                    a[1] = 0.25 * d;
                    a[2] = 0.85 * d;
                    const double ex = (u - 0.7) * sw.len, ey = v * sw.wid;
                    const double eye = std::exp(-(ex * ex + ey * ey) / (2.5 * sc * sc));
                    // More absorption in green and blue but none in red, which makes the spot
                    // appear red.
                    a[1] += 0.9 * eye;
                    a[2] += 0.6 * eye;
                }
                uint8_t* p = &m_looked[(static_cast<size_t>(pt.y0 + yy) * m_bw + pt.x0 + xx) * 3];
                // exp(-a) closely enough for thin bodies, without three exp calls per pixel.
                auto tr = [](double x) { return x <= 0 ? 1.0 : 1.0 / (1.0 + x + 0.5 * x * x + x * x * x / 6.0); };
                const double r0 = p[0] * tr(a[0]), g0 = p[1] * tr(a[1]), b0 = p[2] * tr(a[2]);
                if (grey) {
                    // The weights add up to 256, so white stays 255. The grey value is formed
                    // again here because the body absorbs each channel differently, and render
                    // reads one channel of a grey base.
                    const uint8_t yv = static_cast<uint8_t>((77 * clamp8(r0) + 150 * clamp8(g0) + 29 * clamp8(b0) + 128) >> 8);
                    p[0] = p[1] = p[2] = yv;
                } else {
                    p[0] = clamp8(r0);
                    p[1] = clamp8(g0);
                    p[2] = clamp8(b0);
                }
            }
        m_patches.push_back(std::move(pt));
    }
}

void Renderer::prepareBase(bool quickStart)
{
    // The full field has no successor, so once it is there nothing more is asked of the store.
    if (m_base && !m_basePreview)
        return;
    // A quick start takes what is there and repeats the question on each specimen frame until the
    // full field arrives; otherwise this blocks until it is made.
    FieldPtr full = quickStart ? fields().ready(m_p.specimen, m_bw, m_bh) : fields().wait(m_p.specimen, m_bw, m_bh);
    if (full) {
        m_base = std::move(full);
        m_basePreview = false;
        // The looked field was derived from the old base, so prepareLook has to build it again.
        m_lookValid = false;
    } else if (!m_base) {
        // Made on the calling thread, and just once: while the full field is still missing, later
        // calls keep this preview.
        m_base = makePreview(m_p.specimen, m_bw, m_bh);
        m_basePreview = true;
        m_lookValid = false;
    }
}

void Renderer::prepareLook(const Look& look)
{
    // Rebuilding goes through the whole base, so it is done only when the look or the base has
    // changed.
    if (m_lookValid && look == m_look)
        return;
    m_look = look;
    m_lookValid = true;
    // A neutral look lets render read the base directly and frees the copy. Swimmers rule that
    // out, because they are drawn into the pixels and the base is shared and constant.
    m_lookNeutral = !look.grey && look.hue == 0 && look.sat == 128 && look.sharp == 50 && look.denoise == 0 &&
                    m_swimmers.empty();
    m_patches.clear(); // the field is rebuilt below
    if (m_lookNeutral) {
        m_looked.clear();
        m_looked.shrink_to_fit();
        return;
    }
    const std::vector<uint8_t>& src = *m_base;
    const size_t n = src.size();
    const int rs = m_bw * 3;

    // 1-2-1 blur in both directions, in bytes to keep 4K fields small.
    auto blur121 = [&](const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
        std::vector<uint8_t> tmp(n);
        for (int y = 0; y < m_bh; ++y) {
            const uint8_t* r = in.data() + static_cast<size_t>(y) * rs;
            uint8_t* t = tmp.data() + static_cast<size_t>(y) * rs;
            for (int x = 0; x < rs; ++x) {
                // Neighbours are 3 bytes away, so the channels do not mix. At the left and right
                // edges the pixel stands in for its missing neighbour; the second pass does the
                // same with the top and bottom rows.
                const int l = r[x >= 3 ? x - 3 : x], rr = r[x + 3 < rs ? x + 3 : x];
                t[x] = static_cast<uint8_t>((l + 2 * r[x] + rr + 2) >> 2);
            }
        }
        out.resize(n);
        for (int y = 0; y < m_bh; ++y) {
            const uint8_t* u = tmp.data() + static_cast<size_t>(y > 0 ? y - 1 : y) * rs;
            const uint8_t* c = tmp.data() + static_cast<size_t>(y) * rs;
            const uint8_t* d = tmp.data() + static_cast<size_t>(y + 1 < m_bh ? y + 1 : y) * rs;
            uint8_t* o = out.data() + static_cast<size_t>(y) * rs;
            for (int x = 0; x < rs; ++x)
                o[x] = static_cast<uint8_t>((u[x] + 2 * c[x] + d[x] + 2) >> 2);
        }
    };
    std::vector<uint8_t> blur, wide;
    // Noise reduction needs the first blur as its input, so either setting asks for it.
    const bool detailPass = look.sharp != 50 || look.denoise > 0;
    if (detailPass)
        blur121(src, blur);
    if (look.denoise > 0) {
        // Noise reduction smooths wider.
        std::vector<uint8_t> w1;
        blur121(blur, w1);
        blur121(w1, wide);
    }
    // The share of the difference between pixel and blur that is added: 100 gives 2, 75 gives 1,
    // 50 gives 0, and 0 gives -1, which replaces the pixel by its blur.
    const float amount = look.sharp >= 50 ? (look.sharp - 50) / 50.0f * 2.0f : -(50 - look.sharp) / 50.0f;
    const float dn = look.denoise / 100.0f;

    m_looked.resize(n);
    const double a = look.hue * M_PI / 180.0;
    const double ca = std::cos(a), sa = std::sin(a);
    const double s = look.sat / 128.0;
    const bool turn = look.hue != 0 || look.sat != 128;
    for (size_t i = 0; i < n; i += 3) {
        double px[3];
        for (int c = 0; c < 3; ++c) {
            float x = src[i + c];
            if (detailPass) {
                x += (x - blur[i + c]) * amount;
                if (dn > 0)
                    x += (wide[i + c] - x) * dn;
            }
            px[c] = x;
        }
        double r = px[0], g = px[1], b = px[2];
        if (turn) {
            // Turns the two colour differences by the hue angle and scales them by the saturation,
            // leaving the luma y alone. Green follows from solving the luma equation for it; with
            // a saturation of 0 all three channels become y.
            const double y = 0.299 * r + 0.587 * g + 0.114 * b;
            const double cb = b - y, cr = r - y;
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

// Builds four tables of 384 entries, one per colour and a fourth for grey, so that render applies
// the whole tone curve with one look-up per value. They are kept until the tone or the grey switch
// changes.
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
    // Grey pictures have one value per pixel, so their table uses the luma-weighted mean of the
    // three gains.
    gains[3] = 0.299 * gains[0] + 0.587 * gains[1] + 0.114 * gains[2];
    // The slope around mid-grey: a contrast of 50 gives 2, 0 gives 1 and -50 gives 0.6.
    const double cf = tone.contrast >= 0 ? 1.0 + tone.contrast / 50.0 : 1.0 + tone.contrast / 125.0;
    // 100 is neutral and 200 gives the exponent 0.5, which brightens the mid-tones. Raising the
    // divisor to 1 avoids a division by zero.
    const double gexp = 100.0 / std::max(1, tone.gamma);
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < 384; ++i) {
            // The index is pixel plus noise byte, at most 255 + 127 = 382, so 384 entries cover
            // it. Entry v + 64 is pixel v without noise; sums beyond either end take the value for
            // 0 or 255.
            const int v = std::min(255, std::max(0, i - 64));
            // The gain acts on linear light, as exposure does, and the result is clipped at white
            // before going back to the display curve.
            double e = std::pow(std::min(1.0, lin[v] * gains[c]), 1.0 / 2.2);
            e += tone.bright / 256.0;
            e = (e - 0.5) * cf + 0.5;
            // Clamped before the last power, because brightness and contrast can push the value
            // below 0, where a fractional power is undefined.
            e = std::min(1.0, std::max(0.0, e));
            e = std::pow(e, gexp);
            m_lut[c][i] = clamp8(e * 255.0);
        }
}

void Renderer::prepareNoise(double sigma)
{
    // A change under 2 percent keeps the old table; at a sigma of 2 that is 0.04. The floor of 0.1
    // keeps the tolerance above zero when sigma is 0.
    if (m_sigma >= 0 && std::fabs(sigma - m_sigma) < 0.02 * std::max(sigma, 0.1))
        return;
    m_sigma = sigma;
    uint32_t s = 0x2545f491u;
    for (size_t i = 0; i < m_noise.size(); i += 2) {
        // Adding 1 keeps u1 above 0, so the logarithm stays finite. Each pair of uniform numbers
        // gives two normally distributed ones (Box-Muller).
        const double u1 = (xorshift(s) + 1.0) / 4294967297.0;
        const double u2 = xorshift(s) / 4294967296.0;
        const double rad = std::sqrt(-2.0 * std::log(u1)) * sigma;
        const double n0 = rad * std::cos(2 * M_PI * u2), n1 = rad * std::sin(2 * M_PI * u2);
        // Limited to 0..127, that is an offset of -64 to 63, which keeps render's look-ups inside
        // the tables.
        m_noise[i] = static_cast<uint8_t>(std::min(127.0, std::max(0.0, 64.0 + std::round(n0))));
        if (i + 1 < m_noise.size())
            m_noise[i + 1] = static_cast<uint8_t>(std::min(127.0, std::max(0.0, 64.0 + std::round(n1))));
    }
}

// Fills dst with m_h rows of the padded stride and returns a brightness from 0 to 255 for auto
// exposure. The coordinate and card pictures return early and touch neither base nor noise.
int Renderer::render(uint8_t* dst, uint32_t f, int picture, double t, const Look& look, const Tone& tone,
                     bool vflip, bool hflip, double noiseSigma, bool quickStart)
{
    const int stride = Renderer::stride(m_w);
    const int pad = stride - m_w * 3;
    const bool grey = look.grey;

    if (picture == KELSIM_PICTURE_COORDS) {
        // Each pixel carries its own position: red is the column, green the row and blue the frame
        // number, all modulo 256, so column 300 gives 44. A flip mirrors the coordinates.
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
        prepareTone(tone, grey);
        // These pixels ignore the tone, so their mean would not react to exposure. The table's
        // answer for a level of 150 is returned instead.
        return m_lut[grey ? 3 : 1][150 + 64];
    }

    prepareTone(tone, grey);
    if (picture == KELSIM_PICTURE_CARD) {
        // One uniform level of 100 sent through the tone tables, without noise.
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

    // The order matters: the look is built from the base, and the swimmers are drawn into the
    // result of the look.
    prepareBase(quickStart);
    prepareLook(look);
    prepareNoise(noiseSigma);
    if (!m_swimmers.empty())
        moveSwimmers(t, look.grey);
    const uint8_t* base = m_lookNeutral ? m_base->data() : m_looked.data();

    // Slow drift of the slide under the objective.
    const double mm = m_margin * 0.85;
    const int ox = m_margin + static_cast<int>(std::lround(mm * std::sin(2 * M_PI * t / 53.0)));
    const int oy = m_margin + static_cast<int>(std::lround(mm * std::sin(2 * M_PI * t / 71.0 + 1.3)));
    // Mixes the state left by the previous specimen frame with the frame number, so the noise
    // changes from frame to frame.
    uint32_t rng = m_rng ^ (f * 0x9e3779b1u + 1u);
    const uint8_t* lr = m_lut[0];
    const uint8_t* lg = m_lut[1];
    const uint8_t* lb = m_lut[2];
    const uint8_t* ly = m_lut[3];

    for (int y = 0; y < m_h; ++y) {
        const int sy = (vflip ? m_h - 1 - y : y) + oy;
        const uint8_t* src = base + (static_cast<size_t>(sy) * m_bw + ox) * 3;
        uint8_t* d = dst + static_cast<size_t>(y) * stride;
        // Each row starts at a random place in the table, which is much cheaper than drawing new
        // noise for each pixel.
        const uint8_t* nz = m_noise.data() + (xorshift(rng) % kNoiseLen);
        if (grey) {
            if (!hflip) {
                // One noise value serves the whole pixel, so the picture stays grey; one source
                // channel is enough because a grey look has already made the three equal.
                for (int x = 0; x < m_w; ++x, d += 3, src += 3, ++nz)
                    d[0] = d[1] = d[2] = ly[src[0] + nz[0]];
            } else {
                // Starts at the last pixel of the window and walks back, while noise and output
                // still run forwards.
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
        // By now d is at the end of the pixels in either branch; the padding is cleared so that no
        // old bytes remain in the caller's buffer.
        std::memset(d, 0, pad);
    }
    m_rng = rng;

    // Mean luma on a sparse grid, for auto exposure.
    long sum = 0, cnt = 0;
    // Every 16th pixel of every 16th row, starting at 4: a 1920 x 1080 picture gives 120 x 68 =
    // 8160 samples. They are read from the finished output, so tone and noise are included. A
    // picture of 4 or fewer rows or columns has no samples and returns 0.
    for (int y = 4; y < m_h; y += 16) {
        const uint8_t* d = dst + static_cast<size_t>(y) * stride;
        for (int x = 4; x < m_w; x += 16, ++cnt)
            sum += (77 * d[x * 3] + 150 * d[x * 3 + 1] + 29 * d[x * 3 + 2]) >> 8;
    }
    return cnt ? static_cast<int>(sum / cnt) : 0;
}

} // namespace kelsim
