// The per-handle thread: frames, auto exposure, white balance, callbacks.
#include "params.h"
#include "simcore.h"

#include "kelsim.h"

#include <algorithm>
#include <cmath>

namespace kelsim {

// Limits and default of one parameter. Exposure and gain come from the profile; the rest are
// fixed, with a few that differ between the two SDKs. An id without a case gets {0, 0, 0}, so
// clampParam turns any value for it into 0.
Range paramRange(const Profile& p, int id)
{
    const bool cam = p.sdk == Sdk::Cam;
    switch (id) {
    case P_AE: return {0, 1, 0};
    case P_AE_TARGET: return cam ? Range{16, 220, 120} : Range{10, 230, 120};
    case P_EXPO: return p.expo;
    case P_GAIN: return p.gain;
    case P_AWB: return {0, 1, 0};
    // The default doubles as the neutral point in toneOf, where a temperature setting equal to it
    // gives red and blue gains of 1.
    case P_TEMP: return cam ? Range{2000, 15000, 6503} : Range{2000, 15000, 6500};
    case P_TINT: return {200, 2500, 1000};
    case P_RED:
    case P_GREEN:
    case P_BLUE: return {0, 255, 128};
    case P_LOWLIGHT: return {1, 2, 2};
    case P_GREY: return {0, 1, 0};
    case P_HUE: return {-180, 180, 0};
    case P_SAT: return {0, 255, 128};
    case P_BRIGHT: return {-64, 64, 0};
    case P_CONTRAST: return {-100, 100, 0};
    case P_GAMMA: return {20, 180, 100};
    case P_SHARP: return {0, 100, 50};
    case P_DENOISE: return {0, 100, 0};
    case P_VFLIP:
    case P_HFLIP: return {0, 1, 0};
    default: return {0, 0, 0};
    }
}

// The bounds test has to come before the shift, since shifting a 32-bit mask by a negative or too
// large id is undefined. Flips and gamma count as supported on every model, whatever its masks
// say; any other id needs its bit in at least one of the two masks.
bool paramSupported(const Profile& p, int id)
{
    if (id < 0 || id >= P_COUNT)
        return false;
    if (id == P_VFLIP || id == P_HFLIP || id == P_GAMMA)
        return true;
    return ((p.getIds | p.rangeIds) >> id) & 1u;
}

// Pulls v into the model's range: a contrast of 150 becomes 100, one of -300 becomes -100.
long clampParam(const Profile& p, int id, long v)
{
    Range r = paramRange(p, id);
    return std::min(std::max(v, r.min), r.max);
}

// Values a model does not use stay at Look's defaults, so stray numbers in v cannot change the
// picture: a mono model keeps hue 0 and saturation 128, and the first SDK keeps sharpness 50 and
// noise reduction 0.
Look lookOf(const Profile& p, const long* v)
{
    Look l;
    l.grey = p.mono || v[P_GREY] != 0;
    if (!p.mono) {
        l.hue = static_cast<int>(v[P_HUE]);
        l.sat = static_cast<int>(v[P_SAT]);
    }
    if (p.sdk == Sdk::Sam) {
        l.sharp = static_cast<int>(v[P_SHARP]);
        l.denoise = static_cast<int>(v[P_DENOISE]);
    }
    return l;
}

Tone toneOf(const Profile& p, const long* v)
{
    Tone t;
    // Brightness relative to the defaults, which give k = 1. With defaults of 10,000 us and gain
    // 100, a setting of 20,000 us and gain 200 gives 2 x 2 = 4. The floors of 1 prevent division
    // by a zero default. Models without an exposure range keep k = 1.
    if (p.rangeIds & (1u << P_EXPO)) {
        const double e0 = std::max(1.0, static_cast<double>(p.expo.def));
        const double g0 = std::max(1.0, static_cast<double>(p.gain.def));
        t.k = (static_cast<double>(v[P_EXPO]) / e0) * (static_cast<double>(v[P_GAIN]) / g0);
    }
    if (!p.mono) {
        const Range tr = paramRange(p, P_TEMP);
        const double ref = static_cast<double>(tr.def);
        // Light of temperature T tints the scene; the camera's setting undoes it.
        t.cast[0] = std::pow(ref / p.illumTemp, 0.6);
        // Red and blue move in opposite directions. With light of 5600 and a reference of 6503,
        // red is raised by about 1.09 and blue lowered to about 0.91. The profile's illumTemp must
        // be positive, as it is a divisor here.
        t.cast[2] = std::pow(p.illumTemp / ref, 0.6);
        t.cast[1] = std::pow(p.illumTint / 1000.0, 0.4);
        // Direct gains, where 128 stands for 1.0 and 255 for just under 2.
        if (p.rgbWb) {
            t.wb[0] = v[P_RED] / 128.0;
            t.wb[1] = v[P_GREEN] / 128.0;
            t.wb[2] = v[P_BLUE] / 128.0;
        } else {
            // The inverse of the cast formulas: once the setting equals the light's temperature,
            // wb times cast is 1 for red and blue. The first SDK's tint does the same for green;
            // the second has no tint setting, so its green gain stays 1 here.
            const double T = std::max(1.0, static_cast<double>(v[P_TEMP]));
            t.wb[0] = std::pow(T / ref, 0.6);
            t.wb[2] = std::pow(ref / T, 0.6);
            const double tint = p.sdk == Sdk::Cam ? std::max(1.0, static_cast<double>(v[P_TINT])) : 1000.0;
            t.wb[1] = std::pow(1000.0 / tint, 0.4);
        }
        t.bright = static_cast<int>(v[P_BRIGHT]);
        t.contrast = static_cast<int>(v[P_CONTRAST]);
    } else {
        t.bright = static_cast<int>(v[P_BRIGHT]);
        t.contrast = static_cast<int>(v[P_CONTRAST]);
    }
    t.gamma = static_cast<int>(std::max(1L, v[P_GAMMA]));
    return t;
}

// Noise grows with the square root of gain relative to its default: 2.2 at the default, 4.4 at
// four times that. The floor of 0.25 keeps at least 1.1 before noise reduction. For the second
// SDK, full noise reduction leaves 15 percent, so 2.2 becomes 0.33.
double noiseSigmaOf(const Profile& p, const long* v)
{
    double g = 1.0;
    if (p.rangeIds & (1u << P_GAIN))
        g = std::max(0.0, static_cast<double>(v[P_GAIN])) / std::max(1.0, static_cast<double>(p.gain.def));
    double s = 2.2 * std::sqrt(std::max(g, 0.25));
    if (p.sdk == Sdk::Sam)
        s *= 1.0 - 0.85 * std::min(100L, std::max(0L, v[P_DENOISE])) / 100.0;
    return s;
}

namespace {

// A callback still to be made. Events are gathered while the handle is locked and sent after it is
// unlocked.
struct Event {
    unsigned ev, id;
    long value;
};

// One step of auto exposure: moves time, then gain, toward the target.
// Returns true when time or gain changed.
bool aeStep(Handle& h, int mean, int fps)
{
    const Profile& p = *h.profile;
    if (!(p.rangeIds & (1u << P_EXPO)))
        return false;
    const double target = static_cast<double>(h.p[P_AE_TARGET]);
    const double m = std::max(1, mean);
    // The dead band stops the loop from hunting around the target: for a target of 120 a mean
    // within 3.6 levels is left alone.
    if (std::fabs(m - target) <= std::max(2.0, target * 0.03))
        return false;
    // The exponent below 1 damps the correction, and the clamp limits one step to a factor of four
    // either way. A mean of 60 against a target of 120 asks for 2^0.7, about 1.62 times the light,
    // not twice.
    double ratio = std::pow(target / m, 0.7);
    ratio = std::min(4.0, std::max(0.25, ratio));
    const double e = static_cast<double>(std::max(1L, h.p[P_EXPO]));
    const double g = static_cast<double>(std::max(1L, h.p[P_GAIN]));
    const double product = e * g * ratio;
    const double gmin = static_cast<double>(std::max(1L, p.gain.min));
    const double gmax = static_cast<double>(p.gain.max);
    const bool lowLight = p.sdk == Sdk::Sam && h.p[P_LOWLIGHT] == 1;
    // The longest exposure is one frame period, 33,333 us at 30 fps, or four periods in the
    // low-light mode. The profile's own limits are applied afterwards, so its minimum wins over a
    // short period.
    double tmax = 1e6 / std::max(1, fps) * (lowLight ? 4.0 : 1.0);
    tmax = std::min(tmax, static_cast<double>(p.expo.max));
    tmax = std::max(tmax, static_cast<double>(p.expo.min));
    const double tmin = static_cast<double>(std::max(1L, p.expo.min));
    // Time is chosen as if gain were at its minimum, and gain then supplies only what the capped
    // time cannot. From 10,000 us at gain 100, a ratio of 1.62 gives about 16,200 us with gain
    // still 100; gain rises only once time has reached tmax.
    double t = std::min(std::max(product / gmin, tmin), tmax);
    double ng = std::min(std::max(product / t, gmin), gmax);
    const long nt = std::lround(t);
    const long ngl = std::lround(ng);
    // At the limits the rounded values stop changing. Returning false then keeps the caller from
    // sending an event on each attempt.
    if (nt == h.p[P_EXPO] && ngl == h.p[P_GAIN])
        return false;
    h.p[P_EXPO] = nt;
    h.p[P_GAIN] = ngl;
    ++h.paramVersion;
    return true;
}

// One step of the second SDK's continuous white balance.
void awbStep(Handle& h, std::vector<Event>& out)
{
    const Profile& p = *h.profile;
    if (p.rgbWb) {
        // Gains that cancel the light's tint, green kept at its value.
        Tone t = toneOf(p, h.p);
        const long g = h.p[P_GREEN];
        // The gains sought make wb times cast equal in all three channels. With casts of 1.1, 1
        // and 0.9 and green at 128, red heads for 116 and blue for 142.
        const long want[3] = {std::lround(g * t.cast[1] / t.cast[0]), g, std::lround(g * t.cast[1] / t.cast[2])};
        const int ids[3] = {P_RED, P_GREEN, P_BLUE};
        bool changed = false;
        for (int c = 0; c < 3; ++c) {
            long w = clampParam(p, ids[c], want[c]);
            long cur = h.p[ids[c]];
            if (cur != w) {
                // A third of the remaining distance, cut toward zero. Below a distance of 3 that
                // would be 0 and the walk would stall short of its goal, so it then moves by 1 and
                // lands exactly.
                long step = (w - cur) / 3;
                if (step == 0)
                    step = w > cur ? 1 : -1;
                h.p[ids[c]] = cur + step;
                changed = true;
            }
        }
        if (changed) {
            ++h.paramVersion;
            // All three gains are reported even if just one moved.
            out.push_back({3, P_RED, h.p[P_RED]});
            out.push_back({3, P_GREEN, h.p[P_GREEN]});
            out.push_back({3, P_BLUE, h.p[P_BLUE]});
        }
    } else if (paramSupported(p, P_TEMP)) {
        const long w = p.illumTemp;
        const long cur = h.p[P_TEMP];
        // Starting at 6500 with light of 5400, the first step is -366 and gives 6134. Once the
        // values match, neither the version nor the event list is touched.
        if (cur != w) {
            long step = (w - cur) / 3;
            if (step == 0)
                step = w > cur ? 1 : -1;
            h.p[P_TEMP] = cur + step;
            ++h.paramVersion;
            out.push_back({3, P_TEMP, h.p[P_TEMP]});
        }
    }
}

// The size frames come in: the selected one, or the device's override when
// its frame fits a buffer made for the selected size.
Size frameSizeOf(const Handle& h)
{
    // A size index past the end falls back to the last size. The profile must list at least one
    // size, or the subtraction wraps around.
    const Size sel = h.profile->sizes[std::min<size_t>(h.sizeIndex, h.profile->sizes.size() - 1)];
    const Size o = h.frameSize;
    // The test compares padded bytes, not sides. With 1280x720 selected (2,764,800 bytes), an
    // override of 1920x480 needs exactly as many and is used, while 1920x1080 is not. The products
    // are 64-bit so that large overrides cannot overflow.
    if (o.w > 0 && o.h > 0 &&
        static_cast<long long>(Renderer::stride(o.w)) * o.h <= static_cast<long long>(Renderer::stride(sel.w)) * sel.h)
        return o;
    return sel;
}

// The override beats both the profile and the option, and may exceed the profile's rate. The
// option can only lower the rate. The result is at least 1, which the callers rely on when
// dividing by it.
int currentFps(Handle& h, int overrideFps)
{
    if (overrideFps > 0)
        return overrideFps;
    int f = h.profile->fps;
    if (h.fpsLimit > 0)
        f = std::min(f, h.fpsLimit);
    return std::max(1, f);
}

} // namespace

// Body of a handle's thread. Each pass waits until something is due, advances the one-shot white
// balance, collects injected events, perhaps makes a frame, and then sends the gathered events.
// The handle's mutex is held throughout except while waiting, rendering and calling back, so
// whatever was read before such a gap may have changed after it; that is why stop is tested again
// each time.
void Library::streamLoop(Handle* hp)
{
    using clock = std::chrono::steady_clock;
    Handle& h = *hp;
    const bool cam = m_sdk == Sdk::Cam;
    std::unique_ptr<Renderer> r;
    std::vector<uint8_t> back;
    clock::time_point next = clock::now();
    clock::time_point start = next;
    unsigned frameNo = 0;
    int lastMean = 128;
    // When the last frame went out; none yet after a start.
    clock::time_point lastOut{};

    std::unique_lock<std::mutex> l(h.m);
    bool wasStreaming = false;
    for (;;) {
        clock::time_point due = clock::now() + std::chrono::seconds(1);
        const bool live = h.streaming && !h.unplugged;
        // A stream that has just become live starts its clock afresh. Clearing lastOut lets the
        // first frame out without pacing, and frameNo restarts the every-second-frame rhythm of
        // auto exposure.
        if (live && !wasStreaming) {
            next = clock::now();
            start = next;
            frameNo = 0;
            lastOut = clock::time_point{};
        }
        wasStreaming = live;
        if (live)
            due = std::min(due, next);
        if (h.awbPending)
            due = std::min(due, h.awbNext);
        // A kick or an injected event may have arrived while the lock was released, and its
        // notification is then already gone. Checking first avoids sleeping through it.
        if (!h.kick && h.injected.empty())
            h.cv.wait_until(l, due, [&] { return h.stop || h.kick; });
        if (h.stop)
            break;
        // Cleared under the lock before the settings are read, so a kick that comes during
        // rendering or a callback survives for the next pass.
        h.kick = false;

        std::vector<Event> events;
        void* cb = h.evCb;
        void* ctx = h.evCtx;
        bool awbFire = false;
        void* awbCb = nullptr;
        void* awbCtx = nullptr;
        int awbT = 0, awbN = 0;
        const clock::time_point now = clock::now();

        if (h.awbPending && now >= h.awbNext) {
            // Each step changes the white balance and says so with event 2;
            // the last one reaches the light of the profile and answers.
            const int step = ++h.awbStep;
            const bool last = step >= kAwbSteps;
            h.awbPending = !last && !h.unplugged;
            // Counted from the planned time, not from now, so a late step does not push back the
            // ones after it.
            h.awbNext += kAwbStepTime;
            if (!h.unplugged) {
                // Computed from the starting point each time, so rounding does not add up. From
                // 6503 toward 5600 the first step gives 6323 and the fifth exactly 5600. An
                // unplugged handle takes no step, and its request ends without an answer.
                h.p[P_TEMP] = h.awbFromTemp + (h.profile->illumTemp - h.awbFromTemp) * step / kAwbSteps;
                h.p[P_TINT] = h.awbFromTint + (h.profile->illumTint - h.awbFromTint) * step / kAwbSteps;
                ++h.paramVersion;
                if (cam)
                    events.push_back({2, 0, 0});
                if (last) {
                    awbFire = true;
                    awbCb = h.awbCb;
                    awbCtx = h.awbCtx;
                    awbT = static_cast<int>(h.p[P_TEMP]);
                    awbN = static_cast<int>(h.p[P_TINT]);
                }
            }
        }
        // Either branch empties the queue. Entries left behind would make the wait above be
        // skipped on each pass and keep the thread spinning.
        if (h.streaming && !h.unplugged) {
            while (!h.injected.empty()) {
                const auto& e = h.injected.front();
                events.push_back({static_cast<unsigned>(e[0]), static_cast<unsigned>(e[1]), e[2]});
                h.injected.pop_front();
            }
        } else {
            h.injected.clear();
        }

        if (h.streaming && !h.unplugged && now >= next) {
            // Rendering is slow and runs unlocked, so everything it needs is copied first. Calls
            // on the handle can go on meanwhile, and their changes show in the next frame.
            const int fps = currentFps(h, m_fpsOverride.load());
            const Size sz = frameSizeOf(h);
            const Look look = lookOf(*h.profile, h.p);
            const Tone tone = toneOf(*h.profile, h.p);
            const double sigma = noiseSigmaOf(*h.profile, h.p);
            const bool vflip = h.p[P_VFLIP] != 0;
            const bool hflip = h.p[P_HFLIP] != 0;
            const int picture = h.picture;
            const uint32_t f = h.frameCounter;
            const double t = std::chrono::duration<double>(now - start).count();
            l.unlock();
            if (!r || r->width() != sz.w || r->height() != sz.h)
                r = std::make_unique<Renderer>(*h.profile, sz.w, sz.h);
            back.resize(static_cast<size_t>(Renderer::stride(sz.w)) * sz.h);
            lastMean = r->render(back.data(), f, picture, t, look, tone, vflip, hflip, sigma, m_quickStart.load());
            const clock::time_point made = clock::now();
            l.lock();
            if (h.stop)
                break;
            // Making a frame takes longer at some times than at others (the
            // first of a size, a loaded machine): a frame that is ready early
            // still goes out no sooner than one period after the last, as a
            // camera's frames do.
            const auto period = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / fps));
            if (lastOut != clock::time_point{} && clock::now() < lastOut + period) {
                // Only stop ends this wait early. A kick stays set and is handled on the next
                // pass.
                h.cv.wait_until(l, lastOut + period, [&] { return h.stop; });
                if (h.stop)
                    break;
            }
            // The stream may have stopped, or the size changed, while the lock was released. Such
            // a frame is dropped, as it would no longer match what the caller expects.
            const Size cur = frameSizeOf(h);
            if (h.streaming && !h.unplugged && cur.w == sz.w && cur.h == sz.h) {
                // Swapping hands over the pixels without copying; back receives the old buffer and
                // is resized before the next use.
                h.frame.swap(back);
                h.frameW = sz.w;
                h.frameH = sz.h;
                h.haveFrame = true;
                h.framePulled = false;
                h.frameCounter = f + 1;
                ++frameNo;
                // The order of the conditions matters, because aeStep changes the settings. It
                // runs on the second, fourth and later even frames, so the mean it sees comes from
                // a frame made after its previous change.
                if (h.p[P_AE] && (frameNo % 2) == 0 && aeStep(h, lastMean, fps)) {
                    if (cam) {
                        events.push_back({1, 0, 0});
                    } else {
                        events.push_back({3, P_EXPO, h.p[P_EXPO]});
                        events.push_back({3, P_GAIN, h.p[P_GAIN]});
                    }
                }
                if (!cam && h.p[P_AWB])
                    awbStep(h, events);
                // Queued after any exposure or white balance events of this pass. The frame is
                // already stored, so the callback can pull it.
                events.push_back(cam ? Event{4, 0, 0} : Event{1, 0, 0});
                lastOut = clock::now();
            }
            // Frames start at least one period apart, however late this one was;
            // one that took longer than a period to make (the first of a new
            // size) starts the count afresh, so the next does not follow at once.
            next = std::max(next, now) + period;
            // At 30 fps, with a start at 105 ms, the next frame is due at 138 ms. If this one was
            // only ready at 155 ms, it is due at 188 ms instead.
            if (made - now > period)
                next = made + period;
        }

        if (events.empty() && !awbFire)
            continue;
        // Callbacks run without the lock because they may call back into the library for this same
        // handle, for instance to pull the frame. The mutex is not recursive, so that would
        // deadlock.
        l.unlock();
        // A callback may close the handle: nothing more goes out after that.
        if (awbFire && awbCb && deliver.awb && !h.closing)
            deliver.awb(awbCb, awbCtx, awbT, awbN);
        if (cb && deliver.event)
            for (const Event& e : events) {
                if (h.closing)
                    break;
                deliver.event(h, cb, ctx, e.ev, e.id, e.value);
            }
        l.lock();
        if (h.stop)
            break;
    }
    // Read while the handle is still locked. The lock must be released before the delete, since
    // the mutex is part of the handle and may not be destroyed while held. Nothing may touch h
    // after that.
    const bool self = h.selfDelete;
    l.unlock();
    if (self)
        delete hp;
}

} // namespace kelsim
