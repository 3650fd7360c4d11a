// The game's own sounds, made from recipes: no recorded or third-party audio
// ships with the game. Writes 16-bit mono WAV files (through libsndfile) into
// the folder given. Every recipe is deterministic (its noise comes from
// fixed-seed generators), so a build always makes the same bytes.
//
//     dusk_soundgen content/sounds
//
// The sounds are built the way the things that make them sound: struck
// objects as sets of decaying partials (a key's, a padlock's, a board's),
// friction as a stick-slip pulse train through a door's resonances, gravel as
// a spray of tiny grain clicks, wind as noise through a wandering band. Every
// one then goes through forTheSpeaker(): a phone's speaker plays little below
// 200 Hz or above 6 kHz, and all of them leave at one loudness.

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<double>;

size_t framesOf(double seconds) { return static_cast<size_t>(std::lround(seconds * kRate)); }

struct Noise {
    uint32_t s;
    explicit Noise(uint32_t seed) : s(seed) {}
    double next() {  // -1..1
        s = s * 1664525u + 1013904223u;
        return static_cast<double>(s >> 8) / 8388607.5 - 1.0;
    }
    double between(double lo, double hi) { return lo + (hi - lo) * (next() + 1) / 2; }
};

/// A second-order filter section (the usual biquad): low, high or band pass
/// (the band pass peaks at 0 dB), retunable while it runs.
struct Biquad {
    enum Kind { Low, High, Band };
    Kind kind;
    double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    Biquad(Kind k, double freq, double q = 0.7071) : kind(k) { tune(freq, q); }
    void tune(double freq, double q) {
        const double w = 2 * kPi * freq / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
        const double a0 = 1 + alpha;
        switch (kind) {
            case Low: b0 = (1 - c) / 2 / a0, b1 = (1 - c) / a0, b2 = b0; break;
            case High: b0 = (1 + c) / 2 / a0, b1 = -(1 + c) / a0, b2 = b0; break;
            case Band: b0 = alpha / a0, b1 = 0, b2 = -alpha / a0; break;
        }
        a1 = -2 * c / a0;
        a2 = (1 - alpha) / a0;
    }
    double operator()(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

Buffer filtered(Buffer b, Biquad f) {
    for (double& v : b) v = f(v);
    return b;
}

/// Adds `src` into `dst` from `at` seconds on, times `gain`; what overruns is cut.
void mixIn(Buffer& dst, double at, const Buffer& src, double gain = 1) {
    const size_t start = framesOf(at);
    for (size_t i = 0; i < src.size() && start + i < dst.size(); ++i) dst[start + i] += gain * src[i];
}

/// One partial of a struck object: frequency, level, time to fall by 1/e.
struct Mode {
    double freq, amp, decay;
};

/// A struck object ringing: its partials from `at` on, with a 1 ms attack so
/// the strike does not click. Partials above 6.5 kHz are left out.
void strike(Buffer& dst, double at, const std::vector<Mode>& modes, double gain = 1) {
    const size_t start = framesOf(at);
    for (const Mode& m : modes) {
        if (m.freq > 6500) continue;
        const size_t len = framesOf(m.decay * 7);
        for (size_t i = 0; i < len && start + i < dst.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double attack = std::min(1.0, t / 0.001);
            dst[start + i] += gain * m.amp * attack * std::exp(-t / m.decay) * std::sin(2 * kPi * m.freq * t);
        }
    }
}

/// A burst of noise rising over `attack` and falling by 1/e every `decay` seconds.
Buffer burst(Noise& n, double seconds, double attack, double decay) {
    Buffer b(framesOf(seconds));
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        b[i] = n.next() * (t < attack ? t / attack : std::exp(-(t - attack) / decay));
    }
    return b;
}

/// Excites a bank of resonances with `in`: the body a rub or a knock sounds through.
Buffer resonate(const Buffer& in, const std::vector<Mode>& bank) {
    Buffer out(in.size());
    for (const Mode& m : bank) {
        Biquad f(Biquad::Band, m.freq, m.decay);  // decay holds the Q here
        for (size_t i = 0; i < in.size(); ++i) out[i] += m.amp * f(in[i]);
    }
    return out;
}

// ---- Footsteps ------------------------------------------------------------

/// A step on floorboards: the heel's knock through the boards' resonances,
/// the toe's lighter one, a faint scuff; some boards give a short creak.
Buffer stepWood(uint32_t seed) {
    Noise n(seed);
    Buffer b(framesOf(0.32));
    const double s = n.between(0.92, 1.08);  // each board rings a little differently
    const std::vector<Mode> board = {{210 * s, 1.0, 5}, {390 * s, 0.9, 7}, {640 * s, 0.7, 8},
                                     {1050 * s, 0.45, 9}, {1900 * s, 0.25, 6}, {3100 * s, 0.12, 4}};
    mixIn(b, 0, resonate(burst(n, 0.03, 0.001, 0.004), board), 1.0);
    const double toe = n.between(0.05, 0.075);
    mixIn(b, toe, resonate(burst(n, 0.03, 0.001, 0.003), board), n.between(0.4, 0.6));
    mixIn(b, 0.005, filtered(burst(n, 0.08, 0.01, 0.02), Biquad(Biquad::Band, 3000, 0.8)), 0.05);
    if (seed % 2 == 0) {  // a creaking board: a few stick-slip pulses
        Buffer pulses(framesOf(0.09));
        const double rate = n.between(140, 190);
        for (double t = 0; t < 0.09; t += 1 / rate) pulses[framesOf(t)] = n.between(0.5, 1);
        mixIn(b, toe + 0.02, resonate(pulses, {{720 * s, 1, 25}, {1340 * s, 0.6, 25}}), 0.5);
    }
    return b;
}

/// A step in grass: blades brushing (a soft band of noise, heel then toe)
/// and a few stems snapping.
Buffer stepGrass(uint32_t seed) {
    Noise n(seed);
    Buffer b(framesOf(0.36));
    const double centre = n.between(2200, 3200);
    Biquad hp(Biquad::High, 900), bp(Biquad::Band, centre, 0.9);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        auto lobe = [](double x, double rise, double fall) { return x < 0 ? 0.0 : x < rise ? x / rise : std::exp(-(x - rise) / fall); };
        const double e = lobe(t, 0.02, 0.05) + 0.7 * lobe(t - 0.09, 0.03, 0.06);
        b[i] = e * bp(hp(n.next()));
    }
    const int snaps = 3 + static_cast<int>(seed % 3);
    for (int k = 0; k < snaps; ++k)
        strike(b, n.between(0.01, 0.16), {{n.between(1800, 4200), 0.25, 0.003}, {n.between(900, 1500), 0.15, 0.004}});
    mixIn(b, 0, resonate(burst(n, 0.05, 0.002, 0.01), {{260, 1, 3}, {520, 0.5, 3}}), 0.25);  // the foot on soft earth
    return b;
}

/// A step on gravel: the heel and then the toe pressing the stones, each a
/// spray of tiny grain clicks, over a dull crunch.
Buffer stepGravel(uint32_t seed) {
    Noise n(seed);
    Buffer b(framesOf(0.36));
    for (int phase = 0; phase < 2; ++phase) {
        const double start = phase == 0 ? 0.0 : n.between(0.08, 0.11);
        const double level = phase == 0 ? 1.0 : 0.75;
        const int grains = 70 + static_cast<int>(n.between(0, 40));
        for (int g = 0; g < grains; ++g) {
            // Most grains move at the start of the press, a few rattle after.
            const double t = start + 0.11 * std::pow(n.between(0, 1), 2.2);
            strike(b, t, {{n.between(1100, 5200), level * n.between(0.1, 0.35), n.between(0.0015, 0.005)}});
        }
        mixIn(b, start, resonate(burst(n, 0.06, 0.003, 0.015), {{330, 1, 2}, {700, 0.7, 2}, {1400, 0.4, 2}}),
              0.35 * level);
    }
    return b;
}

// ---- Objects ----------------------------------------------------------------

/// One small key ringing: a thin steel plate's partials from `base`.
std::vector<Mode> keyModes(Noise& n, double base) {
    return {{base, 0.6, n.between(0.05, 0.09)},
            {base * 1.47, 0.45, n.between(0.03, 0.06)},
            {base * 2.09, 0.3, n.between(0.02, 0.04)},
            {base * 0.43, 0.25, 0.03}};
}

/// Keys taken: a short jingle of the bunch and its ring sliding.
Buffer keyTake() {
    Noise n(0xC0FFEE01u);
    Buffer b(framesOf(0.45));
    const double at[] = {0.0, 0.035, 0.08, 0.14, 0.21, 0.27};
    const double level[] = {1.0, 0.7, 0.85, 0.5, 0.45, 0.25};
    for (int k = 0; k < 6; ++k) strike(b, at[k], keyModes(n, n.between(1900, 2900)), level[k]);
    mixIn(b, 0.0, filtered(burst(n, 0.3, 0.02, 0.08), Biquad(Biquad::Band, 4200, 1.2)), 0.06);
    return b;
}

/// A key dropped: it strikes the floor and bounces twice, dying away.
Buffer keyDrop() {
    Noise n(0xC0FFEE02u);
    Buffer b(framesOf(0.6));
    const double base = 2350;
    const double at[] = {0.0, 0.13, 0.22, 0.28, 0.32};
    const double level[] = {1.0, 0.55, 0.32, 0.18, 0.1};
    for (int k = 0; k < 5; ++k) {
        strike(b, at[k], keyModes(n, base * n.between(0.97, 1.03)), level[k]);
        strike(b, at[k], {{430, 0.25 * level[k], 0.01}});  // the floor under it
    }
    return b;
}

/// A metal tool taken in hand: the steel's clank (a bar's partials) and the
/// hand's rustle.
Buffer pickup() {
    Noise n(0xC0FFEE03u);
    Buffer b(framesOf(0.5));
    const double f = 420;
    strike(b, 0.01, {{f, 0.7, 0.16}, {f * 2.76, 0.6, 0.1}, {f * 5.40, 0.4, 0.06}, {f * 8.93, 0.25, 0.03}, {f * 1.31, 0.2, 0.05}});
    mixIn(b, 0.0, filtered(burst(n, 0.2, 0.03, 0.04), Biquad(Biquad::Band, 2200, 0.8)), 0.12);
    strike(b, 0.09, {{f * 2.76, 0.15, 0.05}, {f * 5.40, 0.1, 0.03}});  // a settle in the grip
    return b;
}

/// A padlock's fall: the heavy body strikes the floor (a dull board knock
/// under a thick steel clank), bounces, the shackle rattles, it settles.
Buffer thud() {
    Noise n(0xC0FFEE04u);
    Buffer b(framesOf(0.6));
    const std::vector<Mode> block = {{610, 0.5, 0.06}, {1690, 0.4, 0.04}, {3320, 0.25, 0.025}, {5050, 0.12, 0.015}};
    const std::vector<Mode> floor = {{230, 1.0, 4}, {410, 0.8, 5}, {690, 0.5, 6}};
    const double at[] = {0.0, 0.15, 0.24};
    const double level[] = {1.0, 0.4, 0.18};
    for (int k = 0; k < 3; ++k) {
        mixIn(b, at[k], resonate(burst(n, 0.08, 0.001, 0.008), floor), 1.4 * level[k]);
        strike(b, at[k], block, level[k]);
    }
    strike(b, 0.05, {{2600, 0.15, 0.02}, {3900, 0.1, 0.015}});  // the shackle
    strike(b, 0.2, {{2750, 0.1, 0.02}});
    return b;
}

/// A wooden door opening: its hinge creaks (friction sticking and slipping,
/// a pulse train of wandering rate) through the leaf's resonances.
Buffer doorOpen() {
    Noise n(0xC0FFEE05u);
    constexpr double kLen = 1.3;
    Buffer pulses(framesOf(kLen));
    double t = 0.03;
    while (t < kLen - 0.05) {
        const double x = t / kLen;
        const double rate = 45 + 110 * std::pow(std::sin(kPi * x), 1.5) + 25 * std::sin(2 * kPi * 2.3 * t);
        const double swell = std::sin(kPi * std::min(1.0, x * 1.15));
        pulses[framesOf(t)] += swell * n.between(0.6, 1.0);
        t += (1 / rate) * n.between(0.92, 1.08);
    }
    Buffer b = resonate(pulses, {{340, 0.7, 18}, {710, 1.0, 22}, {1180, 0.8, 25}, {1930, 0.5, 25}, {2870, 0.3, 20}});
    mixIn(b, 0, filtered(burst(n, kLen, 0.3, 0.5), Biquad(Biquad::Band, 900, 0.7)), 0.01);
    return b;
}

/// A wooden door shutting: a rush of air, the leaf's knock in its frame, the
/// latch's metal click and a short rattle.
Buffer doorClose() {
    Noise n(0xC0FFEE06u);
    Buffer b(framesOf(0.7));
    Buffer air = burst(n, 0.1, 0.08, 0.01);
    mixIn(b, 0, filtered(air, Biquad(Biquad::Band, 700, 0.6)), 0.1);
    const std::vector<Mode> leaf = {{235, 1.0, 6}, {470, 0.9, 8}, {860, 0.6, 9}, {1480, 0.35, 8}, {2500, 0.2, 5}};
    mixIn(b, 0.1, resonate(burst(n, 0.12, 0.001, 0.012), leaf), 1.0);
    strike(b, 0.13, {{2950, 0.35, 0.012}, {4300, 0.25, 0.008}, {5400, 0.15, 0.006}});  // the latch
    strike(b, 0.2, {{3100, 0.1, 0.01}, {1250, 0.1, 0.02}});
    return b;
}

/// A whisper: breath through the shapes of a mouth (noise through moving
/// formants), in syllables, with sibilants.
Buffer whisper() {
    Noise n(0xC0FFEE07u);
    constexpr double kLen = 2.5;
    Buffer b(framesOf(kLen));
    Biquad f1(Biquad::Band, 700, 5), f2(Biquad::Band, 1500, 7), f3(Biquad::Band, 2700, 8), s(Biquad::High, 4000);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double syl = 2.2 * t;
        const double phase = syl - std::floor(syl);
        if (i % 64 == 0) {
            const double vowel = std::sin(1.7 * std::floor(syl) + 0.5);
            f1.tune(650 + 200 * vowel, 5);
            f2.tune(1500 + 600 * std::cos(2.3 * std::floor(syl)), 7);
        }
        const double open = std::pow(std::sin(kPi * phase), 2.0) * (1 - 0.6 * t / kLen);
        const double hiss = phase < 0.12 && static_cast<int>(syl) % 3 == 1 ? 1 - phase / 0.12 : 0;
        const double x = n.next();
        b[i] = open * (f1(x) + 0.8 * f2(x) + 0.4 * f3(x)) + 0.25 * hiss * s(x);
    }
    return b;
}

/// A wall breaking: a crack, then debris of plaster and brick falling, over a
/// short rumble.
Buffer wallBreak() {
    Noise n(0xC0FFEE08u);
    Buffer b(framesOf(1.5));
    mixIn(b, 0, filtered(burst(n, 0.3, 0.002, 0.05), Biquad(Biquad::High, 600)), 1.0);
    mixIn(b, 0, resonate(burst(n, 1.0, 0.01, 0.3), {{220, 1, 2}, {380, 0.8, 2}}), 0.6);
    for (int k = 0; k < 45; ++k) {
        const double t = 0.05 + 1.2 * std::pow(n.between(0, 1), 1.8);
        const double size = n.between(0, 1);
        const double f = 350 + 2200 * (1 - size) * n.between(0.7, 1.3);
        strike(b, t, {{f, 0.3 * (1 - t / 1.4), 0.02}, {f * 2.3, 0.15 * (1 - t / 1.4), 0.01}});
    }
    return b;
}

/// Birdsong: quick chirps sweeping down, in small phrases.
Buffer birdsong() {
    Buffer b(framesOf(3.0));
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double c = std::fmod(t, 0.45);
        if (c < 0.12) b[i] = 0.4 * std::sin(2 * kPi * (4200 - 9000 * c) * c) * (c < 0.005 ? c / 0.005 : std::exp(-(c - 0.005) / 0.04));
    }
    return b;
}

/// An explosion: a broad blast, a mid crunch and a falling roar.
Buffer explosion() {
    Noise n(0xC0FFEE09u);
    Buffer b(framesOf(2.0));
    mixIn(b, 0, burst(n, 2.0, 0.002, 0.5), 0.8);
    mixIn(b, 0, resonate(burst(n, 1.5, 0.01, 0.4), {{240, 1, 1.5}, {480, 0.6, 1.5}}), 0.8);
    return b;
}

/// A gunshot: a sharp crack and a short tail.
Buffer gunshot() {
    Noise n(0xC0FFEE0Au);
    Buffer b(framesOf(0.6));
    mixIn(b, 0, burst(n, 0.6, 0.0005, 0.05), 0.9);
    mixIn(b, 0, burst(n, 0.6, 0.01, 0.15), 0.3);
    return b;
}

// ---- Beds for a level -------------------------------------------------------

/// A low wind: noise through a band that wanders 300-800 Hz as gusts come
/// and go, and a faint whistle above it.
Buffer wind(double seconds) {
    Noise n(0xC0FFEE0Bu);
    Buffer b(framesOf(seconds));
    Biquad body(Biquad::Band, 450, 1.4), whistle(Biquad::Band, 1100, 18), low(Biquad::Low, 500);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Whole cycles over the loop, so its end meets its start.
        const double gust = 0.55 + 0.45 * std::sin(2 * kPi * t / seconds * 2) * std::sin(2 * kPi * t / seconds * 3 + 1);
        if (i % 32 == 0) {
            body.tune(300 + 500 * gust, 1.4);
            whistle.tune(950 + 400 * gust, 18);
        }
        const double x = n.next();
        b[i] = gust * (body(x) + 0.5 * low(x) + 0.25 * gust * whistle(x));
    }
    return b;
}

/// A distant heartbeat, a lub-dub a second: each beat's deep thump carries a
/// body knock around 250-450 Hz a phone's speaker plays; heard through a wall.
Buffer heartbeat(double seconds) {
    Noise n(0xC0FFEE0Cu);
    Buffer b(framesOf(seconds + 0.5));
    for (double beat = 0; beat < seconds; beat += 1.0) {
        for (int k = 0; k < 2; ++k) {
            const double at = beat + 0.3 * k, level = k == 0 ? 1.0 : 0.7;
            strike(b, at, {{58, 0.5 * level, 0.06}, {120, 0.2 * level, 0.04}});
            mixIn(b, at, resonate(burst(n, 0.15, 0.004, 0.02), {{260, 1, 3}, {410, 0.6, 3}}), 1.4 * level);
        }
    }
    return filtered(std::move(b), Biquad(Biquad::Low, 1100));
}

/// The horror bed: a drone of A (its upper partials slowly breathing, a
/// detuned twin beating against it) with a cold, airy hiss.
Buffer horrorAmbience(double seconds) {
    Noise n(0xC0FFEE0Du);
    Buffer b(framesOf(seconds));
    Biquad air(Biquad::Band, 800, 1.5);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = 0;
        for (int h = 2; h <= 9; ++h) {
            // Rates in whole cycles of the loop, so it joins without a seam.
            const double breathe = 0.5 + 0.5 * std::sin(2 * kPi * t * (h % 3 + 1) / seconds + h);
            v += breathe / h * (std::sin(2 * kPi * 110 * h * t) + 0.7 * std::sin(2 * kPi * (110 * h + 0.5) * t));
        }
        b[i] = v + 0.5 * air(n.next());
    }
    return b;
}

// ---- Music ------------------------------------------------------------------

double noteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

/// A plucked string (a delay line that averages itself), for a bass or a harp.
Buffer pluck(Noise& n, double freq, double seconds, double damping) {
    Buffer b(framesOf(seconds));
    const size_t len = std::max<size_t>(2, static_cast<size_t>(std::lround(kRate / freq)));
    std::vector<double> line(len);
    for (double& v : line) v = n.next();
    for (size_t i = 0, p = 0; i < b.size(); ++i, p = (p + 1) % len) {
        const size_t q = (p + 1) % len;
        b[i] = line[p];
        line[p] = damping * 0.5 * (line[p] + line[q]);
    }
    return b;
}

/// A music box's tine: a bell tone by frequency modulation, its brightness
/// dying faster than its ring.
Buffer bell(double freq, double seconds) {
    Buffer b(framesOf(seconds));
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double index = 2.2 * std::exp(-t / 0.25) + 0.3;
        const double attack = std::min(1.0, t / 0.002);
        b[i] = attack * std::exp(-t / 0.9) * std::sin(2 * kPi * freq * t + index * std::sin(2 * kPi * freq * 3.5 * t));
    }
    return b;
}

/// A piano-like note: stiff-string partials (slightly sharp as they rise),
/// the higher ones dying sooner, and the hammer's knock.
Buffer piano(Noise& n, double freq, double seconds) {
    Buffer b(framesOf(seconds));
    for (int k = 1; k <= 10; ++k) {
        const double f = freq * k * std::sqrt(1 + 0.0004 * k * k);
        if (f > 6500) break;
        const double amp = 1.0 / std::pow(k, 1.1), decay = 1.6 / (1 + 0.35 * k);
        for (size_t i = 0; i < b.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            b[i] += amp * std::min(1.0, t / 0.003) * std::exp(-t / decay) * std::sin(2 * kPi * f * t + k);
        }
    }
    mixIn(b, 0, filtered(burst(n, 0.03, 0.001, 0.005), Biquad(Biquad::Band, freq * 4, 2)), 0.3);
    return b;
}

/// A soft string pad holding a chord: three detuned saws a note, dulled, with
/// a slow swell and release.
Buffer pad(const std::vector<int>& notes, double seconds) {
    Buffer b(framesOf(seconds + 0.8));
    Biquad dull(Biquad::Low, 1800, 0.6);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = 0;
        for (int m : notes)
            for (double d : {-0.006, 0.0, 0.007}) {
                const double ph = noteHz(m) * (1 + d) * t;
                v += 2 * (ph - std::floor(ph)) - 1;
            }
        const double swell = std::min(1.0, t / 0.5) * (t > seconds ? std::exp(-(t - seconds) / 0.25) : 1.0);
        b[i] = dull(v) * swell / static_cast<double>(notes.size() * 3);
    }
    return b;
}

/// A loop of music: events mixed into a buffer one tail longer than the loop,
/// and the tail folded back onto its start so the end rings into the beginning.
struct Loop {
    double seconds;
    Buffer b;
    explicit Loop(double s) : seconds(s), b(framesOf(s + 3)) {}
    void add(double at, const Buffer& src, double gain) { mixIn(b, at, src, gain); }
    Buffer folded() const {
        Buffer out(b.begin(), b.begin() + static_cast<long>(framesOf(seconds)));
        for (size_t i = framesOf(seconds), j = 0; i < b.size() && j < out.size(); ++i, ++j) out[j] += b[i];
        return out;
    }
};

/// The creepy theme: A minor moving to its dark E major (Am F Dm E, 3 s a
/// chord) on a string pad, a plucked bass, and a music box's melody above.
Buffer creepyTheme() {
    Noise n(0xC0FFEE0Eu);
    Loop loop(12.0);
    const std::vector<std::vector<int>> chords = {{57, 60, 64}, {53, 57, 60}, {50, 53, 57}, {52, 56, 59}};
    const int bass[] = {45, 41, 38, 40};
    // Melody in eighths of the 3-second bar (0: rest).
    const int melody[4][6] = {{76, 0, 72, 71, 69, 0}, {77, 0, 76, 72, 69, 0}, {74, 77, 76, 0, 74, 0}, {68, 0, 71, 0, 76, 0}};
    for (int bar = 0; bar < 4; ++bar) {
        const double at = 3.0 * bar;
        loop.add(at, pad(chords[bar], 3.0), 0.35);
        loop.add(at, pluck(n, noteHz(bass[bar] + 12), 2.5, 0.996), 0.5);
        loop.add(at + 1.5, pluck(n, noteHz(bass[bar] + 19), 1.5, 0.995), 0.3);
        for (int k = 0; k < 6; ++k)
            if (melody[bar][k]) loop.add(at + 0.5 * k, bell(noteHz(melody[bar][k]), 2.0), 0.22);
    }
    return loop.folded();
}

/// The main menu's music: a slow D minor waltz of piano arpeggios (Dm Bb Gm
/// A, 4 s a bar) over a quiet pad, its melody doubled by a music box.
Buffer menuMusic() {
    Noise n(0xC0FFEE0Fu);
    Loop loop(16.0);
    const std::vector<std::vector<int>> chords = {{50, 57, 62, 65}, {46, 53, 58, 62}, {43, 50, 55, 58}, {45, 52, 57, 61}};
    const int tune[4][3] = {{69, 67, 65}, {65, 67, 62}, {67, 65, 62}, {64, 61, 64}};
    const int arp[] = {0, 1, 2, 3, 2, 1};
    for (int bar = 0; bar < 4; ++bar) {
        const double at = 4.0 * bar;
        loop.add(at, pad({chords[bar][1], chords[bar][2], chords[bar][3]}, 4.0), 0.18);
        for (int k = 0; k < 6; ++k) {
            const int note = chords[bar][static_cast<size_t>(arp[k])] + (k == 0 ? 0 : 12);
            loop.add(at + k * 4.0 / 6, piano(n, noteHz(note), 2.5), k == 0 ? 0.35 : 0.22);
        }
        for (int k = 0; k < 3; ++k) {
            loop.add(at + k * 4.0 / 3, piano(n, noteHz(tune[bar][k] + 12), 2.5), 0.3);
            loop.add(at + k * 4.0 / 3, bell(noteHz(tune[bar][k] + 12), 1.5), 0.08);
        }
    }
    return loop.folded();
}

/// Music for a level: a plain, steady tune on a piano with a plucked bass.
Buffer music() {
    Noise n(0xC0FFEE10u);
    Loop loop(8.0);
    const int notes[] = {72, 76, 79, 76, 74, 77, 81, 77};
    const int bass[] = {48, 50};
    for (int k = 0; k < 32; ++k) loop.add(0.25 * k, piano(n, noteHz(notes[k % 8]), 1.2), 0.3);
    for (int k = 0; k < 4; ++k) loop.add(2.0 * k, pluck(n, noteHz(bass[k % 2] + 12), 2.0, 0.996), 0.4);
    return loop.folded();
}

// ---- Mixing -------------------------------------------------------------------

/// Every sound as a phone's speaker plays it: what lies below 200 Hz or above
/// 6 kHz taken out (two sections each side), then brought to one loudness (an
/// RMS of kTargetRms) under a soft limiter that keeps the peaks from clipping.
/// A looping sound is filtered as if it had already gone round once, so the
/// filters' start does not leave a seam where it joins itself.
constexpr double kTargetRms = 0.15;
Buffer forTheSpeaker(const Buffer& in, bool looped) {
    Buffer band(in.size());
    Biquad h1(Biquad::High, 200), h2(Biquad::High, 200), l1(Biquad::Low, 6000), l2(Biquad::Low, 6000);
    for (int pass = looped ? 0 : 1; pass < 2; ++pass)
        for (size_t i = 0; i < in.size(); ++i) band[i] = l2(l1(h2(h1(in[i]))));
    auto limited = [&](double gain, Buffer* out) {
        double sum = 0;
        for (size_t i = 0; i < band.size(); ++i) {
            const double v = 0.98 * std::tanh(gain * band[i] / 0.98);
            sum += v * v;
            if (out) (*out)[i] = v;
        }
        return band.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(band.size()));
    };
    // The limiter makes loudness rise ever more slowly with the gain: search.
    double lo = 0, hi = 1;
    while (limited(hi, nullptr) < kTargetRms && hi < 1e4) hi *= 2;
    for (int i = 0; i < 50; ++i) {
        const double mid = (lo + hi) / 2;
        (limited(mid, nullptr) < kTargetRms ? lo : hi) = mid;
    }
    Buffer out(band.size());
    limited(hi, &out);
    return out;
}

/// Noise beds loop by crossfading their last second into their first.
Buffer crossfaded(const Buffer& b, double fadeSeconds) {
    const size_t fade = framesOf(fadeSeconds), len = b.size() - fade;
    Buffer out(b.begin(), b.begin() + static_cast<long>(len));
    for (size_t i = 0; i < fade; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(fade);
        out[i] = out[i] * std::sqrt(x) + b[len + i] * std::sqrt(1 - x);
    }
    return out;
}

struct Sound {
    std::string file;
    bool looped;
    std::function<Buffer()> make;
};

std::vector<Sound> recipes() {
    std::vector<Sound> all = {
        {"pickup.wav", false, pickup},
        {"key_take.wav", false, keyTake},
        {"key_drop.wav", false, keyDrop},
        {"door_open.wav", false, doorOpen},
        {"door_close.wav", false, doorClose},
        {"whisper.wav", false, whisper},
        {"wall_break.wav", false, wallBreak},
        {"thud.wav", false, thud},
        {"birdsong.wav", false, birdsong},
        {"horror_ambience.wav", true, [] { return horrorAmbience(8.0); }},
        {"creepy_theme.wav", true, creepyTheme},
        {"music.wav", true, music},
        {"menu_music.wav", true, menuMusic},
        {"explosion.wav", false, explosion},
        {"wind.wav", true, [] { return crossfaded(wind(9.0), 1.0); }},
        {"heartbeat.wav", true, [] {
             Loop l(2.0);
             l.add(0, heartbeat(2.0), 1);
             return l.folded();
         }},
        {"gunshot.wav", false, gunshot},
    };
    // Four of each step, so a walk does not repeat one sample; the first
    // keeps the plain name.
    const std::pair<const char*, Buffer (*)(uint32_t)> steps[] = {
        {"step_wood", stepWood}, {"step_grass", stepGrass}, {"step_gravel", stepGravel}};
    for (const auto& [name, make] : steps)
        for (uint32_t v = 1; v <= 4; ++v) {
            const std::string file = std::string(name) + (v == 1 ? "" : "_" + std::to_string(v)) + ".wav";
            all.push_back({file, false, [make, v] { return make(0x57E90000u + v); }});
        }
    return all;
}

bool writeWav(const std::filesystem::path& path, const std::vector<int16_t>& samples) {
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(path.string().c_str(), SFM_WRITE, &info);
    if (!f) return false;
    const sf_count_t wrote = sf_write_short(f, samples.data(), static_cast<sf_count_t>(samples.size()));
    return sf_close(f) == 0 && wrote == static_cast<sf_count_t>(samples.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: dusk_soundgen FOLDER\n");
        return 2;
    }
    std::filesystem::path out(argv[1]);
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    for (const Sound& s : recipes()) {
        const Buffer mixed = forTheSpeaker(s.make(), s.looped);
        std::vector<int16_t> samples(mixed.size());
        for (size_t i = 0; i < mixed.size(); ++i)
            samples[i] = static_cast<int16_t>(std::lround(std::fmax(-1.0, std::fmin(1.0, mixed[i])) * 32000));
        if (!writeWav(out / s.file, samples)) {
            std::fprintf(stderr, "dusk_soundgen: cannot write %s: %s\n", (out / s.file).string().c_str(), sf_strerror(nullptr));
            return 1;
        }
    }
    return 0;
}
