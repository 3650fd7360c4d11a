// The player rig's torch: a spot light on the camera that a level switches
// on with an instance override. Screenshots through `duskhouse play` under
// SDL's offscreen driver, in a room with no other light.

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli.h"
#include "engine/render/png_writer.h"

namespace {

namespace fs = std::filesystem;

class TorchScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        dir_ = fs::temp_directory_path() / ("dusk_torch_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_ / "scenes");
        fs::create_directories(dir_ / "prefabs");
        // The game's own rig, so the test sees the torch the levels get.
        fs::copy_file(fs::path(DUSK_SOURCE_DIR) / "content" / "prefabs" / "PlayerRig.json",
                      dir_ / "prefabs" / "PlayerRig.json");
    }
    void TearDown() override { fs::remove_all(dir_); }

    /// The rig at the origin looking along +z at a white wall 3 m ahead, the
    /// torch as `overrides` leaves it; returns the RGB of the centre pixel and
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
        const fs::path file = dir_ / "scenes" / "Shot.json";
        std::ofstream(file) << scene;
        const fs::path png = dir_ / "shot.png";
        std::ostringstream err;
        const int status = dusk::app::runCommandLine({"play", file.string(), "--window", "160x120", "--frames", "2",
                                                      "--screenshot", png.string(), "--store", ":memory:"},
                                                     err);
        if (status == 1 && (err.str().find("OpenGL") != std::string::npos ||
                            err.str().find("window") != std::string::npos ||
                            err.str().find("video") != std::string::npos)) {
            skipReason_ = "no GL 3.3 context here: " + err.str();
            return false;
        }
        EXPECT_EQ(status, 0) << err.str();
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
        std::string error;
        if (status != 0 || !dusk::render::readPng(png.string(), width, height, rgba, error)) {
            ADD_FAILURE() << "no screenshot: " << error;
            return false;
        }
        if (width != 160 || height != 120) {
            ADD_FAILURE() << "screenshot is " << width << "x" << height;
            return false;
        }
        auto at = [&](int x, int y) {
            const size_t i = (static_cast<size_t>(y) * width + x) * 4;
            return std::array<int, 3>{rgba[i], rgba[i + 1], rgba[i + 2]};
        };
        centre = at(80, 60);
        edge = at(5, 60);
        return true;
    }

    fs::path dir_;
    std::string skipReason_;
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
