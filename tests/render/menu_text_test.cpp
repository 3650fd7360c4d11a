// The main menu's texts land inside their Rects: every text-bright pixel of
// the first frame lies in the Rect of a Text that is showing, and every
// showing Text puts pixels in its own. At a phone's landscape and portrait
// sizes as well as the reference one.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/objects/object_tables.h"
#include "engine/render/ads_overlay.h"
#include "engine/ui/ui_layout.h"
#include "tests/render/draw_fixture.h"

namespace {

using dusk::engine::ComponentType;
using dusk::engine::ScreenRect;

struct Size {
    int w, h;
};

class MenuText : public dusk::test::DrawFixture, public ::testing::WithParamInterface<Size> {
protected:
    void SetUp() override { openGameScene("MainMenu", GetParam().w, GetParam().h); }
};

TEST_P(MenuText, TextsDrawInsideTheirRects) {
    if (!skip_.empty()) GTEST_SKIP() << skip_;
    // The house behind the menu has bright windows and a sunset: with no
    // camera drawing it the only bright pixels are the texts'.
    for (const char* camera : {"menuCamera", "menuPostCamera"}) {
        const uint32_t o = engine_->findObject(camera);
        ASSERT_NE(o, 0u) << camera;
        engine_->setActive(o, false);
    }
    const std::vector<uint8_t> px = frame();
    struct Shown {
        std::string id;
        ScreenRect rect;
        int pixels = 0;
    };
    std::vector<Shown> texts;
    for (uint32_t o : engine_->sceneOrder()) {
        const dusk::engine::ObjectRec* rec = engine_->object(o);
        if (!rec || !rec->alive || !rec->activeInHierarchy) continue;
        for (const dusk::engine::ComponentRec& c : rec->comps) {
            const auto* st = std::get_if<dusk::engine::TextState>(&c.state);
            if (c.type != ComponentType::Text || !c.enabled || !st || st->text.empty()) continue;
            if (std::optional<ScreenRect> r = dusk::engine::layoutRect(engine_->objects(), o, width_, height_))
                texts.push_back({rec->id, *r});
        }
    }
    ASSERT_GE(texts.size(), 5u) << "the title, the four buttons' labels and more";
    // The menu loads the advert banner at start; the banner strip is the
    // advert's, not a menu text.
    const std::optional<dusk::render::AdRect> banner =
        dusk::render::AdsOverlay::instance().layout(engine_->ads(), width_, height_).banner;
    ASSERT_TRUE(banner.has_value());
    int stray = 0;
    for (int row = 0; row < height_; ++row)
        for (int x = 0; x < width_; ++x) {
            const auto c = at(px, x, row);
            if (c[0] < 150 && c[1] < 150 && c[2] < 150) continue;  // panels and button faces are dark
            if (banner->contains(static_cast<float>(x) + 0.5f, static_cast<float>(row) + 0.5f)) continue;
            // Layout counts from the bottom; a pixel's centre, a pixel of slack for the glyphs' edges.
            const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(height_ - 1 - row) + 0.5f;
            bool inside = false;
            for (Shown& t : texts)
                if (ScreenRect{t.rect.x - 1, t.rect.y - 1, t.rect.w + 2, t.rect.h + 2}.contains(fx, fy)) {
                    ++t.pixels;
                    inside = true;
                }
            stray += !inside;
        }
    EXPECT_EQ(stray, 0) << "text pixels outside every Text's Rect";
    for (const Shown& t : texts) EXPECT_GT(t.pixels, 10) << t.id;
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuText, ::testing::Values(Size{1280, 720}, Size{800, 360}, Size{360, 800}),
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
