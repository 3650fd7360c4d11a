// The tool hints on screen in `play`: a taken tool's log message shows on a
// strip across the upper middle for a few seconds, as that very text; other
// log messages stay off screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/play_hints.h"
#include "engine/render/hint_overlay.h"
#include "engine/text/text_renderer.h"
#include "tests/render/shot_fixture.h"

namespace {

using dusk::test::Image;

TEST(ToolHints, OnlyTheToolsMessagesAreHints) {
    for (const char* m : {"YOU CAN OPEN THE FINAL DOOR NOW!", "YOU CAN OPEN THE LOCKED DOOR FOR SHOVEL!",
                          "YOU CAN DIG THE BACKYARD!", "YOU NOW CAN OPEN THE FINAL DOOR..",
                          "YOU NOW CAN OPEN THE LOCKED DOOR FOR SHOVEL!", "YOU NOW CAN DIG THE BACKYARD!"})
        EXPECT_TRUE(dusk::app::isToolHint(m)) << m;
    for (const char* m : {"HIM", "Exit", "ads shown", "Time is up!", "YOU CAN DIG THE BACKYARD", ""})
        EXPECT_FALSE(dusk::app::isToolHint(m)) << m;
}

TEST(ToolHints, AHintStaysItsSecondsAndTheLastOfAFrameWins) {
    using dusk::render::HintOverlay;
    HintOverlay& o = HintOverlay::instance();
    o.reset();
    dusk::app::showToolHints({"YOU CAN DIG THE BACKYARD!", "HIM", "YOU NOW CAN DIG THE BACKYARD!", "Exit"}, 0.1);
    EXPECT_EQ(o.text(), "YOU NOW CAN DIG THE BACKYARD!");
    EXPECT_EQ(o.opacity(), 1.0f);
    dusk::app::showToolHints({"HIM"}, dusk::render::kHintSeconds - 0.25);
    EXPECT_EQ(o.text(), "YOU NOW CAN DIG THE BACKYARD!") << "other messages leave it up";
    EXPECT_GT(o.opacity(), 0.0f);
    EXPECT_LT(o.opacity(), 1.0f) << "fading out";
    dusk::app::showToolHints({}, 0.25);
    EXPECT_EQ(o.text(), "");
    EXPECT_EQ(o.opacity(), 0.0f);
}

// A camera before a plain sky; a shovel and a look-at item whose actions
// write hints, their objects stand-ins.
constexpr const char* kScene = R"({
  "format": 1, "name": "Shot",
  "settings": { "skybox": "sky", "ambient": [0, 0, 0, 1] },
  "materials": { "sky": { "kind": "skybox", "top": [0.2, 0.4, 0.8, 1], "bottom": [0.2, 0.4, 0.8, 1] } },
  "objects": [
    { "id": "cam", "components": [{ "type": "Camera", "fov": 60 }] },
    { "id": "stub", "active": false },
    { "id": "tool", "components": [{ "script": "Shovel", "fields": {
        "Button_Shovel": "stub", "Shovel_Drop": "stub", "Shovel_FPS": "stub", "portal": "stub", "ShovelTrigger": "stub" } }] },
    { "id": "lantern", "components": [{ "script": "Interactable", "fields": {
        "Item_Drop": "stub", "Item_Pick": "stub", "CrowbarTrigger": "stub" } }] }
  ]
})";

struct Case {
    const char* name;
    const char* input;  // empty: no action
    int frames;
    const char* dt;
    const char* shown;  // empty: no hint on screen
};

class PlayHints : public dusk::test::ShotFixture, public ::testing::WithParamInterface<Case> {};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

/// Columns [first, last] of the bitmap holding the text's ink as strong as
/// the screenshot's test below takes it (over the dark strip).
std::pair<int, int> inkColumns(const dusk::text::Bitmap& b) {
    int first = b.width, last = -1;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            if (b.at(x, y)[3] >= 205) first = std::min(first, x), last = std::max(last, x);
    return {first, last};
}

TEST_P(PlayHints, TheHintShowsAsItsText) {
    const Case& c = GetParam();
    constexpr int kW = 640, kH = 360;
    std::vector<std::string> args = {"play", writeScene(kScene), "--window", "640x360", "--frames",
                                     std::to_string(c.frames), "--dt", c.dt};
    if (*c.input) args.insert(args.end(), {"--input", writeInput(c.input)});
    Image img;
    if (!shootWith(args, kW, kH, img)) {
        if (!skipReason_.empty()) GTEST_SKIP() << skipReason_;
        return;
    }
    const dusk::render::OverlayRect strip = dusk::render::HintOverlay::strip(kW, kH);
    // The text's light ink (the sky has no red to speak of) and the dark strip at its end.
    int first = kW, last = -1, ink = 0;
    for (int y = static_cast<int>(strip.y); y < static_cast<int>(strip.y + strip.h); ++y)
        for (int x = 0; x < kW; ++x) {
            const auto p = img.at(x, y);
            if (p[0] < 200 || p[1] < 190) continue;
            ++ink;
            first = std::min(first, x), last = std::max(last, x);
        }
    const auto edge = img.at(static_cast<int>(strip.x) + 3, static_cast<int>(strip.y + strip.h / 2));
    const auto sky = img.at(kW / 2, kH - 20);
    if (!*c.shown) {
        EXPECT_EQ(ink, 0);
        EXPECT_EQ(edge, sky) << "no strip";
        return;
    }
    EXPECT_LT(edge[0] + edge[1] + edge[2], (sky[0] + sky[1] + sky[2]) / 2) << "the dark strip";
    // The ink spans what this very text spans when laid out alone at the strip's size.
    dusk::text::TextOpenResult text = dusk::text::TextRenderer::open();
    ASSERT_TRUE(text.renderer) << text.error;
    dusk::text::TextStyle style;
    style.size = 30;
    style.scale = dusk::render::uiScale(kW, kH);
    const dusk::text::Bitmap want = text.renderer->layout(c.shown, style, strip.w, strip.h);
    const auto [wantFirst, wantLast] = inkColumns(want);
    ASSERT_GT(ink, 50);
    EXPECT_NEAR(last - first, wantLast - wantFirst, 3);
    EXPECT_NEAR(first, static_cast<int>(std::round(strip.x)) + want.offsetX + wantFirst, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayHints,
    ::testing::Values(Case{"Shovel", "@2 call tool Shovel PickShovel\n", 10, "0.0166667", "YOU CAN DIG THE BACKYARD!"},
                      Case{"LookAtItem", "@2 call lantern Interactable OnInteraction1\n", 10, "0.0166667",
                           "YOU NOW CAN OPEN THE LOCKED DOOR FOR SHOVEL!"},
                      Case{"GoneAfterItsSeconds", "@2 call tool Shovel PickShovel\n", 12, "0.5", ""},
                      Case{"NoneWithoutAHint", "", 10, "0.0166667", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
