#pragma once
// A lamp's flicker: a brightness factor that follows the game's clock and the
// lamp's own seed only, so a replay draws the same light and two lamps never
// flicker in step. Drawing only: it changes no state and writes no trace.

#include <cmath>
#include <cstdint>

namespace dusk::render {

namespace flickerdetail {
inline float hash01(uint32_t seed, int64_t i) {
    uint32_t h = seed * 2654435761u ^ static_cast<uint32_t>(i) * 2246822519u ^ static_cast<uint32_t>(i >> 32);
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    h *= 3266489917u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFFF) / 16777215.0f;
}
/// Smooth value noise at `rate` changes a second.
inline float wobble(uint32_t seed, double t, double rate) {
    const double x = t * rate;
    const double i = std::floor(x);
    const float f = static_cast<float>(x - i), s = f * f * (3 - 2 * f);
    const float a = hash01(seed, static_cast<int64_t>(i)), b = hash01(seed, static_cast<int64_t>(i) + 1);
    return a + (b - a) * s;
}
}  // namespace flickerdetail

/// 1 for a steady lamp; otherwise between 1 - depth and 1: a slow unease,
/// a fast shiver, and now and then a short drop out.
inline float flickerFactor(uint32_t seed, double t, float depth) {
    if (depth <= 0) return 1;
    using namespace flickerdetail;
    const float slow = wobble(seed, t, 1.3), fast = wobble(seed ^ 0x9E3779B9u, t, 11.0);
    const int64_t beat = static_cast<int64_t>(std::floor(t * 4));
    const bool drop = hash01(seed ^ 0x85EBCA6Bu, beat) > 0.9f;
    float dip = 0.35f * slow + 0.25f * fast + (drop ? 0.4f : 0.0f);
    if (dip > 1) dip = 1;
    return 1 - depth * dip;
}

}  // namespace dusk::render
