// A flickering lamp: its rhythm comes from its seed and the game's clock
// alone, so the same frames draw the same light, another seed another
// rhythm, and nothing of it reaches the trace.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/flicker.h"
#include "tests/render/draw_fixture.h"

namespace {

class LampFlicker : public dusk::test::DrawFixture {
protected:
    /// The brightness at the centre of a white wall lit only by one lamp,
    /// over `frames` frames of 1/30 s.
    std::vector<int> brightness(const std::string& light, int frames) {
        const std::string scene = R"({
  "format": 1, "name": "Lamp",
  "settings": { "ambient": [0, 0, 0, 1] },
  "materials": { "white": { "color": [1, 1, 1, 1] } },
  "objects": [
    { "id": "camera", "components": [{ "type": "Camera" }] },
    { "id": "lamp", "position": [0, 0, 1.5], "components": [{ "type": "Light", "range": 6)" +
                                  light + R"( }] },
    { "id": "wall", "position": [0, 0, 3], "scale": [6, 6, 0.2],
      "components": [{ "type": "Mesh", "shape": "box", "material": "white" }] }
  ]
})";
        openScene("Lamp", scene, 64, 48);
        std::vector<int> out;
        if (!skip_.empty()) return out;
        for (int i = 0; i < frames; ++i) out.push_back(at(frame(1.0 / 30), 32, 24)[0]);
        TearDown();
        return out;
    }
};

TEST_F(LampFlicker, FollowsItsSeedAndStaysOutOfTheTrace) {
    const std::vector<int> a = brightness(R"(, "flicker": 0.8, "flickerSeed": 7)", 40);
    if (!skip_.empty()) GTEST_SKIP() << skip_;
    const std::vector<int> again = brightness(R"(, "flicker": 0.8, "flickerSeed": 7)", 40);
    const std::vector<int> other = brightness(R"(, "flicker": 0.8, "flickerSeed": 8)", 40);
    const std::vector<int> steady = brightness("", 40);
    EXPECT_EQ(a, again);
    EXPECT_NE(a, other);
    // It flickers: a clear range of brightness, never above the steady lamp.
    const auto [lo, hi] = std::minmax_element(a.begin(), a.end());
    EXPECT_GT(*hi - *lo, 20);
    for (size_t i = 0; i < a.size(); ++i) EXPECT_LE(a[i], steady[i]);
    EXPECT_EQ(*std::min_element(steady.begin(), steady.end()), *std::max_element(steady.begin(), steady.end()));
    for (const std::string& line : trace_.lines()) EXPECT_EQ(line.find("\"light\""), std::string::npos) << line;
}

TEST(FlickerFactor, StaysWithinItsDepth) {
    for (uint32_t seed : {0u, 1u, 99u})
        for (int i = 0; i < 500; ++i) {
            const float f = dusk::render::flickerFactor(seed, i * 0.013, 0.6f);
            EXPECT_GE(f, 0.4f - 1e-6f);
            EXPECT_LE(f, 1.0f);
        }
    EXPECT_EQ(dusk::render::flickerFactor(5, 1.0, 0), 1.0f);
}

}  // namespace
