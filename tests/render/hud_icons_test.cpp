// The touch HUD a player can read: every control draws its icon inside its
// own Rect and nowhere else, and the aiming dot brightens over what can be
// taken. Drawn in-process under SDL's offscreen driver, on the game's prefabs.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/game_scripts.h"
#include "engine/scene/loader.h"
#include "engine/script/registry.h"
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

// The HUD's use button says what it does under its icon, and the word greys
// with the button while there is nothing in view to use.
TEST_F(Hud, TheUseButtonsWordShowsUnderItAndGreysWithIt) {
    open(R"({"id": "touchHud", "prefab": "TouchHud"})", 844, 390);
    if (!skip_.empty()) GTEST_SKIP() << skip_;
    const uint32_t button = engine_->findObject("touchHud/interact");
    const uint32_t label = engine_->findObject("touchHud/interactLabel");
    ASSERT_NE(button, 0u);
    ASSERT_NE(label, 0u);
    const std::optional<ScreenRect> b = dusk::engine::layoutRect(engine_->objects(), button, width_, height_);
    const std::optional<ScreenRect> l = dusk::engine::layoutRect(engine_->objects(), label, width_, height_);
    ASSERT_TRUE(b && l);
    EXPECT_LE(l->y + l->h, b->y + 0.5f) << "below the icon";
    EXPECT_GT(l->y, 0.0f);
    // The brightest pixel of the word's box, over the black of no camera.
    auto brightest = [&](const std::vector<uint8_t>& px) {
        int best = 0;
        for (int row = height_ - static_cast<int>(l->y + l->h); row < height_ - static_cast<int>(l->y); ++row)
            for (int x = static_cast<int>(l->x); x < static_cast<int>(l->x + l->w); ++x) {
                const auto c = at(px, x, row);
                best = std::max(best, c[0] + c[1] + c[2]);
            }
        return best;
    };
    const int usable = brightest(frame());
    for (dusk::engine::ComponentRec& c : engine_->objects().objects[button].comps)
        if (c.type == ComponentType::Button) engine_->setButtonInteractable(c, button, false);
    const int greyed = brightest(frame());
    EXPECT_GT(usable, 600) << "the word drawn light";
    EXPECT_LT(greyed, usable * 2 / 3) << "and greyed with the button";
}

// Every button of the game's scenes and the prefabs they take carries a word
// or an icon; those that appear near doors, locks and tools (hidden until a
// volume shows them) and the HUD's use button carry a word.
TEST(HudWords, EveryButtonSaysWhatItDoes) {
    dusk::engine::Registry registry;
    dusk::app::registerGameScripts(registry);
    dusk::engine::SceneLoadOptions options;
    options.contentDir = std::filesystem::path(DUSK_SOURCE_DIR) / "content";
    int checked = 0, hidden = 0;
    for (const auto& entry : std::filesystem::directory_iterator(*options.contentDir / "scenes")) {
        const std::string name = entry.path().stem().string();
        dusk::engine::SceneLoadResult r = dusk::engine::loadScene(name, registry, options);
        ASSERT_TRUE(r.ok()) << name;
        const auto& objects = r.scene->objects;
        auto has = [&](const dusk::engine::ObjectDesc& o, auto&& pred) {
            return std::any_of(o.components.begin(), o.components.end(), pred);
        };
        auto isText = [](const dusk::engine::ComponentDesc& c) { return c.type == ComponentType::Text; };
        auto isIcon = [](const dusk::engine::ComponentDesc& c) {
            const auto* d = c.type == ComponentType::Image ? std::get_if<dusk::engine::ImageDesc>(&c.settings) : nullptr;
            return d && !d->image.empty();
        };
        for (const dusk::engine::ObjectDesc& o : objects) {
            if (!has(o, [](const dusk::engine::ComponentDesc& c) { return c.type == ComponentType::Button; })) continue;
            bool word = has(o, isText);
            for (int32_t child : o.children) word = word || has(objects[static_cast<size_t>(child)], isText);
            // The HUD's own controls may start hidden too (the aim button until a gun is taken).
            const bool hud = o.id.starts_with("touchHud/");
            const bool mustSay = (!o.active && !hud) || o.id == "touchHud/interact";
            EXPECT_TRUE(word || (!mustSay && has(o, isIcon))) << name << ": " << o.id;
            ++checked;
            hidden += !o.active && !hud;
        }
    }
    EXPECT_GT(checked, 60);
    EXPECT_GT(hidden, 40);
}

}  // namespace
