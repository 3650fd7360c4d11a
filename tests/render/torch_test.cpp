// The player rig's torch: a spot light on the camera that a level switches
// on with an instance override. Screenshots through `duskhouse play` under
// SDL's offscreen driver, in a room with no other light.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "tests/render/shot_fixture.h"

namespace {

namespace fs = std::filesystem;

class TorchScreenshot : public dusk::test::ShotFixture {
protected:
    void SetUp() override {
        ShotFixture::SetUp();
        fs::create_directories(dir_ / "prefabs");
        // The game's own rig, so the test sees the torch the levels get.
        fs::copy_file(fs::path(DUSK_SOURCE_DIR) / "content" / "prefabs" / "PlayerRig.json",
                      dir_ / "prefabs" / "PlayerRig.json");
    }

    /// The rig at the origin looking along +z at a white wall 3 m ahead, the
    /// torch as `overrides` leaves it; returns the RGB of a pixel at the centre and
    /// of one near the left edge, on the wall but outside the torch's cone.
    /// False (with skipReason_ set) when there is no GL 3.3 context here.
    bool shoot(const std::string& overrides, std::array<int, 3>& centre, std::array<int, 3>& edge) {
        const std::string scene = R"({
  "format": 1, "name": "Shot",
  "settings": { "ambient": [0, 0, 0, 1] },
  "materials": { "white": { "color": [1, 1, 1, 1] } },
  "objects": [
    { "id": "player", "prefab": "PlayerRig", "position": [0, 0, 0])" +
                                  overrides + R"( },
    { "id": "wall", "position": [0, 0.7, 3], "scale": [8, 6, 0.2],
      "components": [{ "type": "Mesh", "shape": "box", "material": "white" }] }
  ]
})";
        dusk::test::Image img;
        if (!shootWith({"play", writeScene(scene), "--window", "160x120", "--frames", "2"}, 160, 120, img))
            return false;
        centre = img.at(80, 64);  // just below the aiming dot
        edge = img.at(5, 60);
        return true;
    }
};

TEST_F(TorchScreenshot, OffByDefaultOnThroughAnOverride) {
    std::array<int, 3> off{}, offEdge{}, on{}, onEdge{};
    if (!shoot("", off, offEdge) || !shoot(R"(, "overrides": { "torch": { "active": true } })", on, onEdge)) {
        if (!skipReason_.empty()) GTEST_SKIP() << skipReason_;
        return;
    }
    for (int k = 0; k < 3; ++k) {
        // Without the torch the room has no light at all.
        EXPECT_LE(off[k], 8) << "channel " << k;
        EXPECT_LE(offEdge[k], 8) << "channel " << k;
        // With it the wall straight ahead is brightly lit, in every channel
        // (white, not a coloured light)...
        EXPECT_GE(on[k], 150) << "channel " << k;
        // ...and it is a cone along the view: the wall off to the side stays dark.
        EXPECT_LE(onEdge[k], 8) << "channel " << k;
    }
}

}  // namespace
