// A Mesh showing a glTF model: each primitive drawn in its own material, or
// all of them in the Mesh's `material` when it has one; two objects share
// one file. Screenshots through `duskhouse play` under SDL's offscreen driver.

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/model/gltf_fixture.h"
#include "tests/render/shot_fixture.h"

namespace {

class ModelScreenshot : public dusk::test::ShotFixture {
protected:
    void SetUp() override {
        ShotFixture::SetUp();
        // A red square on the left, a blue one on the right; glowing, so no
        // light changes their colours.
        dusk::test::writeGltf(dir_ / "models", "pair", {dusk::test::quad(-1, 0, 1, 1, 0), dusk::test::quad(1, 0, 1, 1, 1)},
                              R"([{"pbrMetallicRoughness": {"baseColorFactor": [0, 0, 0, 1]}, "emissiveFactor": [1, 0, 0]},
                                  {"pbrMetallicRoughness": {"baseColorFactor": [0, 0, 0, 1]}, "emissiveFactor": [0, 0, 1]}])");
    }
    /// The pair 4 m ahead at the top of the view, and again below it with
    /// the Mesh's `material` (none when "").
    bool shoot(const std::string& material, dusk::test::Image& img) {
        const std::string mat = material.empty() ? "" : R"(, "material": ")" + material + R"(")";
        const std::string scene = R"({
  "format": 1, "name": "Shot",
  "settings": { "ambient": [0, 0, 0, 1] },
  "materials": { "green": { "color": [0, 1, 0, 1], "unlit": true } },
  "objects": [
    { "id": "camera", "components": [{ "type": "Camera" }] },
    { "id": "top", "position": [0, 0.8, 4], "components": [{ "type": "Mesh", "model": "models/pair.gltf" }] },
    { "id": "low", "position": [0, -0.8, 4], "components": [{ "type": "Mesh", "model": "models/pair.gltf")" + mat + R"( }] }
  ]
})";
        return shootWith({"play", writeScene(scene), "--window", "320x160", "--frames", "2"}, 320, 160, img);
    }
};

bool near(const std::array<int, 3>& got, const std::array<int, 3>& want) {
    for (int k = 0; k < 3; ++k)
        if (std::abs(got[k] - want[k]) > 40) return false;
    return true;
}

TEST_F(ModelScreenshot, DrawsEachPrimitiveInItsMaterialOrTheMeshs) {
    // 4 m ahead at a 60 degree view, 320x160: 34.6 px a metre, the centre at
    // (160, 80); the squares' middles 1 m left and right, 0.8 m up and down.
    const int left = 160 - 35, right = 160 + 35, up = 80 - 28, down = 80 + 28;
    const std::array<int, 3> red{255, 0, 0}, blue{0, 0, 255}, green{0, 255, 0}, black{0, 0, 0};
    for (const std::string& material : {std::string(), std::string("green")}) {
        dusk::test::Image img;
        if (!shoot(material, img)) {
            if (!skipReason_.empty()) GTEST_SKIP() << skipReason_;
            return;
        }
        const bool tinted = !material.empty();
        EXPECT_TRUE(near(img.at(left, up), red)) << material;
        EXPECT_TRUE(near(img.at(right, up), blue)) << material;
        EXPECT_TRUE(near(img.at(left, down), tinted ? green : red)) << material;
        EXPECT_TRUE(near(img.at(right, down), tinted ? green : blue)) << material;
        // Nothing between the squares, nor beyond them.
        EXPECT_TRUE(near(img.at(160, up), black)) << material;
        EXPECT_TRUE(near(img.at(20, 80), black)) << material;
    }
}

}  // namespace
