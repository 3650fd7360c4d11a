// The looks of the UI widgets through `duskhouse play` under SDL's offscreen
// driver: Buttons in their three states, a dragged Slider, the on-screen
// keyboard of a TextInput and the main menu's loading screen. Measured
// pixels at places worked out from the layout rules, not image comparisons.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/player/player_controls.h"
#include "tests/render/shot_fixture.h"

namespace {

using dusk::engine::KeyboardKey;
using dusk::engine::PlayerControls;
using dusk::engine::ScreenRect;

// 16:9, so reference pixels scale the same along both axes (s = 0.5) and a
// `touch` at a reference point lands where the layout puts that point.
constexpr int kW = 640, kH = 360;
constexpr float kS = 0.5f;

struct Shot {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    /// (x, y) in screen pixels from the BOTTOM-left, as the layout counts them.
    std::array<int, 3> at(int x, int y) const {
        const size_t i = (static_cast<size_t>(height - 1 - y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

bool close(const std::array<int, 3>& got, const std::array<int, 3>& want, int tol = 4) {
    for (int k = 0; k < 3; ++k)
        if (std::abs(got[k] - want[k]) > tol) return false;
    return true;
}

std::array<int, 3> rgb(float r, float g, float b) {
    return {static_cast<int>(r * 255 + 0.5f), static_cast<int>(g * 255 + 0.5f), static_cast<int>(b * 255 + 0.5f)};
}

std::string str(const std::array<int, 3>& c) {
    return "(" + std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) + ")";
}

/// A reference-pixel rect of the 1280x720 screen in screen pixels.
ScreenRect onScreen(const ScreenRect& r) { return {r.x * kS, r.y * kS, r.w * kS, r.h * kS}; }

class UiLooks : public dusk::test::ShotFixture {
protected:
    /// Plays `scene` (a scene file's text, or a scene name of the game's own
    /// content when `ownContent`) for `frames` frames at kW x kH with the input
    /// script and reads the last frame; false (with skipReason_ set when this
    /// machine has no GL 3.3 context) when there is no picture.
    bool shoot(const std::string& scene, const std::string& inputScript, int frames, Shot& out,
               bool ownContent = false) {
        std::vector<std::string> args = {"play"};
        if (ownContent) args.insert(args.end(), {scene, "--content", std::string(DUSK_SOURCE_DIR) + "/content"});
        else args.push_back(writeScene(scene));
        args.insert(args.end(), {"--window", std::to_string(kW) + "x" + std::to_string(kH), "--frames",
                                 std::to_string(frames), "--input", writeInput(inputScript)});
        dusk::test::Image img;
        if (!shootWith(args, kW, kH, img)) return false;
        out.width = img.width;
        out.height = img.height;
        out.rgba = std::move(img.rgba);
        return true;
    }
};

#define SHOOT_OR_SKIP(...)                                      \
    do {                                                        \
        if (!shoot(__VA_ARGS__)) {                              \
            if (!skipReason_.empty()) GTEST_SKIP() << skipReason_; \
            return;                                             \
        }                                                       \
    } while (0)

// ---- Buttons ----------------------------------------------------------------

// Five blue buttons in a row on black (no camera), 200x100 reference px, their
// centres at x = 160, 400, 640, 880, 1120 and y = 360.
std::string buttonScene() {
    const char* ids[] = {"plain", "held", "unusable", "unusableHeld", "released"};
    std::string objects;
    for (int i = 0; i < 5; ++i) {
        const bool usable = i < 2 || i == 4;
        objects += std::string(i ? "," : "") + R"({ "id": ")" + ids[i] + R"(", "components": [
            { "type": "Rect", "anchor": [0, 0.5], "pos": [)" + std::to_string(160 + 240 * i) + R"(, 0], "size": [200, 100] },
            { "type": "Image", "color": [0.2, 0.5, 0.9, 1] },
            { "type": "Button", "interactable": )" + (usable ? "true" : "false") + " } ] }";
    }
    return R"({ "format": 1, "name": "Shot", "objects": [)" + objects + "] }";
}

TEST_F(UiLooks, ButtonsShowNormalPressedAndUnusable) {
    // Fingers 0 and 1 land on "held" and "unusableHeld" and stay down through
    // the last frame; finger 2 taps "released" and lifts.
    const std::string input =
        "@1 touch 0 down 400 360\n"
        "@1 touch 1 down 880 360\n"
        "@1 touch 2 down 1120 360\n"
        "@2 touch 2 up 1120 360\n";
    Shot img;
    SHOOT_OR_SKIP(buttonScene(), input, 4, img);
    // The middle of each face and a point near its corner, in screen pixels.
    auto face = [&](int i) {
        const int cx = (160 + 240 * i) / 2, cy = 180;
        const auto mid = img.at(cx, cy), corner = img.at(cx - 45, cy + 20);
        EXPECT_TRUE(close(mid, corner, 1)) << "button " << i << " is one flat face: " << str(mid) << " " << str(corner);
        return mid;
    };
    const auto plain = face(0), held = face(1), unusable = face(2), unusableHeld = face(3), released = face(4);
    const auto blue = rgb(0.2f, 0.5f, 0.9f);
    EXPECT_TRUE(close(plain, blue)) << str(plain);
    EXPECT_TRUE(close(released, blue)) << "a lifted finger leaves it normal: " << str(released);
    // Pressed: darker, the same hue (blue still the strongest, red the weakest).
    EXPECT_LT(held[2] + 30, plain[2]) << str(held);
    EXPECT_LT(held[1] + 15, plain[1]) << str(held);
    EXPECT_GT(held[2], held[1]);
    EXPECT_GT(held[1], held[0]);
    // Unusable: grey, unlike both other looks; a finger on it changes nothing.
    EXPECT_LE(std::max({unusable[0], unusable[1], unusable[2]}) - std::min({unusable[0], unusable[1], unusable[2]}), 2)
        << str(unusable);
    EXPECT_GT(unusable[0], 20) << "not left out: " << str(unusable);
    EXPECT_FALSE(close(unusable, plain, 20));
    EXPECT_FALSE(close(unusable, held, 20));
    EXPECT_TRUE(close(unusableHeld, unusable, 1)) << str(unusableHeld);
    // Between the buttons the screen stays black.
    EXPECT_TRUE(close(img.at(140, 180), {0, 0, 0}, 0));
}

// ---- Slider -----------------------------------------------------------------

// A dark track 800x40 reference px across the middle (x 240..1040), value 0.25.
constexpr const char* kSliderScene = R"({
  "format": 1, "name": "Shot",
  "objects": [
    { "id": "volume", "components": [
        { "type": "Rect", "anchor": [0.5, 0.5], "size": [800, 40] },
        { "type": "Image", "color": [0.1, 0.1, 0.3, 1] },
        { "type": "Slider", "min": 0, "max": 10, "value": 2.5 } ] }
  ]
})";

TEST_F(UiLooks, DraggedSliderMovesItsFill) {
    struct Case {
        const char* input;
        float value;  // where the fill should end, 0..1 of the track
    };
    const Case cases[] = {
        {"", 0.25f},
        {"@1 touch 0 down 640 360\n", 0.5f},
        {"@1 touch 0 down 400 360\n@2 touch 0 move 960 370\n", 0.9f},
        // The finger stays the slider's off its Rect; the value clamps.
        {"@1 touch 0 down 640 360\n@2 touch 0 move 1200 500\n@3 touch 0 up 1200 500\n", 1.0f},
        {"@1 slide volume 0\n", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        Shot img;
        SHOOT_OR_SKIP(kSliderScene, c.input, 5, img);
        // Along the track's middle row (screen x 120..520), the pixels that
        // are not the track's colour are its fill and handle; they run from the
        // left edge to about the value's point.
        const auto track = rgb(0.1f, 0.1f, 0.3f);
        int last = -1, trackPixels = 0;
        for (int x = 120; x < 520; ++x) {
            if (close(img.at(x, 180), track, 6)) ++trackPixels;
            else last = x;
        }
        const float end = 120 + 400 * c.value;
        EXPECT_NEAR(static_cast<float>(last), end, 8) << "fill or handle ends at " << last;
        if (c.value < 0.97f) {
            EXPECT_GT(trackPixels, 400 * (1 - c.value) - 16) << "the rest is the bare track";
        }
        if (c.value > 0.1f) {
            EXPECT_FALSE(close(img.at(124, 180), track, 6)) << "filled from the left edge";
        }
        EXPECT_TRUE(close(img.at(60, 180), {0, 0, 0}, 0)) << "nothing left of the track";
    }
}

// ---- TextInput and the on-screen keyboard ----------------------------------

// A field 600x80 reference px near the top (centre 640, 612) on black.
constexpr const char* kFieldScene = R"({
  "format": 1, "name": "Shot",
  "objects": [
    { "id": "name", "components": [
        { "type": "Rect", "anchor": [0.5, 0.85], "size": [600, 80] },
        { "type": "Image", "color": [0.1, 0.1, 0.3, 1] },
        { "type": "TextInput", "placeholder": "" } ] }
  ]
})";

const KeyboardKey& keyOf(KeyboardKey::Kind kind, char ch = 0) {
    for (const KeyboardKey& k : PlayerControls::keyboardKeys())
        if (k.kind == kind && k.ch == ch) return k;
    ADD_FAILURE() << "no such key";
    return PlayerControls::keyboardKeys().front();
}

/// A tap at the centre of a key (reference pixels) in frame `frame`.
std::string tap(const KeyboardKey& k, int frame, int finger = 1) {
    const std::string at = std::to_string(k.rect.x + k.rect.w / 2) + " " + std::to_string(k.rect.y + k.rect.h / 2);
    return "@" + std::to_string(frame) + " touch " + std::to_string(finger) + " down " + at + "\n@" +
           std::to_string(frame + 1) + " touch " + std::to_string(finger) + " up " + at + "\n";
}

int whiteIn(const Shot& img, const ScreenRect& r) {
    int n = 0;
    for (int y = static_cast<int>(r.y) + 1; y < static_cast<int>(r.y + r.h); ++y)
        for (int x = static_cast<int>(r.x) + 1; x < static_cast<int>(r.x + r.w); ++x) {
            const auto c = img.at(x, y);
            n += c[0] > 200 && c[1] > 200 && c[2] > 200;
        }
    return n;
}

TEST_F(UiLooks, TextInputOpensTheKeyboardAndShowsTypedLetters) {
    using Kind = KeyboardKey::Kind;
    const ScreenRect field = onScreen({340, 572, 600, 80});
    // A tap on the field opens the keyboard; "h" then "i" are typed.
    const std::string open = "@1 touch 0 down 640 612\n@2 touch 0 up 640 612\n" + tap(keyOf(Kind::Char, 'h'), 4) +
                             tap(keyOf(Kind::Char, 'i'), 6);
    const ScreenRect strip = PlayerControls::keyboardOnScreen(PlayerControls::keyboardArea(), kW, kH);
    ASSERT_NEAR(strip.w, 640, 0.5f);
    const KeyboardKey& q = keyOf(Kind::Char, 'q');
    const ScreenRect qKey = PlayerControls::keyboardOnScreen(q.rect, kW, kH);
    // Just inside the key's top-left corner (away from its label), and in the
    // gap left of it.
    const int kx = static_cast<int>(qKey.x) + 2, ky = static_cast<int>(qKey.y + qKey.h) - 2;
    const int gx = static_cast<int>(qKey.x) - 3, gy = static_cast<int>(qKey.y + qKey.h / 2);
    const int sx = static_cast<int>(strip.x + strip.w / 2), sy = static_cast<int>(strip.y + strip.h) - 2;

    Shot before, typing, done;
    SHOOT_OR_SKIP(kFieldScene, "", 3, before);
    SHOOT_OR_SKIP(kFieldScene, open, 9, typing);
    SHOOT_OR_SKIP(kFieldScene, open + tap(keyOf(Kind::Done), 9), 12, done);

    const auto black = std::array<int, 3>{0, 0, 0};
    EXPECT_EQ(whiteIn(before, field), 0) << "an empty field shows no text";
    for (auto [x, y] : {std::pair{kx, ky}, std::pair{gx, gy}, std::pair{sx, sy}})
        EXPECT_TRUE(close(before.at(x, y), black, 0)) << "no keyboard before the tap";

    // Open: a strip along the bottom with keys lighter than the gaps between them.
    const auto key = typing.at(kx, ky), gap = typing.at(gx, gy), edge = typing.at(sx, sy);
    EXPECT_FALSE(close(gap, black, 4)) << "the strip is drawn between keys: " << str(gap);
    EXPECT_TRUE(close(gap, edge, 1)) << str(gap) << " " << str(edge);
    EXPECT_GT(key[0], gap[0] + 30) << str(key) << " against " << str(gap);
    EXPECT_TRUE(close(typing.at(2, static_cast<int>(strip.y + strip.h) + 4), black, 0)) << "nothing above the strip";
    // Key labels are drawn: light pixels inside the "q" key.
    EXPECT_GT(whiteIn(typing, qKey), 10);
    // The typed letters show as text inside the field.
    const int typed = whiteIn(typing, field);
    EXPECT_GT(typed, 20);
    EXPECT_EQ(whiteIn(typing, {field.x - 20, field.y - 20, field.w + 40, field.h + 40}), typed)
        << "the text stays in the field";

    // "done" closes the keyboard and keeps the text.
    for (auto [x, y] : {std::pair{kx, ky}, std::pair{gx, gy}, std::pair{sx, sy}})
        EXPECT_TRUE(close(done.at(x, y), black, 0)) << "the keyboard is gone at " << x << "," << y;
    EXPECT_EQ(whiteIn(done, field), typed);
}

// ---- The loading screen -----------------------------------------------------

TEST_F(UiLooks, LoadingScreenBarGrowsAndShowsThePercentage) {
    // demo/menu_to_level.txt opens the Day 1 loading panel in frame 40; after
    // its 0.5 s wait (30 frames of 1/60 s) the load reports 33.3%, 66.7% and
    // 100.0% in frames 70, 71 and 72, and the panel is gone after frame 74.
    std::ifstream in(std::string(DUSK_SOURCE_DIR) + "/demo/menu_to_level.txt");
    const std::string demo(std::istreambuf_iterator<char>(in), {});
    ASSERT_NE(demo.find("click btn_day"), std::string::npos);

    // The track: 640x18 reference px centred at (0.5, 0.42) of the screen, the
    // gold bar inside it filling from its left edge; the percentage below it
    // in a 300x40 Rect centred at (0.5, 0.35).
    const ScreenRect track = onScreen({320, 302.4f - 9, 640, 18});
    const ScreenRect percent = onScreen({490, 252 - 20, 300, 40});
    const auto gold = rgb(0.86f, 0.72f, 0.38f), text = rgb(0.93f, 0.9f, 0.84f);
    const int row = static_cast<int>(track.y + track.h / 2);
    struct Seen {
        int barEnd = -1, textPixels = 0;
        std::vector<bool> glyphs;
    };
    auto look = [&](int frames, Seen& seen) {
        Shot img;
        if (!shoot("MainMenu", demo, frames, img, true)) return false;
        for (int x = static_cast<int>(track.x) - 4; x <= static_cast<int>(track.x + track.w) + 4; ++x)
            if (close(img.at(x, row), gold, 6)) seen.barEnd = x;
        for (int y = static_cast<int>(percent.y); y < static_cast<int>(percent.y + percent.h); ++y)
            for (int x = static_cast<int>(percent.x); x < static_cast<int>(percent.x + percent.w); ++x) {
                const bool on = close(img.at(x, y), text, 40);
                seen.textPixels += on;
                seen.glyphs.push_back(on);
            }
        return true;
    };
    // Frames 70 and 72: the first report shows in the frame it is made; by
    // frame 72 the bar stands at a later step of the load.
    Seen first, later;
    if (!look(71, first) || !look(73, later)) {
        if (!skipReason_.empty()) GTEST_SKIP() << skipReason_;
        return;
    }
    EXPECT_NEAR(first.barEnd, track.x + track.w / 3, 4);
    EXPECT_GT(later.barEnd, first.barEnd + track.w / 4) << "the bar grows";
    // Each load report moves the bar a third of the track.
    const float steps = (static_cast<float>(later.barEnd) - track.x) / (track.w / 3);
    EXPECT_NEAR(steps, std::round(steps), 0.05f) << later.barEnd;
    EXPECT_GT(first.textPixels, 40) << "the percentage is drawn";
    EXPECT_GT(later.textPixels, 40);
    EXPECT_NE(first.glyphs, later.glyphs) << "the percentage changes as the load goes on";
}

}  // namespace
