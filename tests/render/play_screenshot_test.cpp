// Screenshots of small scenes through `duskhouse play` under SDL's offscreen
// driver: measured pixels, not image comparisons.

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli.h"
#include "engine/render/png_writer.h"

namespace {

namespace fs = std::filesystem;

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // (x, y) from the top-left corner.
    std::array<int, 3> at(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

/// Within a few steps of 0..255 per channel of the colour given in 0..1.
::testing::AssertionResult near(const std::array<int, 3>& got, float r, float g, float b, int tol = 4) {
    const int want[3] = {static_cast<int>(r * 255 + 0.5f), static_cast<int>(g * 255 + 0.5f),
                         static_cast<int>(b * 255 + 0.5f)};
    for (int k = 0; k < 3; ++k)
        if (std::abs(got[k] - want[k]) > tol)
            return ::testing::AssertionFailure() << "got (" << got[0] << "," << got[1] << "," << got[2]
                                                 << ") want (" << want[0] << "," << want[1] << "," << want[2] << ")";
    return ::testing::AssertionSuccess();
}

class PlayScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        dir_ = fs::temp_directory_path() / ("dusk_render_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_ / "scenes");
    }
    void TearDown() override { fs::remove_all(dir_); }

    /// Plays the scene for `frames` frames at 160x120 and reads the screenshot;
    /// skips the test when this machine has no GL 3.3 context to give.
    bool shoot(const std::string& sceneJson, Image& out, std::vector<std::string> extra = {}, int frames = 2) {
        const fs::path scene = dir_ / "scenes" / "Shot.json";
        std::ofstream(scene) << sceneJson;
        const fs::path png = dir_ / "shot.png";
        std::vector<std::string> args = {"play", scene.string(), "--window", "160x120",
                                         "--frames", std::to_string(frames), "--screenshot", png.string(),
                                         "--store", ":memory:"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::ostringstream err;
        const int status = dusk::app::runCommandLine(args, err);
        stderr_ = err.str();
        if (status == 1 && (stderr_.find("OpenGL") != std::string::npos ||
                            stderr_.find("window") != std::string::npos ||
                            stderr_.find("video") != std::string::npos)) {
            skipReason_ = "no GL 3.3 context here: " + stderr_;
            return false;
        }
        EXPECT_EQ(status, 0) << stderr_;
        std::string error;
        EXPECT_TRUE(dusk::render::readPng(png.string(), out.width, out.height, out.rgba, error)) << error;
        return status == 0 && out.width == 160 && out.height == 120;
    }

    fs::path dir_;
    std::string stderr_, skipReason_;
};

// A camera at the origin looking along +z at a white box lit head-on by a
// directional light, a red Panel in the bottom-left corner, a sky of one
// colour above and another below.
constexpr const char* kScene = R"({
  "format": 1, "name": "Shot",
  "settings": { "skybox": "sky", "ambient": [0, 0, 0, 1] },
  "materials": {
    "sky": { "kind": "skybox", "top": [0.2, 0.4, 0.8, 1], "bottom": [0.2, 0.4, 0.8, 1] },
    "white": { "color": [1, 1, 1, 1] },
    "glow": { "color": [0, 0, 0, 1], "emissive": [0, 1, 0, 1], "unlit": true }
  },
  "objects": [
    { "id": "cam", "position": [0, 0, 0], "components": [{ "type": "Camera", "fov": 60 }] },
    { "id": "sun", "rotation": [0, 0, 0],
      "components": [{ "type": "Light", "kind": "directional", "intensity": 0.5, "color": [1, 0.5, 0.25, 1] }] },
    { "id": "box", "position": [0, 0, 4], "components": [{ "type": "Mesh", "shape": "box", "material": "white" }] },
    { "id": "ball", "position": [-1.6, 0, 4], "scale": [0.8, 0.8, 0.8],
      "components": [{ "type": "Mesh", "shape": "sphere", "material": "glow" }] },
    { "id": "panel", "components": [
        { "type": "Rect", "anchor": [0, 0], "pivot": [0, 0], "pos": [0, 0], "size": [200, 200] },
        { "type": "Panel", "color": [1, 0, 0, 1] } ] }
  ]
})";

TEST_F(PlayScreenshot, SkyLitBoxAndPanel) {
    Image img;
    if (!shoot(kScene, img)) {
        if (!skipReason_.empty()) GTEST_SKIP() << skipReason_;
        return;
    }
    // Sky at the top centre.
    EXPECT_TRUE(near(img.at(80, 2), 0.2f, 0.4f, 0.8f));
    // The box's face toward the camera, lit straight on by a light shining
    // along the view: the light's colour x intensity (no ambient), plus at
    // most a quarter of it again as the highlight.
    const float light[3] = {0.5f, 0.25f, 0.125f};
    for (auto [x, y] : {std::pair{80, 60}, std::pair{72, 55}, std::pair{88, 66}}) {
        const std::array<int, 3> face = img.at(x, y);
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(face[k], light[k] * 255 - 3) << x << "," << y << " channel " << k;
            EXPECT_LE(face[k], light[k] * 1.25f * 255 + 3) << x << "," << y << " channel " << k;
        }
    }
    // An unlit emissive sphere left of the box shows its emissive colour only.
    EXPECT_TRUE(near(img.at(39, 60), 0, 1, 0));
    // The Panel: 200 reference px scale by 160/1280 to 25 screen px from the bottom-left.
    EXPECT_TRUE(near(img.at(5, 115), 1, 0, 0));
    EXPECT_TRUE(near(img.at(23, 97), 1, 0, 0));
    // Just outside the Panel (right of it) is sky or box, not red.
    EXPECT_FALSE(near(img.at(30, 115), 1, 0, 0));
}

TEST_F(PlayScreenshot, DrawingCameraIsTheLastEnabledOneActiveInTheHierarchy) {
    // Two later cameras face away from the box; one is switched off, the
    // other sits on an inactive object, so the first one draws.
    std::string scene = kScene;
    const std::string cam = R"({ "id": "cam", "position": [0, 0, 0], "components": [{ "type": "Camera", "fov": 60 }] },)";
    const std::string more = cam +
        R"({ "id": "off", "rotation": [0, 180, 0], "components": [{ "type": "Camera", "enabled": false }] },
           { "id": "hidden", "active": false, "rotation": [0, 180, 0], "components": [{ "type": "Camera" }] },)";
    scene.replace(scene.find(cam), cam.size(), more);
    Image img;
    if (!shoot(scene, img)) {
        if (!skipReason_.empty()) GTEST_SKIP() << skipReason_;
        return;
    }
    EXPECT_FALSE(near(img.at(80, 60), 0.2f, 0.4f, 0.8f, 20)) << "the box is not in view";
    EXPECT_TRUE(near(img.at(39, 60), 0, 1, 0));
}

TEST_F(PlayScreenshot, NoCameraClearsToBlackAndDrawsTheUi) {
    std::string scene = kScene;
    const std::string cam = R"({ "type": "Camera", "fov": 60 })";
    scene.replace(scene.find(cam), cam.size(), R"({ "type": "Camera", "enabled": false })");
    Image img;
    if (!shoot(scene, img)) {
        if (!skipReason_.empty()) GTEST_SKIP() << skipReason_;
        return;
    }
    EXPECT_TRUE(near(img.at(80, 2), 0, 0, 0, 0));
    EXPECT_TRUE(near(img.at(80, 60), 0, 0, 0, 0));
    EXPECT_TRUE(near(img.at(5, 115), 1, 0, 0));
}

TEST_F(PlayScreenshot, SkyRunsFromBottomColourToTopColour) {
    std::string scene = kScene;
    const std::string sky = R"("top": [0.2, 0.4, 0.8, 1], "bottom": [0.2, 0.4, 0.8, 1])";
    scene.replace(scene.find(sky), sky.size(), R"("top": [0, 0, 1, 1], "bottom": [1, 0, 0, 1])");
    Image img;
    if (!shoot(scene, img)) {
        if (!skipReason_.empty()) GTEST_SKIP() << skipReason_;
        return;
    }
    // Looking level, the top row sees above the horizon and the bottom row below it.
    const auto top = img.at(150, 0), mid = img.at(150, 60), bottom = img.at(150, 119);
    EXPECT_GT(top[2], top[0]);
    EXPECT_GT(bottom[0], bottom[2]);
    EXPECT_NEAR(mid[0], mid[2], 6) << "the horizon is half way";
    EXPECT_EQ(top[1], 0);
}

TEST_F(PlayScreenshot, MainMenuRenders) {
    const fs::path png = dir_ / "menu.png";
    std::ostringstream err;
    const int status = dusk::app::runCommandLine(
        {"play", "MainMenu", "--content", std::string(DUSK_SOURCE_DIR) + "/content", "--window", "320x180",
         "--frames", "3", "--screenshot", png.string(), "--store", ":memory:"},
        err);
    if (status == 1 && err.str().find("OpenGL") != std::string::npos) GTEST_SKIP() << err.str();
    ASSERT_EQ(status, 0) << err.str();
    Image img;
    std::string error;
    ASSERT_TRUE(dusk::render::readPng(png.string(), img.width, img.height, img.rgba, error)) << error;
    ASSERT_EQ(img.width, 320);
    ASSERT_EQ(img.height, 180);
    // The menu's full-screen background panel shows in the corner.
    EXPECT_TRUE(near(img.at(1, 1), 0.04f, 0.035f, 0.05f, 2));
}

TEST_F(PlayScreenshot, TraceMatchesRun) {
    const fs::path scene = dir_ / "scenes" / "Shot.json";
    std::ofstream(scene) << kScene;
    const fs::path playTrace = dir_ / "play.trace", runTrace = dir_ / "run.trace";
    std::ostringstream err;
    const int p = dusk::app::runCommandLine({"play", scene.string(), "--window", "160x120", "--frames", "5",
                                             "--trace", playTrace.string(), "--store", ":memory:"},
                                            err);
    if (p == 1 && err.str().find("OpenGL") != std::string::npos) GTEST_SKIP() << err.str();
    ASSERT_EQ(p, 0) << err.str();
    ASSERT_EQ(dusk::app::runCommandLine({"run", scene.string(), "--screen", "160x120", "--frames", "5", "--trace",
                                         runTrace.string(), "--store", ":memory:"},
                                        err),
              0)
        << err.str();
    auto slurp = [](const fs::path& f) {
        std::ifstream in(f);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_FALSE(slurp(runTrace).empty());
    EXPECT_EQ(slurp(playTrace), slurp(runTrace));
}

TEST(PlayArguments, Refused) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {{"play", "--screenshot", "/tmp/x.png"}, 2, "--screenshot needs --frames"},
        {{"play", "--frames", "0", "--screenshot", "/tmp/x.png"}, 2, "--screenshot needs --frames"},
        {{"play", "--window", "0x5"}, 2, "bad value for --window"},
        {{"play", "--bogus"}, 2, "unknown argument"},
        {{"play", "NoSuchScene", "--frames", "1"}, 2, "no scene named"},
    };
    for (const Case& c : cases) {
        std::ostringstream err;
        EXPECT_EQ(dusk::app::runCommandLine(c.args, err), c.status) << c.args.back();
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    }
}

TEST(PlayArguments, InteractiveWithoutADisplayExits1) {
    // Only the variables that name a display are cleared, then put back.
    const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* n : names)
        if (const char* v = std::getenv(n)) saved.emplace_back(n, v);
    for (const char* n : names) unsetenv(n);
    std::ostringstream err;
    const int status = dusk::app::runCommandLine(
        {"play", "MainMenu", "--content", std::string(DUSK_SOURCE_DIR) + "/content", "--store", ":memory:"}, err);
    for (const auto& [n, v] : saved) setenv(n.c_str(), v.c_str(), 1);
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.str().find("no display: use --screenshot"), std::string::npos) << err.str();
}

}  // namespace
