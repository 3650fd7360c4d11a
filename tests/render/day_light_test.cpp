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

/// The share of pixels whose luma is under 16 of 255.
double nearBlack(const std::vector<uint8_t>& px) {
    size_t dark = 0;
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
        const double luma = 0.2126 * px[i] + 0.7152 * px[i + 1] + 0.0722 * px[i + 2];
        if (luma < 16) ++dark;
    }
    return static_cast<double>(dark) / static_cast<double>(px.size() / 4);
}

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
        engine_->setWorldPosition(player, v.at);
        engine_->setWorldRotation(player, dusk::Quat::euler({0, v.yaw, 0}));
        frame();
        const double share = nearBlack(frame());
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
    auto luma = [](const std::vector<uint8_t>& px, size_t i) {
        return 0.2126 * px[i] + 0.7152 * px[i + 1] + 0.0722 * px[i + 2];
    };
    size_t shaded = 0;
    for (size_t i = 0; i + 3 < with.size(); i += 4)
        if (luma(with, i) < 0.8 * luma(without, i)) ++shaded;
    const double share = static_cast<double>(shaded) / static_cast<double>(with.size() / 4);
    std::printf("pixels in the sun's shadow: %.1f%%\n", 100 * share);
    EXPECT_GE(share, 0.1) << "the sun casts next to no shadow in the hall";
    EXPECT_LE(nearBlack(with), 0.15) << "the shadows are flat black";
}

}  // namespace
