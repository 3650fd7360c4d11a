// The day house's light at dusk: the low sun, its fill and the ambient leave
// no room a flat black. Measured on the game's own scene from the player's
// eye across each lit room, HUD and all.

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
