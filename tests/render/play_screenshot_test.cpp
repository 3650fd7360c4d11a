// Screenshots of small scenes through `duskhouse play` under SDL's offscreen
// driver: measured pixels, not image comparisons.

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli.h"
#include "tests/render/shot_fixture.h"
#include "tests/render/tilted_box.h"

namespace {

namespace fs = std::filesystem;
using dusk::test::Image;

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

class PlayScreenshot : public dusk::test::ShotFixture {
protected:
    /// Plays the scene for `frames` frames at width x height and reads the
    /// screenshot; false when there is none (skipReason_ says if the machine
    /// cannot draw).
    bool shoot(const std::string& sceneJson, Image& out, int width = 160, int height = 120,
               const std::string& inputScript = "", int frames = 2) {
        std::vector<std::string> args = {"play", writeScene(sceneJson), "--window",
                                         std::to_string(width) + "x" + std::to_string(height), "--frames",
                                         std::to_string(frames)};
        if (!inputScript.empty()) args.insert(args.end(), {"--input", writeInput(inputScript)});
        return shootWith(args, width, height, out);
    }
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
    Image img;
    if (!shootWith({"play", "MainMenu", "--content", std::string(DUSK_SOURCE_DIR) + "/content", "--window", "320x180",
                    "--frames", "3"},
                   320, 180, img)) {
        if (!skipReason_.empty()) GTEST_SKIP() << skipReason_;
        return;
    }
    // The house at dusk shows through the menu's dimming panel: the sky at
    // the top is lit, and the sunset at the horizon is warm.
    const auto top = img.at(2, 2), horizon = img.at(2, 85);
    EXPECT_GT(top[0] + top[1] + top[2], 40);
    EXPECT_GT(horizon[0], horizon[2] + 10);
}

TEST_F(PlayScreenshot, TraceMatchesRun) {
    // A small scene with no input, and the game's own menu-to-level script
    // through the loading screen into the day house.
    const std::string content = std::string(DUSK_SOURCE_DIR) + "/content";
    const std::string demo = std::string(DUSK_SOURCE_DIR) + "/demo/menu_to_level.txt";
    struct Case {
        std::string scene;
        std::vector<std::string> extra;
        const char* frames;
    };
    const Case cases[] = {{writeScene(kScene), {}, "5"},
                          {"MainMenu", {"--content", content, "--input", demo}, "90"}};
    auto slurp = [](const fs::path& f) {
        std::ifstream in(f);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        const fs::path playTrace = dir_ / "play.trace", runTrace = dir_ / "run.trace";
        std::vector<std::string> play = {"play", c.scene, "--window", "160x120", "--frames", c.frames,
                                         "--trace", playTrace.string(), "--store", ":memory:"};
        std::vector<std::string> run = {"run", c.scene, "--screen", "160x120", "--frames", c.frames,
                                        "--trace", runTrace.string(), "--store", ":memory:"};
        play.insert(play.end(), c.extra.begin(), c.extra.end());
        run.insert(run.end(), c.extra.begin(), c.extra.end());
        std::ostringstream err;
        const int p = dusk::app::runCommandLine(play, err);
        if (p == 1 && err.str().find("OpenGL") != std::string::npos) GTEST_SKIP() << err.str();
        ASSERT_EQ(p, 0) << err.str();
        ASSERT_EQ(dusk::app::runCommandLine(run, err), 0) << err.str();
        EXPECT_FALSE(slurp(runTrace).empty());
        EXPECT_EQ(slurp(playTrace), slurp(runTrace));
    }
    EXPECT_NE(slurp(dir_ / "play.trace").find(R"("ev":"scene","op":"loaded","name":"DayHouse")"), std::string::npos);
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
        {{"play", "--dt", "2", "--frames", "1"}, 2, "bad value for --dt (seconds a frame: more than 0, at most 1)"},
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

TEST_F(PlayScreenshot, CameraEffects) {
    // The sky (0.2, 0.4, 0.8) seen through each effect at the top centre.
    struct Case {
        const char* post;
        float r, g, b;
    };
    const float luma = 0.2126f * 0.2f + 0.7152f * 0.4f + 0.0722f * 0.8f;
    const Case cases[] = {
        {R"("tint": [0.5, 1, 0.25, 1])", 0.1f, 0.4f, 0.2f},
        {R"("exposure": 1)", 0.4f, 0.8f, 1.0f},
        {R"("contrast": 0)", 0.5f, 0.5f, 0.5f},
        {R"("saturation": 0)", luma, luma, luma},
        // In order, with no clipping between the steps: 0.8 x 2 x 0.5.
        {R"("exposure": 1, "tint": [0.5, 0.5, 0.5, 1])", 0.2f, 0.4f, 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.post);
        std::string scene = kScene;
        const std::string cam = R"({ "type": "Camera", "fov": 60 })";
        scene.replace(scene.find(cam), cam.size(),
                      std::string(R"({ "type": "Camera", "fov": 60, "post": {)") + c.post + "} }");
        Image img;
        if (!shoot(scene, img)) {
            if (!skipReason_.empty()) GTEST_SKIP() << skipReason_;
            return;
        }
        EXPECT_TRUE(near(img.at(80, 2), c.r, c.g, c.b, 5));
        EXPECT_TRUE(near(img.at(5, 115), 1, 0, 0)) << "the UI is drawn after the effects";
    }
    // A full vignette darkens the corners, not the centre of the top edge.
    std::string scene = kScene;
    const std::string cam = R"({ "type": "Camera", "fov": 60 })";
    scene.replace(scene.find(cam), cam.size(), R"({ "type": "Camera", "post": { "vignette": 1 } })");
    Image img;
    if (!shoot(scene, img)) return;
    EXPECT_LT(img.at(159, 0)[2] + 40, img.at(159, 60)[2]);
    EXPECT_TRUE(near(img.at(80, 50), 0.5f * 1.2f, 0.25f * 1.2f, 0.125f * 1.2f, 16)) << "the centre is left as it is";
}

// Seen from above: a thin white slab floating over a white floor, a
// directional light slanting down toward +z, so the slab's shadow falls
// partly beside it; SHADOWS is the light's setting.
constexpr const char* kShadowScene = R"({
  "format": 1, "name": "Shot",
  "materials": { "white": { "color": [1, 1, 1, 1] } },
  "objects": [
    { "id": "cam", "position": [0, 4, 0], "rotation": [90, 0, 0], "components": [{ "type": "Camera" }] },
    { "id": "sun", "rotation": [60, 0, 0],
      "components": [{ "type": "Light", "kind": "directional", "shadows": "SHADOWS" }] },
    { "id": "floor", "scale": [20, 1, 20], "components": [{ "type": "Mesh", "shape": "plane", "material": "white" }] },
    { "id": "slab", "position": [0, 1, 0], "scale": [1, 0.2, 1],
      "components": [{ "type": "Mesh", "shape": "box", "material": "white" }] }
  ]
})";

struct ShadowShot {
    float shadow = 0, lit = 0;  // mean red inside the footprint and on open floor
    int between = 0;            // pixels of in-between brightness across the shadow's far edge
};

class ShadowScreenshot : public PlayScreenshot {
protected:
    bool shootShadows(const char* kind, ShadowShot& out) {
        std::string scene = kShadowScene;
        scene.replace(scene.find("SHADOWS"), 7, kind);
        Image img;
        if (!shoot(scene, img, 320, 240)) return false;
        auto mean = [&](int x0, int y0, int x1, int y1) {
            float sum = 0;
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) sum += static_cast<float>(img.at(x, y)[0]);
            return sum / static_cast<float>((x1 - x0 + 1) * (y1 - y0 + 1));
        };
        // 52 px a unit on the floor; the footprint's uncovered part is z 0.7..1.13.
        out.shadow = mean(150, 66, 170, 80);
        out.lit = mean(220, 190, 240, 205);
        for (int x = 150; x <= 170; ++x)
            for (int y = 45; y <= 75; ++y) {
                const float v = static_cast<float>(img.at(x, y)[0]);
                if (v > out.shadow + 0.1f * (out.lit - out.shadow) && v < out.lit - 0.1f * (out.lit - out.shadow))
                    ++out.between;
            }
        return true;
    }
};

TEST_F(ShadowScreenshot, HardAndSoftShadowsDarkenTheFootprint) {
    ShadowShot none, hard, soft;
    if (!shootShadows("none", none) || !shootShadows("hard", hard) || !shootShadows("soft", soft)) {
        if (!skipReason_.empty()) GTEST_SKIP() << skipReason_;
        return;
    }
    EXPECT_NEAR(none.shadow, none.lit, 12) << "no shadow without shadows";
    EXPECT_LT(hard.shadow, 0.3f * hard.lit);
    EXPECT_LT(soft.shadow, 0.3f * soft.lit);
    EXPECT_GT(soft.between, hard.between) << "a soft edge has more in-between pixels";
}

// What the view leaves out still casts into it, and what reaches into the
// view from far outside it is drawn: the camera looks down on the floor at
// z 0.7..5.3; a slab high up behind that view (z -0.5..0.5) throws its shadow
// forward to about z 1..2; a red strip centred 10 m to the side (out of
// view) reaches in as far as x 0.5.
constexpr const char* kOutOfViewScene = R"({
  "format": 1, "name": "Shot",
  "materials": { "white": { "color": [1, 1, 1, 1] }, "red": { "color": [1, 0, 0, 1] } },
  "objects": [
    { "id": "cam", "position": [0, 4, 3], "rotation": [90, 0, 0], "components": [{ "type": "Camera" }] },
    { "id": "sun", "rotation": [60, 0, 0],
      "components": [{ "type": "Light", "kind": "directional", "shadows": "hard" }] },
    { "id": "floor", "scale": [20, 1, 20], "components": [{ "type": "Mesh", "shape": "plane", "material": "white" }] },
    { "id": "slab", "position": [0, 2.5, 0], "scale": [1, 0.2, 1],
      "components": [{ "type": "Mesh", "shape": "box", "material": "white" }] },
    { "id": "strip", "position": [10, 0.05, 4], "scale": [19, 0.1, 0.5],
      "components": [{ "type": "Mesh", "shape": "box", "material": "red" }] }
  ]
})";

TEST_F(PlayScreenshot, ObjectsOutsideTheViewCastIntoItAndLongOnesReachIn) {
    Image img;
    if (!shoot(kOutOfViewScene, img, 320, 240)) {
        if (!skipReason_.empty()) GTEST_SKIP() << skipReason_;
        return;
    }
    auto meanRed = [&](int x0, int y0, int x1, int y1) {
        float sum = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) sum += static_cast<float>(img.at(x, y)[0]);
        return sum / static_cast<float>((x1 - x0 + 1) * (y1 - y0 + 1));
    };
    // 52 px a metre on the floor, the view's centre at z 3: row 120 - 52 (z - 3).
    const float shadow = meanRed(150, 190, 170, 205);  // z about 1.3..1.6
    const float lit = meanRed(150, 40, 170, 60);       // z about 4.2..4.5
    EXPECT_LT(shadow, 0.3f * lit) << "the slab behind the view casts no shadow into it";
    // The strip at z 3.75..4.25 from x 0.5 on: columns 186 and up, rows 55..81.
    const auto strip = img.at(230, 68);
    EXPECT_GT(strip[0], 2 * strip[1] + 20) << "the strip reaching into the view is not drawn";
}

// Yellow texts on black (no camera), each in a Rect of known place: one
// line centred, one long text wrapping in a narrow Rect, one aligned to the
// top-right corner of its Rect.
constexpr const char* kTextScene = R"({
  "format": 1, "name": "Shot",
  "objects": [
    { "id": "one", "components": [
        { "type": "Rect", "anchor": [0.5, 0.75], "size": [600, 120] },
        { "type": "Text", "text": "Hello", "size": 80, "color": [1, 1, 0, 1] } ] },
    { "id": "wrap", "components": [
        { "type": "Rect", "anchor": [0.25, 0.3], "size": [300, 300] },
        { "type": "Text", "text": "many short words wrap onto lines", "size": 40, "color": [1, 1, 0, 1] } ] },
    { "id": "corner", "components": [
        { "type": "Rect", "anchor": [0.75, 0.3], "size": [400, 300] },
        { "type": "Text", "text": "<b>Hi</b>", "rich": true, "size": 50, "align": "right", "valign": "top",
          "color": [1, 1, 0, 1] } ] }
  ]
})";

TEST_F(PlayScreenshot, TextsDrawInsideTheirRects) {
    Image img;
    if (!shoot(kTextScene, img, 640, 360)) {
        if (!skipReason_.empty()) GTEST_SKIP() << skipReason_;
        return;
    }
    // s = 0.5: Rects in screen pixels from the top-left (x0, y0, x1, y1).
    struct Box {
        int x0, y0, x1, y1;
    };
    const Box one{170, 60, 470, 120}, wrap{85, 177, 235, 327}, corner{380, 177, 580, 327};
    auto yellow = [&](int x, int y) {
        const auto c = img.at(x, y);
        return c[0] > 128 && c[1] > 128 && c[2] < 64;
    };
    auto count = [&](const Box& b) {
        int n = 0;
        for (int y = std::max(b.y0, 0); y <= std::min(b.y1, img.height - 1); ++y)
            for (int x = std::max(b.x0, 0); x <= std::min(b.x1, img.width - 1); ++x) n += yellow(x, y);
        return n;
    };
    int total = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) total += yellow(x, y);
    for (const Box& b : {one, wrap, corner}) EXPECT_GT(count(b), 100);
    EXPECT_EQ(count(one) + count(wrap) + count(corner), total) << "no text outside its Rect";

    // The wrapped text runs over three lines of about 23 px (20 px type).
    int top = img.height, bottom = -1;
    for (int y = wrap.y0; y <= wrap.y1; ++y)
        for (int x = wrap.x0; x <= wrap.x1; ++x)
            if (yellow(x, y)) top = std::min(top, y), bottom = std::max(bottom, y);
    EXPECT_GT(bottom - top, 50);
    EXPECT_LT(bottom - top, 80);
    // Top-right aligned: all in the Rect's top-right quarter.
    EXPECT_EQ(count({480, 177, 580, 252}), count(corner));
}

TEST(PlayText, NoFontIsAnEngineFailure) {
    // An empty fontconfig setup knows no fonts at all.
    const fs::path dir = fs::temp_directory_path() / ("dusk_nofont_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "fonts.conf") << "<?xml version=\"1.0\"?><fontconfig></fontconfig>\n";
    const char* old = std::getenv("FONTCONFIG_FILE");
    const std::string saved = old ? old : "";
    setenv("FONTCONFIG_FILE", (dir / "fonts.conf").c_str(), 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::ostringstream err;
    const int status = dusk::app::runCommandLine({"play", "MainMenu", "--content", std::string(DUSK_SOURCE_DIR) + "/content",
                                                  "--frames", "1", "--screenshot", (dir / "x.png").string(),
                                                  "--store", ":memory:"},
                                                 err);
    if (old) setenv("FONTCONFIG_FILE", saved.c_str(), 1);
    else unsetenv("FONTCONFIG_FILE");
    fs::remove_all(dir);
    if (status == 1 && err.str().find("OpenGL") != std::string::npos) GTEST_SKIP() << err.str();
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.str().find("DejaVu Sans"), std::string::npos) << err.str();
}

TEST_F(PlayScreenshot, TiltedEdgeIsAntiAliased) {
    // The tilted box: with the default 4 samples its edges show in-between greys.
    const char* scene = dusk::test::kTiltedBoxScene;
    Image img;
    if (!shoot(scene, img)) {
        if (!skipReason_.empty()) GTEST_SKIP() << skipReason_;
        return;
    }
    EXPECT_NE(stderr_.find("anti-aliasing: 4 samples"), std::string::npos) << stderr_;
    std::set<int> greys;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) greys.insert(img.at(x, y)[0]);
    // Black, white and the coverage steps of 4 samples between them.
    EXPECT_GE(greys.size(), 4u);
    EXPECT_TRUE(near(img.at(80, 60), 1, 1, 1, 0));
}

TEST_F(PlayScreenshot, RenderScaleOfEachQualityLevelShowsInTheEdgeBlur) {
    // The tilted white box on black again, at each quality level. A scene
    // drawn at scale s and stretched to the window smears a hard edge over
    // 1/s of its pixels, so the in-between greys a row shows grow as the
    // scale falls.
    // The options menu's Graphics action sets the level in frame 1.
    std::string scene = dusk::test::kTiltedBoxScene;
    const std::string first = R"({ "id": "cam")";
    scene.replace(scene.find(first), first.size(), R"({ "id": "q", "components": [{ "script": "Menu" }] },
    )" + first);
    double perEdge[4] = {};
    bool sameSamples23 = false;
    for (int level = 0; level < 4; ++level) {
        SCOPED_TRACE(level);
        Image img;
        if (!shoot(scene, img, 160, 120, "@1 call q Menu Graphics " + std::to_string(level) + "\n", 3)) {
            if (!skipReason_.empty()) GTEST_SKIP() << skipReason_;
            return;
        }
        // Levels 0 and 1 ask for 0 and 2 samples: this measure needs none.
        if (level < 2 && stderr_.find("anti-aliasing: 0 samples") == std::string::npos) {
            GTEST_SKIP() << "the device grants 2 samples: " << stderr_;
        }
        if (level == 3) sameSamples23 = stderr_.find("anti-aliasing: 8 samples") == std::string::npos;
        int between = 0, edges = 0;
        for (int y = 20; y < 100; ++y) {
            bool inside = false;
            for (int x = 0; x < img.width; ++x) {
                const int v = img.at(x, y)[0];
                if (v > 24 && v < 231) ++between;
                const bool now = v >= 128;
                if (now != inside) ++edges;
                inside = now;
            }
        }
        ASSERT_GT(edges, 100);
        perEdge[level] = static_cast<double>(between) / edges;
    }
    // The smear across a tilted edge scales with 1/s: levels 0 and 1 stand
    // as 0.75 to 0.5; at full scale only the anti-aliasing's own steps are left.
    EXPECT_NEAR(perEdge[0] / perEdge[1], 1.5, 0.25) << perEdge[0] << " " << perEdge[1];
    EXPECT_GT(perEdge[1], perEdge[2] + 0.5) << perEdge[1] << " " << perEdge[2];
    EXPECT_LT(perEdge[2], 1.0);
    if (sameSamples23) {
        EXPECT_DOUBLE_EQ(perEdge[2], perEdge[3]);
    }
}

TEST_F(PlayScreenshot, NoSoundDeviceIsSaidOnceAndThePlayGoesOn) {
    const char* was = std::getenv("ALSOFT_DRIVERS");
    const std::string saved = was ? was : "";
    setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
    Image img;
    const bool shot = shoot(kScene, img);
    if (was) setenv("ALSOFT_DRIVERS", saved.c_str(), 1);
    else unsetenv("ALSOFT_DRIVERS");
    if (!shot) {
        if (!skipReason_.empty()) GTEST_SKIP() << skipReason_;
        return;
    }
    const size_t first = stderr_.find("no sound device: silent\n");
    EXPECT_NE(first, std::string::npos) << stderr_;
    EXPECT_EQ(stderr_.find("no sound device: silent", first + 1), std::string::npos) << "once";
}

TEST_F(PlayScreenshot, FullscreenTakesTheDisplaySize) {
    Image img;
    std::string scene = kScene;
    const fs::path file = dir_ / "scenes" / "Shot.json";
    std::ofstream(file) << scene;
    const fs::path png = dir_ / "full.png";
    std::ostringstream err;
    const int status = dusk::app::runCommandLine({"play", file.string(), "--window", "160x120", "--fullscreen",
                                                  "--frames", "1", "--screenshot", png.string(), "--store", ":memory:"},
                                                 err);
    if (status == 1 && err.str().find("OpenGL") != std::string::npos) GTEST_SKIP() << err.str();
    ASSERT_EQ(status, 0) << err.str();
    std::string error;
    ASSERT_TRUE(dusk::render::readPng(png.string(), img.width, img.height, img.rgba, error)) << error;
    // The offscreen driver's display is 1024x768.
    EXPECT_EQ(img.width, 1024);
    EXPECT_EQ(img.height, 768);
}

TEST_F(PlayScreenshot, QualityLevelsChangeSamplesAndKeepThePicture) {
    // The options menu's Graphics action sets the level in frame 1.
    std::string scene = kScene;
    const std::string last = R"({ "id": "panel", )";
    scene.replace(scene.find(last), last.size(), R"({ "id": "q", "components": [{ "script": "Menu" }] }, )" + last);
    struct Case {
        int level;
        const char* samplesAfter;  // a line the change must write, or "" when the device decides
    };
    for (const Case c : {Case{0, "anti-aliasing: 0 samples"}, Case{1, ""}, Case{3, ""}}) {
        SCOPED_TRACE(c.level);
        Image img;
        if (!shoot(scene, img, 160, 120, "@1 call q Menu Graphics " + std::to_string(c.level) + "\n", 3)) {
            if (!skipReason_.empty()) GTEST_SKIP() << skipReason_;
            return;
        }
        const size_t first = stderr_.find("anti-aliasing: 4 samples");
        EXPECT_NE(first, std::string::npos) << stderr_;
        if (*c.samplesAfter) {
            EXPECT_NE(stderr_.find(c.samplesAfter, first), std::string::npos) << stderr_;
        }
        // Whatever the samples and render scale, the picture is the same one.
        EXPECT_TRUE(near(img.at(80, 2), 0.2f, 0.4f, 0.8f));
        EXPECT_TRUE(near(img.at(39, 60), 0, 1, 0, 8));
        EXPECT_TRUE(near(img.at(5, 115), 1, 0, 0));
        EXPECT_GT(img.at(80, 60)[0], 100);
    }
}

// The game's own adverts: the main menu loads the banner at start, and its key
// button shows a rewarded video over the whole window.
TEST_F(PlayScreenshot, MenuShowsItsBannerAndTheRewardedVideoOfItsKeyButton) {
    const std::string content = std::string(DUSK_SOURCE_DIR) + "/content";
    for (const bool pressed : {false, true}) {
        SCOPED_TRACE(pressed ? "rewarded video up" : "banner only");
        Image img;
        if (!shootWith({"play", "MainMenu", "--content", content, "--window", "320x180", "--frames", pressed ? "4" : "3",
                        "--input", writeInput(pressed ? "@2 click btn_keysAdvert\n" : "")},
                       320, 180, img)) {
            if (!skipReason_.empty()) GTEST_SKIP() << skipReason_;
            return;
        }
        int rewarded = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) rewarded += static_cast<bool>(near(img.at(x, y), 0.32f, 0.10f, 0.28f, 3));
        if (pressed) {
            EXPECT_GT(rewarded, img.width * img.height * 6 / 10);
        } else {
            // 320x50 reference px at the top centre: 80x12 here, from x 120.
            EXPECT_TRUE(near(img.at(122, 2), 0.12f, 0.12f, 0.14f, 3));
            EXPECT_TRUE(near(img.at(196, 10), 0.12f, 0.12f, 0.14f, 3));
            EXPECT_EQ(rewarded, 0);
        }
    }
}

}  // namespace
