// The touch HUD a player can read: every control draws its icon inside its
// own Rect and nowhere else, and the aiming dot brightens over what can be
// taken. Drawn in-process under SDL's offscreen driver, on the game's prefabs.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/game_scripts.h"
#include "engine/ui/ui_layout.h"
#include "engine/objects/object_tables.h"
#include "tests/render/draw_fixture.h"

namespace {

using dusk::engine::ComponentType;
using dusk::engine::ScreenRect;

class Hud : public dusk::test::DrawFixture {
protected:
    void open(const std::string& objects, int w, int h) {
        dusk::app::registerGameScripts(registry_);
        openSceneWithGameContent("Hud", R"({"format": 1, "name": "Hud",
  "layers": {"2": "NoQuery", "3": "Player", "8": "holdLayer", "9": "CanPickUp", "10": "couch", "17": "Dropped"},
  "materials": {"white": {"color": [1, 1, 1, 1]}}, "objects": [)" + objects + "]}",
                                 w, h);
    }
};

struct Size {
    int w, h;
};

class HudIcons : public Hud, public ::testing::WithParamInterface<Size> {};

TEST_P(HudIcons, EachIconDrawsInsideItsRect) {
    open(R"({"id": "touchHud", "prefab": "TouchHud"})", GetParam().w, GetParam().h);
    if (!skip_.empty()) GTEST_SKIP() << skip_;
    // No camera: the screen is black but for the HUD.
    const std::vector<uint8_t> px = frame();
    struct Icon {
        std::string id;
        ScreenRect rect;
        int lit = 0;
    };
    std::vector<Icon> icons;
    std::vector<ScreenRect> texts;  // the key count's digits are bright too
    for (uint32_t o : engine_->sceneOrder()) {
        const dusk::engine::ObjectRec* rec = engine_->object(o);
        if (!rec || !rec->activeInHierarchy) continue;
        for (const dusk::engine::ComponentRec& c : rec->comps) {
            if (c.type == ComponentType::Text)
                if (std::optional<ScreenRect> r = dusk::engine::layoutRect(engine_->objects(), o, width_, height_))
                    texts.push_back(*r);
            if (c.type != ComponentType::Image || !c.desc) continue;
            if (std::get<dusk::engine::ImageDesc>(c.desc->settings).image.empty()) continue;
            if (std::optional<ScreenRect> r = dusk::engine::layoutRect(engine_->objects(), o, width_, height_))
                icons.push_back({rec->id, *r});
        }
    }
    ASSERT_GE(icons.size(), 9u) << "stick, jump, run, shoot, aim, take, use, pause, settings";
    int stray = 0;
    for (int row = 0; row < height_; ++row)
        for (int x = 0; x < width_; ++x) {
            const auto c = at(px, x, row);
            if (c[0] + c[1] + c[2] < 120) continue;
            const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(height_ - 1 - row) + 0.5f;
            bool inside = false;
            for (Icon& i : icons)
                if (ScreenRect{i.rect.x - 1, i.rect.y - 1, i.rect.w + 2, i.rect.h + 2}.contains(fx, fy)) {
                    ++i.lit;
                    inside = true;
                }
            for (const ScreenRect& t : texts) inside = inside || t.contains(fx, fy);
            stray += !inside;
        }
    EXPECT_EQ(stray, 0) << "icon pixels outside every icon's Rect";
    for (const Icon& i : icons) EXPECT_GT(i.lit, 20) << i.id;
    // A thumb's worth on a phone: every button at least 48 px a side.
    if (width_ == 844) {
        for (const Icon& i : icons) EXPECT_GE(std::min(i.rect.w, i.rect.h), 48.0f) << i.id;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, HudIcons, ::testing::Values(Size{1280, 720}, Size{844, 390}, Size{390, 844}),
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

TEST_F(Hud, TheAimingDotBrightensOverWhatCanBeTaken) {
    // The player looks along +z; a box that can be taken stands 2 m ahead.
    open(R"({"id": "player", "prefab": "PlayerRig", "position": [0, 0, 0]},
    {"id": "floor", "position": [0, -1, 0], "scale": [20, 0.2, 20],
     "components": [{"type": "Mesh", "shape": "box", "material": "white"}, {"type": "BoxCollider"}]},
    {"id": "crate", "tag": "CanPickUp", "position": [0, 0.7, 2], "scale": [0.5, 0.5, 0.5],
     "components": [{"type": "Mesh", "shape": "box", "material": "white"}, {"type": "BoxCollider"},
                    {"type": "Rigidbody", "kinematic": true}]})",
         160, 90);
    if (!skip_.empty()) GTEST_SKIP() << skip_;
    const uint32_t dot = engine_->findBelow(engine_->findObject("player"), "cam/aimDot"), crate = engine_->findObject("crate");
    ASSERT_NE(dot, 0u);
    auto dotAlpha = [&] {
        for (const dusk::engine::ComponentRec& c : engine_->object(dot)->comps)
            if (const auto* s = std::get_if<dusk::engine::ImageState>(&c.state)) return s->color.a;
        return -1.0f;
    };
    frame();
    const std::vector<uint8_t> over = frame();
    const float overAlpha = dotAlpha();
    engine_->setWorldPosition(crate, {3, 0.7f, 2});
    frame();
    const std::vector<uint8_t> away = frame();
    EXPECT_GT(overAlpha, dotAlpha() + 0.3f);
    // And it shows: the dot's centre is brighter over the crate than over the
    // empty floor beyond it.
    const auto a = at(over, 80, 45), b = at(away, 80, 45);
    EXPECT_GT(a[0] + a[1] + a[2], b[0] + b[1] + b[2]);
}

}  // namespace
