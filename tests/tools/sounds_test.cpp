// The game's sounds as a phone's speaker plays them: most of each one's
// energy between 200 Hz and 6 kHz, and all of them at one loudness, so none
// is lost below what the speaker plays and none drowns the others.

#include <gtest/gtest.h>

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

TEST(GameSounds, MostlyInTheSpeakersBandAndOfOneLoudness) {
    const fs::path dir = fs::path(DUSK_SOURCE_DIR) / "content" / "sounds";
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
    EXPECT_GE(count, 15);
}

}  // namespace
