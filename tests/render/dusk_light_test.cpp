// The first story level at dusk: the low warm sun, a cool fill light and the
// raised ambient leave no view across its house a flat black. Measured on the
// game's own scene from the player's eye, HUD and all.

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "engine/core/engine.h"

#include "tests/render/draw_fixture.h"

namespace {

class Story1Light : public dusk::test::DrawFixture {};

TEST_F(Story1Light, NoViewAcrossTheHouseIsMostlyBlack) {
    openGameScene("Story1", 320, 180);
    if (!skip_.empty()) GTEST_SKIP() << skip_;
    const uint32_t player = engine_->findObject("player");
    const uint32_t intro = engine_->findObject("storyIntro");
    ASSERT_NE(player, 0u);
    ASSERT_NE(intro, 0u);
    engine_->setActive(intro, false);  // the opening words cover the view
    struct View {
        const char* where;
        dusk::Vec3 at;
        float yaw;
    };
    // Walls facing every way, the ones turned from the sun included.
    const View views[] = {
        {"by the bed, to the door", {-2.5f, 0.95f, 1}, 0},
        {"the middle, to the back wall", {0, 0.95f, 7}, 180},
        {"the middle, to the east", {0, 0.95f, 5}, 90},
        {"the middle, to the west", {0, 0.95f, 5}, 270},
    };
    for (const View& v : views) {
        SCOPED_TRACE(v.where);
        const double share = dusk::test::nearBlackShare(viewFrom(player, v.at, v.yaw));
        std::printf("%s: %.1f%% near-black\n", v.where, 100 * share);
        EXPECT_LE(share, 0.15) << v.where;
    }
}

}  // namespace
