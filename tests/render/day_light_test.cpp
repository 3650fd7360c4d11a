// The day house's light at dusk: the low sun, its fill and the ambient leave
// no room a flat black, and the sun throws long shadows across the rooms.
// Measured on the game's own scene from the player's eye, HUD and all.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/engine.h"

#include "tests/render/draw_fixture.h"

namespace {

class DayHouseLight : public dusk::test::DrawFixture {};

TEST_F(DayHouseLight, NoViewAcrossALitRoomIsMostlyBlack) {
    openGameScene("DayHouse", 320, 180);
    if (!skip_.empty()) GTEST_SKIP() << skip_;
    struct View {
        const char* room;
        dusk::Vec3 at;
        float yaw;
    };
    // Standing near a wall of each room and looking across it, both ways in
    // the hall, where the first key hangs on the wall facing away from the sun.
    const View views[] = {
        {"hall, to the gallery door", {0, 0.9f, -1.5f}, 0},
        {"hall, to the key", {-1.5f, 0.9f, 0}, 90},
        {"hall, back to the corridor", {0, 0.9f, 5}, 180},
        {"kitchen", {-3, 0.9f, 2}, 270},
        {"living room", {3, 0.9f, 2}, 90},
        {"gallery", {0, 0.9f, 7}, 0},
    };
    const uint32_t player = engine_->findObject("player");
    ASSERT_NE(player, 0u);
    for (const View& v : views) {
        SCOPED_TRACE(v.room);
        const double share = dusk::test::nearBlackShare(viewFrom(player, v.at, v.yaw));
        EXPECT_LE(share, 0.15) << v.room;
    }
}

TEST_F(DayHouseLight, TheLowSunCastsShadowsAcrossTheHall) {
    openGameScene("DayHouse", 320, 180);
    if (!skip_.empty()) GTEST_SKIP() << skip_;
    const uint32_t player = engine_->findObject("player");
    ASSERT_NE(player, 0u);
    engine_->setWorldPosition(player, {0, 0.9f, -1.5f});
    engine_->setWorldRotation(player, dusk::Quat::euler({0, 0, 0}));
    auto shot = [&](dusk::ShadowQuality q) {
        engine_->settings().setShadows(q);
        frame();
        return frame();
    };
    const std::vector<uint8_t> without = shot(dusk::ShadowQuality::None);
    const std::vector<uint8_t> with = shot(dusk::ShadowQuality::Soft);
    ASSERT_EQ(with.size(), without.size());
    size_t shaded = 0;
    for (size_t i = 0; i + 3 < with.size(); i += 4)
        if (dusk::test::lumaAt(with, i) < 0.8 * dusk::test::lumaAt(without, i)) ++shaded;
    const double share = static_cast<double>(shaded) / static_cast<double>(with.size() / 4);
    std::printf("pixels in the sun's shadow: %.1f%%\n", 100 * share);
    EXPECT_GE(share, 0.1) << "the sun casts next to no shadow in the hall";
    EXPECT_LE(dusk::test::nearBlackShare(with), 0.15) << "the shadows are flat black";
}

}  // namespace
