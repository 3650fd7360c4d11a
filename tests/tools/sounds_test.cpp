// The game's sounds as a phone's speaker plays them: most of each one's
// energy between 200 Hz and 6 kHz, and all of them at one loudness, so none
// is lost below what the speaker plays and none drowns the others.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

/// The samples of a 16-bit mono WAV (as the generator writes them), -1..1.
std::vector<double> readWav(const fs::path& p, int& rate) {
    std::ifstream in(p, std::ios::binary);
    const std::string b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<double> out;
    if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0) return out;
    std::memcpy(&rate, b.data() + 24, 4);
    for (size_t i = 44; i + 1 < b.size(); i += 2) {
        int16_t v;
        std::memcpy(&v, b.data() + i, 2);
        out.push_back(v / 32768.0);
    }
    return out;
}

void fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2 * 3.14159265358979 / static_cast<double>(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> x = 1;
            for (size_t k = 0; k < len / 2; ++k, x *= w) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * x;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

/// The share of the energy between lo and hi Hz, over 4096-sample windows.
double bandShare(const std::vector<double>& s, int rate, double lo, double hi) {
    constexpr size_t kN = 4096;
    double in = 0, all = 0;
    for (size_t start = 0; start < s.size(); start += kN) {
        std::vector<std::complex<double>> a(kN);
        for (size_t i = 0; i < kN && start + i < s.size(); ++i) a[i] = s[start + i];
        fft(a);
        for (size_t k = 1; k < kN / 2; ++k) {
            const double f = static_cast<double>(k) * rate / kN, e = std::norm(a[k]);
            all += e;
            if (f >= lo && f <= hi) in += e;
        }
    }
    return all > 0 ? in / all : 0;
}

const fs::path& soundDir() {
    static const fs::path dir = fs::path(DUSK_SOURCE_DIR) / "content" / "sounds";
    return dir;
}

std::vector<double> sound(const std::string& name, int& rate) {
    std::vector<double> s = readWav(soundDir() / name, rate);
    EXPECT_GT(s.size(), 1000u) << name;
    return s;
}

/// The spectrum's magnitudes over one Hann-windowed 4096-sample window from `start`.
std::vector<double> spectrum(const std::vector<double>& s, size_t start) {
    constexpr size_t kN = 4096;
    std::vector<std::complex<double>> a(kN);
    for (size_t i = 0; i < kN && start + i < s.size(); ++i)
        a[i] = s[start + i] * (0.5 - 0.5 * std::cos(2 * 3.14159265358979 * static_cast<double>(i) / kN));
    fft(a);
    std::vector<double> m(kN / 2);
    for (size_t k = 1; k < kN / 2; ++k) m[k] = std::abs(a[k]);
    return m;
}

/// The most distinct tones heard at once in any window: spectral peaks
/// within 26 dB of that window's strongest.
int mostTonesAtOnce(const std::vector<double>& s) {
    int most = 0;
    for (size_t start = 0; start + 4096 <= s.size(); start += 4096) {
        const std::vector<double> m = spectrum(s, start);
        const double top = *std::max_element(m.begin(), m.end());
        int peaks = 0;
        for (size_t k = 2; k + 2 < m.size(); ++k)
            if (m[k] > 0.05 * top && m[k] > m[k - 1] && m[k] >= m[k + 1] && m[k] > m[k - 2] && m[k] >= m[k + 2]) ++peaks;
        most = std::max(most, peaks);
    }
    return most;
}

/// The energy-weighted mean frequency: low for a knock, high for a hiss.
double centroid(const std::vector<double>& s, int rate) {
    double sum = 0, weighted = 0;
    for (size_t start = 0; start < s.size(); start += 4096) {
        const std::vector<double> m = spectrum(s, start);
        for (size_t k = 1; k < m.size(); ++k) {
            sum += m[k] * m[k];
            weighted += m[k] * m[k] * static_cast<double>(k) * rate / 4096;
        }
    }
    return sum > 0 ? weighted / sum : 0;
}

TEST(GameSounds, MostlyInTheSpeakersBandAndOfOneLoudness) {
    const fs::path& dir = soundDir();
    int count = 0;
    const double target = 0.15 * 32000 / 32768;  // the generator's mix level
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().extension() != ".wav") continue;
        SCOPED_TRACE(e.path().filename().string());
        int rate = 0;
        const std::vector<double> s = readWav(e.path(), rate);
        ASSERT_GT(s.size(), 1000u);
        ++count;
        EXPECT_GE(bandShare(s, rate, 200, 6000), 0.8);
        double sum = 0;
        for (double v : s) sum += v * v;
        const double db = 20 * std::log10(std::sqrt(sum / static_cast<double>(s.size())) / target);
        EXPECT_NEAR(db, 0, 3);
    }
    EXPECT_GE(count, 29);
}

TEST(GameSounds, MusicPlaysSeveralVoicesAtOnce) {
    // A chord on a pad under a bass and a melody shows many partials in one
    // window; a lone sine tune shows one or two.
    for (const char* name : {"creepy_theme.wav", "menu_music.wav", "music.wav"}) {
        SCOPED_TRACE(name);
        int rate = 0;
        EXPECT_GE(mostTonesAtOnce(sound(name, rate)), 12);
    }
}

TEST(GameSounds, StepsAreShortKnocksOrHissesAndNoTwoAlike) {
    const char* surfaces[] = {"step_wood", "step_grass", "step_gravel"};
    double centroids[3] = {};
    for (int k = 0; k < 3; ++k) {
        std::vector<std::vector<double>> takes;
        for (const std::string suffix : {"", "_2", "_3", "_4"}) {
            const std::string name = surfaces[k] + suffix + ".wav";
            SCOPED_TRACE(name);
            int rate = 0;
            takes.push_back(sound(name, rate));
            EXPECT_LE(takes.back().size(), static_cast<size_t>(rate / 2));  // one footfall, not a walk
            centroids[k] += centroid(takes.back(), rate) / 4;
        }
        for (size_t a = 0; a < takes.size(); ++a)
            for (size_t b = a + 1; b < takes.size(); ++b) EXPECT_NE(takes[a], takes[b]) << surfaces[k] << " " << a << " " << b;
    }
    // Boards knock low; grass brushes and gravel crunches higher up.
    EXPECT_LT(centroids[0] * 1.5, centroids[1]);
    EXPECT_LT(centroids[0] * 1.5, centroids[2]);
}

TEST(GameSounds, LoopsJoinWithoutAClick) {
    // Where a loop meets its start the jump is no bigger than the steps
    // between its own neighbouring samples.
    for (const char* name : {"wind.wav", "heartbeat.wav", "horror_ambience.wav", "creepy_theme.wav", "menu_music.wav", "music.wav"}) {
        SCOPED_TRACE(name);
        int rate = 0;
        const std::vector<double> s = sound(name, rate);
        ASSERT_GT(s.size(), 2u);
        std::vector<double> steps;
        for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
        std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 99 / 100), steps.end());
        EXPECT_LE(std::fabs(s.back() - s.front()), steps[steps.size() * 99 / 100]);
    }
}

}  // namespace
