// Rect layout from the 1280x720 reference to other screens.

#include <gtest/gtest.h>

#include "engine/ui/ui_layout.h"
#include "tests/engine/core/engine_fixture.h"

namespace dusk::test {
namespace {

// Lays out a small tree of Rect objects and compares each result with a rectangle worked out by
// hand. The single test opens one scene and then sends every row of a table through layoutRect
// over the same objects, passing the screen size with each call.
struct Want {
    int w, h;
    const char* id;
    engine::ScreenRect rect;
};

TEST(UiLayout, RectsScaleAnchorAndNest) {
    EngineFixture fx;
    fx.scenes.add("Ui", R"({ "format": 1, "name": "Ui", "objects": [
      { "id": "panel", "components": [ { "type": "Rect", "anchor": [0, 0], "pivot": [0, 0], "pos": [100, 50], "size": [400, 200] } ],
        "children": [
          { "id": "button", "components": [ { "type": "Rect", "anchor": [1, 1], "pivot": [1, 1], "size": [100, 40] } ] },
          { "id": "moved", "position": [10, 20, 5], "scale": [2, 0.5, 1],
            "components": [ { "type": "Rect", "size": [100, 40] } ] },
          { "id": "fill", "components": [ { "type": "Rect", "fill": true, "size": [-20, -20] } ] } ] } ] })");
    fx.open("Ui");
    // The button's pivot, its own far corner, sits on the panel's far corner (500, 250), so it
    // starts at (400, 210). The fill's negative size takes 20 off the panel's 400x200, centred,
    // which gives (110, 60, 380, 180).
    const Want cases[] = {
        {1280, 720, "panel", {100, 50, 400, 200}},
        {1280, 720, "button", {400, 210, 100, 40}},
        // Centred on the panel's centre (300, 150) moved by (10, 20), scaled about its pivot.
        {1280, 720, "moved", {210, 160, 200, 20}},
        {1280, 720, "fill", {110, 60, 380, 180}},
        // A narrower screen scales everything by min(640/1280, 720/720) = 0.5.
        {640, 720, "panel", {50, 25, 200, 100}},
        {640, 720, "button", {200, 105, 50, 20}},
    };
    for (const Want& c : cases) {
        auto r = engine::layoutRect(fx.engine->objects(), fx.engine->findObject(c.id), c.w, c.h);
        // Stops the test here, because the checks below dereference r.
        ASSERT_TRUE(r) << c.id;
        EXPECT_FLOAT_EQ(r->x, c.rect.x) << c.id << " at " << c.w;
        EXPECT_FLOAT_EQ(r->y, c.rect.y) << c.id << " at " << c.w;
        EXPECT_FLOAT_EQ(r->w, c.rect.w) << c.id << " at " << c.w;
        EXPECT_FLOAT_EQ(r->h, c.rect.h) << c.id << " at " << c.w;
    }
}

}  // namespace
}  // namespace dusk::test
