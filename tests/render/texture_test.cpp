// Textured materials: the picture shows on the surface, repeats every `tile`
// metres whatever the box's size, and a missing file is reported, not fatal.
// Screenshots through `duskhouse play` under SDL's offscreen driver.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/png_writer.h"
#include "engine/render/textures.h"
#include "tests/render/shot_fixture.h"

namespace {

namespace fs = std::filesystem;

class TextureScreenshot : public dusk::test::ShotFixture {
protected:
    void SetUp() override {
        ShotFixture::SetUp();
        // Two upright bands, black then white: one repeat is a black stripe
        // and a white one side by side.
        fs::create_directories(dir_ / "textures");
        const int w = 64, h = 64;
        std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 255);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w / 2; ++x)
                for (int k = 0; k < 3; ++k) rgba[(static_cast<size_t>(y) * w + x) * 4 + k] = 0;
        std::string error;
        ASSERT_TRUE(dusk::render::writePng((dir_ / "textures" / "bands.png").string(), w, h, rgba, error)) << error;
    }

    /// A short box (1 m) on the left and a long one (3 m) on the right, both
    /// 4 m ahead and facing the camera, in the unlit material `material`.
    bool shoot(const std::string& material, dusk::test::Image& img) {
        const std::string scene = R"({
  "format": 1, "name": "Shot",
  "materials": {
    "bands": { "color": [1, 1, 1, 1], "unlit": true, "texture": "textures/bands.png", "tile": 0.5 },
    "missing": { "color": [1, 1, 1, 1], "unlit": true, "texture": "textures/none.png" }
  },
  "objects": [
    { "id": "camera", "components": [{ "type": "Camera" }] },
    { "id": "short", "position": [-2.4, 0, 4], "scale": [1, 1, 0.2],
      "components": [{ "type": "Mesh", "shape": "box", "material": ")" + material + R"(" }] },
    { "id": "long", "position": [1.0, 0, 4], "scale": [3, 1, 0.2],
      "components": [{ "type": "Mesh", "shape": "box", "material": ")" + material + R"(" }] }
  ]
})";
        return shootWith({"play", writeScene(scene), "--window", "320x160", "--frames", "2"}, 320, 160, img);
    }
};

/// Along the middle row between columns x0 and x1: the number of changes
/// between dark and light, and the brightness's variance.
void scan(const dusk::test::Image& img, int x0, int x1, int& changes, double& variance) {
    const int y = img.height / 2;
    changes = 0;
    double sum = 0, sum2 = 0;
    bool light = img.at(x0, y)[0] > 127;
    for (int x = x0; x < x1; ++x) {
        const int v = img.at(x, y)[0];
        sum += v;
        sum2 += static_cast<double>(v) * v;
        if ((v > 127) != light) {
            ++changes;
            light = !light;
        }
    }
    const double n = x1 - x0;
    variance = sum2 / n - (sum / n) * (sum / n);
}

TEST_F(TextureScreenshot, ShowsThePictureAtItsSizeInMetres) {
    dusk::test::Image img;
    if (!shoot("bands", img)) {
        if (!skipReason_.empty()) GTEST_SKIP() << skipReason_;
        return;
    }
    // 4 m ahead at a 60 degree view, 320x160: 34.6 px a metre, the screen's
    // centre at x 160. The short box spans x -2.9..-1.9 m, the long one
    // -0.5..2.5 m; the scans keep a few pixels inside each.
    const double pxPerM = 160 / (4 * std::tan(30 * 3.14159265 / 180) * 2);
    auto col = [&](double m) { return static_cast<int>(160 + m * pxPerM); };
    int shortChanges = 0, longChanges = 0;
    double shortVar = 0, longVar = 0;
    scan(img, col(-2.9) + 2, col(-1.9) - 2, shortChanges, shortVar);
    scan(img, col(-0.5) + 2, col(2.5) - 2, longChanges, longVar);
    // Stripes 0.25 m wide: about 4 across the short box and 12 across the
    // long one, so the pattern keeps its size instead of stretching.
    EXPECT_NEAR(shortChanges, 3, 1);
    EXPECT_NEAR(longChanges, 11, 1);
    // Black and white half and half: a variance near 127.5 squared.
    EXPECT_GT(shortVar, 8000);
    EXPECT_GT(longVar, 8000);
}

TEST_F(TextureScreenshot, AMissingFileDrawsTheColourAndSaysSo) {
    dusk::test::Image img;
    if (!shoot("missing", img)) {
        if (!skipReason_.empty()) GTEST_SKIP() << skipReason_;
        return;
    }
    int changes = 0;
    double variance = 0;
    scan(img, 150, 240, changes, variance);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(img.at(200, 80)[0], 255);
    EXPECT_NE(stderr_.find("textures/none.png"), std::string::npos) << stderr_;
}

TEST(TextureShrink, HalvesToTheLimitAveragingEachSquare) {
    // 4x2: two black/white pairs; at a limit of 2 each 2x2 square averages.
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            for (int k = 0; k < 4; ++k) rgba.push_back(x % 2 ? 255 : 0);
    int w = 4, h = 2;
    dusk::render::shrinkTo(2, w, h, rgba);
    ASSERT_EQ(w, 2);
    ASSERT_EQ(h, 1);
    ASSERT_EQ(rgba.size(), 8u);
    for (uint8_t b : rgba) EXPECT_EQ(b, 128);
    // Already small enough: left alone.
    dusk::render::shrinkTo(2, w, h, rgba);
    EXPECT_EQ(w, 2);
}

}  // namespace
