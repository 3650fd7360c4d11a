// The game's own sounds, made from recipes: no recorded or third-party audio
// ships with the game. Writes 16-bit mono WAV files into the folder given.
// Every recipe is deterministic (its noise comes from a fixed-seed generator),
// so a build always makes the same bytes.
//
//     dusk_soundgen content/sounds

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

struct Noise {
    uint32_t s;
    explicit Noise(uint32_t seed) : s(seed) {}
    double next() {  // -1..1
        s = s * 1664525u + 1013904223u;
        return static_cast<double>(s >> 8) / 8388607.5 - 1.0;
    }
};

using Recipe = std::function<double(double t, Noise& n)>;

double env(double t, double attack, double decay) {
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

bool writeWav(const std::filesystem::path& path, const std::vector<int16_t>& samples) {
    std::FILE* f = std::fopen(path.string().c_str(), "wb");
    if (!f) return false;
    auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    u32(36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(bytes);
    std::fwrite(samples.data(), 2, samples.size(), f);
    return std::fclose(f) == 0;
}

struct Sound {
    const char* file;
    double seconds;
    Recipe recipe;
};

std::vector<Sound> recipes() {
    return {
        // A short rising blip: something taken in hand.
        {"pickup.wav", 0.25, [](double t, Noise&) { return std::sin(2 * kPi * (600 + 1600 * t) * t) * env(t, 0.005, 0.07); }},
        // Two bright tones: a key taken.
        {"key_take.wav", 0.35, [](double t, Noise&) {
             double f = t < 0.12 ? 1320 : 1760;
             return 0.6 * std::sin(2 * kPi * f * t) * env(std::fmod(t, 0.12), 0.003, 0.06);
         }},
        // A metallic clink: inharmonic partials dying fast.
        {"key_drop.wav", 0.4, [](double t, Noise&) {
             return 0.4 * (std::sin(2 * kPi * 2300 * t) + 0.7 * std::sin(2 * kPi * 3710 * t) +
                           0.5 * std::sin(2 * kPi * 5190 * t)) * env(t, 0.001, 0.05);
         }},
        // A creak: a slow, wavering low saw.
        {"door_open.wav", 1.2, [](double t, Noise& n) {
             double f = 90 + 40 * std::sin(2 * kPi * 3.0 * t) + 30 * t;
             double saw = 2 * std::fmod(f * t, 1.0) - 1;
             return 0.5 * saw * (0.6 + 0.4 * std::sin(2 * kPi * 11 * t)) * env(t, 0.05, 0.8) + 0.03 * n.next();
         }},
        // A door shutting: a wooden knock (the leaf's ring) and a latch click.
        {"door_close.wav", 0.6, [](double t, Noise& n) {
             double knock = (0.5 * std::sin(2 * kPi * 190 * t) + 0.6 * std::sin(2 * kPi * 430 * t) +
                             0.3 * std::sin(2 * kPi * 910 * t)) * env(t, 0.002, 0.09);
             double click = t > 0.08 ? 0.4 * n.next() * env(t - 0.08, 0.001, 0.01) : 0;
             return 0.8 * knock + click;
         }},
        // A whisper: breathy noise swelling and fading in syllables.
        {"whisper.wav", 2.5, [](double t, Noise& n) {
             static double lp = 0;
             lp += 0.25 * (n.next() - lp);
             double syll = std::pow(std::max(0.0, std::sin(2 * kPi * 2.2 * t)), 2.0);
             return 0.5 * lp * syll * (1 - t / 2.5);
         }},
        // A wall breaking: a crash of noise over a falling rumble.
        {"wall_break.wav", 1.5, [](double t, Noise& n) {
             return 0.7 * n.next() * env(t, 0.003, 0.35) + 0.5 * std::sin(2 * kPi * (60 - 20 * t) * t) * env(t, 0.01, 0.6);
         }},
        // A landing thud: a dull knock with a short scuff, pitched where a
        // small speaker still plays it.
        {"thud.wav", 0.4, [](double t, Noise& n) {
             return 0.9 * (std::sin(2 * kPi * (260 - 120 * t) * t) + 0.4 * std::sin(2 * kPi * 520 * t)) * env(t, 0.002, 0.07) +
                    0.3 * n.next() * env(t, 0.001, 0.02);
         }},
        // Birdsong: quick chirps sweeping down.
        {"birdsong.wav", 3.0, [](double t, Noise&) {
             double c = std::fmod(t, 0.45);
             return c < 0.12 ? 0.4 * std::sin(2 * kPi * (4200 - 9000 * c) * c) * env(c, 0.005, 0.04) : 0.0;
         }},
        // The horror ambience: a low, beating drone.
        {"horror_ambience.wav", 6.0, [](double t, Noise& n) {
             return 0.25 * (std::sin(2 * kPi * 55 * t) + std::sin(2 * kPi * 56.3 * t) + 0.5 * std::sin(2 * kPi * 82.4 * t)) +
                    0.02 * n.next();
         }},
        // The creepy theme: a minor arpeggio over the drone.
        {"creepy_theme.wav", 8.0, [](double t, Noise&) {
             static const double notes[] = {220.0, 261.63, 329.63, 311.13};
             double f = notes[static_cast<int>(t * 2) % 4];
             double step = std::fmod(t, 0.5);
             return 0.35 * std::sin(2 * kPi * f * t) * env(step, 0.01, 0.3) + 0.15 * std::sin(2 * kPi * 110 * t);
         }},
        // Music: a plain, steady tune.
        {"music.wav", 8.0, [](double t, Noise&) {
             static const double notes[] = {261.63, 329.63, 392.0, 329.63, 293.66, 349.23, 440.0, 349.23};
             double f = notes[static_cast<int>(t * 4) % 8];
             return 0.3 * std::sin(2 * kPi * f * t) * env(std::fmod(t, 0.25), 0.01, 0.15);
         }},
        // An explosion: a long noise burst with a deep boom.
        {"explosion.wav", 2.0, [](double t, Noise& n) {
             return 0.8 * n.next() * env(t, 0.002, 0.5) + 0.6 * std::sin(2 * kPi * (45 - 15 * t) * t) * env(t, 0.01, 0.7);
         }},
        // Steps on floorboards: a knock with a short woody ring, two a second.
        {"step_wood.wav", 1.0, [](double t, Noise& n) {
             const double c = std::fmod(t, 0.5);
             return (0.6 * std::sin(2 * kPi * 240 * c) + 0.4 * std::sin(2 * kPi * 610 * c)) * env(c, 0.002, 0.03) +
                    0.3 * n.next() * env(c, 0.001, 0.012);
         }},
        // Steps in grass: a soft brushing swish.
        {"step_grass.wav", 1.0, [](double t, Noise& n) {
             static double lp = 0;
             lp += 0.5 * (n.next() - lp);
             const double c = std::fmod(t, 0.5);
             return 0.7 * lp * env(c, 0.02, 0.08);
         }},
        // Steps on gravel: a crunch of many small clicks.
        {"step_gravel.wav", 1.0, [](double t, Noise& n) {
             const double c = std::fmod(t, 0.5);
             const double grains = n.next() > 0.6 ? n.next() : 0.1 * n.next();
             return 0.9 * grains * env(c, 0.005, 0.07);
         }},
        // A low wind: noise swelling and easing, with a whistle above it a
        // phone's speaker can play.
        {"wind.wav", 6.0, [](double t, Noise& n) {
             static double lp = 0, bp = 0;
             lp += 0.08 * (n.next() - lp);
             bp += 0.3 * (n.next() - bp);
             const double gust = 0.6 + 0.4 * std::sin(2 * kPi * 0.23 * t) * std::sin(2 * kPi * 0.11 * t + 1);
             return gust * (0.8 * lp + 0.25 * bp + 0.05 * std::sin(2 * kPi * (420 + 40 * std::sin(t)) * t));
         }},
        // A distant heartbeat: lub-dub with the knock that makes it heard on
        // a small speaker.
        {"heartbeat.wav", 2.0, [](double t, Noise& n) {
             const double c = std::fmod(t, 1.0);
             auto beat = [&](double x) {
                 return x < 0 ? 0.0 : (std::sin(2 * kPi * 60 * x) + 0.6 * std::sin(2 * kPi * 260 * x)) * env(x, 0.005, 0.05);
             };
             return 0.8 * beat(c) + 0.6 * beat(c - 0.28) + 0.05 * n.next() * env(c, 0.001, 0.02);
         }},
        // A gunshot: a sharp crack and a short tail.
        {"gunshot.wav", 0.6, [](double t, Noise& n) { return 0.9 * n.next() * env(t, 0.0005, 0.05) + 0.3 * n.next() * env(t, 0.01, 0.15); }},
    };
}

/// A second-order filter section (the usual biquad), low or high pass.
struct Biquad {
    double b0, b1, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    Biquad(bool high, double freq) {
        const double w = 2 * kPi * freq / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * 0.7071);
        const double a0 = 1 + alpha;
        b0 = (high ? (1 + c) / 2 : (1 - c) / 2) / a0;
        b1 = (high ? -(1 + c) : 1 - c) / a0;
        b2 = b0;
        a1 = -2 * c / a0;
        a2 = (1 - alpha) / a0;
    }
    double operator()(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

/// Every sound as a phone's speaker plays it: what lies below 200 Hz or above
/// 6 kHz taken out (two sections each side), then brought to one loudness (an
/// RMS of kTargetRms) under a soft limiter that keeps the peaks from clipping.
constexpr double kTargetRms = 0.15;
std::vector<double> forTheSpeaker(const std::vector<double>& in) {
    std::vector<double> band(in.size());
    Biquad h1(true, 200), h2(true, 200), l1(false, 6000), l2(false, 6000);
    for (size_t i = 0; i < in.size(); ++i) band[i] = l2(l1(h2(h1(in[i]))));
    auto limited = [&](double gain, std::vector<double>* out) {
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
    std::vector<double> out(band.size());
    limited(hi, &out);
    return out;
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
        Noise noise(0x5EED1234u);
        std::vector<double> raw(static_cast<size_t>(s.seconds * kRate));
        for (size_t i = 0; i < raw.size(); ++i) raw[i] = s.recipe(static_cast<double>(i) / kRate, noise);
        const std::vector<double> mixed = forTheSpeaker(raw);
        std::vector<int16_t> samples(mixed.size());
        for (size_t i = 0; i < mixed.size(); ++i)
            samples[i] = static_cast<int16_t>(std::lround(std::fmax(-1.0, std::fmin(1.0, mixed[i])) * 32000));
        if (!writeWav(out / s.file, samples)) {
            std::fprintf(stderr, "dusk_soundgen: cannot write %s\n", (out / s.file).string().c_str());
            return 1;
        }
    }
    return 0;
}
