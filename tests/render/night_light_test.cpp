// The night house at night: a faint cold moon, fog and no lamp near, so the
// player's torch is what lights the way. Measured on the game's own scene from
// the player's eye, HUD and all.

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "engine/core/engine.h"

#include "tests/render/draw_fixture.h"

namespace {

class NightHouseLight : public dusk::test::DrawFixture {
protected:
    /// Mean luma (0-255) of the pixels in [x0, x1) x [y0, y1), rows from the top.
    double meanLuma(const std::vector<uint8_t>& px, int x0, int x1, int y0, int y1) const {
        double sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const auto c = at(px, x, y);
                sum += 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
            }
        return sum / ((x1 - x0) * (y1 - y0));
    }
};

TEST_F(NightHouseLight, TheTorchLightsWhatIsAheadAndLittleElse) {
    openGameScene("NightHouse", 320, 180);
    if (!skip_.empty()) GTEST_SKIP() << skip_;
    const uint32_t player = engine_->findObject("player");
    const uint32_t torch = engine_->findObject("player/torch");
    ASSERT_NE(player, 0u);
    ASSERT_NE(torch, 0u);
    // By the couch, facing the south wall 3 m away, the lamps behind.
    engine_->setWorldPosition(player, {0, 0.9f, -7});
    engine_->setWorldRotation(player, dusk::Quat::euler({0, 180, 0}));
    auto view = [&] {
        frame();
        const std::vector<uint8_t> px = frame();
        // The centre just below the aiming dot; the far left and right of the
        // view above the HUD's controls.
        struct {
            double centre, edges;
        } v{meanLuma(px, 150, 170, 96, 112), (meanLuma(px, 0, 10, 40, 80) + meanLuma(px, 310, 320, 40, 80)) / 2};
        return v;
    };
    const auto on = view();
    engine_->setActive(torch, false);
    const auto off = view();
    std::printf("centre %.1f edges %.1f; torch off: centre %.1f\n", on.centre, on.edges, off.centre);
    EXPECT_GE(on.centre, 60) << "the wall ahead is not lit";
    EXPECT_LE(on.edges, 16) << "the night is not dark outside the torch's cone";
    EXPECT_GE(on.centre, 4 * on.edges);
    // Without the torch the same wall is night-dark: the torch is the main light.
    EXPECT_LE(off.centre, 16);
}

}  // namespace
