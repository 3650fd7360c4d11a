// The character body: falls and stands, walks by exactly its velocity x 0.02
// a step, is stopped by walls, steps up small ledges, jumps only from ground.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/physics/physics_fixture.h"

namespace dusk::test {
namespace {

// The player on a floor; a ledge of `ledge` height ahead (+z) at z 2..4, a wall at x 3.
struct Walker : PhysicsFixture {
    explicit Walker(float ledge = 0.2f, float startY = 0.9f) {
        open(R"(
          { "id": "floor", "position": [0, -0.5, 0], "scale": [40, 1, 40], "components": [ { "type": "BoxCollider" } ] },
          { "id": "ledge", "position": [0, )" + std::to_string(ledge / 2) + R"(, 3], "scale": [2, )" +
             std::to_string(ledge) + R"(, 2], "components": [ { "type": "BoxCollider" } ] },
          { "id": "wall", "position": [3, 1, 0], "scale": [1, 2, 10], "components": [ { "type": "BoxCollider" } ] },
          { "id": "player", "position": [0, )" + std::to_string(startY) + R"(, 0], "rotation": [0, 0, 90],
            "components": [ { "type": "CharacterBody" }, { "script": "Touch", "fields": { "tag": "P" } } ] })");
        player = obj("player");
    }
    void walk(Vec3 v) { engine->setCharacterWalk(player, v); }
    Vec3 at() const { return pos("player"); }
    uint32_t player;
};

TEST(PhysicsCharacter, FallsStandsAndWalksByExactlyItsVelocity) {
    Walker w(0.2f, 3.0f);
    w.run(80);
    EXPECT_TRUE(w.engine->characterGrounded(w.player));
    // Upright whatever its object's rotation: the capsule's bottom on the floor.
    EXPECT_NEAR(w.at().y, 0.9f, 0.01f);
    const float y = w.at().y;
    w.walk({-1.5f, 0, 0});
    w.run(2);  // frames 80 and 81: one step each
    EXPECT_NEAR(w.at().x, -0.06f, 1e-5f);
    EXPECT_NEAR(w.at().y, y, 1e-4f);
}

TEST(PhysicsCharacter, WallsStopItAndLedgesUpToStepHeightAreClimbed) {
    Walker w(0.2f);
    w.run(10);
    w.walk({2, 0, 0});
    w.run(120);
    // Stopped at the wall's face (x 2.5) by its radius.
    EXPECT_NEAR(w.at().x, 2.1f, 0.01f);
    const auto logs = w.logs();
    EXPECT_NE(logs.end(), std::find(logs.begin(), logs.end(), std::string("73 P begin wall 0.75"))) << w.dump();
    w.engine->inputPut("player", {0, 0.9f, 0});
    w.walk({0, 0, 2});
    w.run(90);
    EXPECT_NEAR(w.at().y, 1.1f, 0.02f) << "on top of the 0.2 ledge";

    Walker high(0.5f);
    high.run(10);
    high.walk({0, 0, 2});
    high.run(60);
    EXPECT_NEAR(high.at().y, 0.9f, 0.02f);
    EXPECT_NEAR(high.at().z, 1.6f, 0.02f) << "stopped by the 0.5 ledge";
}

TEST(PhysicsCharacter, JumpIsTakenByTheNextStepOnlyFromGround) {
    Walker w(0.2f, 2.0f);
    w.run(2);
    ASSERT_FALSE(w.engine->characterGrounded(w.player));
    w.engine->requestCharacterJump(w.player, 5);  // in the air: dropped by the next step
    w.run(60);
    ASSERT_NEAR(w.at().y, 0.9f, 0.01f);
    // Asked in frame 66, which takes no step: frame 67's step takes it.
    w.run(4);
    EXPECT_EQ(w.engine->frame(), 66);
    w.engine->beginFrame(w.dt);
    w.engine->requestCharacterJump(w.player, 5);
    w.engine->finishFrame();
    const float y = w.at().y;
    EXPECT_NEAR(y, 0.9f, 0.01f);
    w.run(1);
    EXPECT_NEAR(w.at().y, y + (5 - 9.81f * 0.02f) * 0.02f, 1e-4f);
    w.run(40);
    EXPECT_GT(w.at().y, 1.5f);  // up to about 2.17
    w.run(60);
    EXPECT_NEAR(w.at().y, 0.9f, 0.01f);
    EXPECT_TRUE(w.engine->characterGrounded(w.player));
}

}  // namespace
}  // namespace dusk::test
