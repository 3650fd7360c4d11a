// Poses drawn between physics steps: a body the last step moved is drawn the
// stepped-into fraction of the way from its pose before that step to the one
// after, whatever hangs below it goes with it, and anything moved since the
// step is drawn where it is.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/physics/physics_fixture.h"

namespace dusk::test {
namespace {

const char* kScene = R"({ "id": "floor", "position": [0, -0.5, 0], "scale": [20, 1, 20],
    "components": [ { "type": "BoxCollider" } ] },
  { "id": "box", "position": [0, 5, 0], "components": [ { "type": "Rigidbody" }, { "type": "BoxCollider" } ],
    "children": [ { "id": "mark", "position": [0, 0, 1] } ] },
  { "id": "tipping", "position": [4, 0.9, 0], "rotation": [0, 0, 35],
    "components": [ { "type": "Rigidbody" }, { "type": "BoxCollider" } ] })";

float angleBetween(Quat a, Quat b) {
    const float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.0f * std::acos(std::min(d, 1.0f));
}

struct Drawn : PhysicsFixture {
    Drawn() {
        // 0.025 s frames: one step a frame for three frames, leaving a
        // quarter, a half and three quarters of the next step unstepped.
        dt = 0.025;
        open(kScene);
        engine->keepStepPoses(true);
    }
    void drawn(const char* id, Vec3& p, Quat& r) const { engine->drawnPose(obj(id), engine->stepFraction(), p, r); }
};

TEST(DrawnPose, FallingBodyAndItsChildAreDrawnBetweenTheirSteps) {
    Drawn fx;
    const float fractions[] = {0.25f, 0.5f, 0.75f};
    for (float want : fractions) {
        const Vec3 before = fx.pos("box");
        fx.run(1);
        const Vec3 after = fx.pos("box");
        ASSERT_LT(after.y, before.y);  // falling
        EXPECT_NEAR(fx.engine->stepFraction(), want, 1e-6f);
        Vec3 p, child;
        Quat r, childRot;
        fx.drawn("box", p, r);
        EXPECT_NEAR(p.y, before.y + (after.y - before.y) * want, 1e-5f);
        EXPECT_GT(p.y, after.y);
        fx.drawn("mark", child, childRot);
        EXPECT_NEAR(child.y, p.y, 1e-5f);
        EXPECT_NEAR(child.z, p.z + 1.0f, 1e-5f);
        // The stepped poses are what scripts see.
        EXPECT_EQ(fx.engine->worldPosition(fx.obj("box")).y, after.y);
    }
}

TEST(DrawnPose, TurningBodyIsDrawnPartWayThroughItsTurn) {
    Drawn fx;
    fx.run(8);  // tipping over by now
    const Quat before = fx.engine->worldRotation(fx.obj("tipping"));
    fx.run(1);
    const Quat after = fx.engine->worldRotation(fx.obj("tipping"));
    const float turn = angleBetween(before, after);
    ASSERT_GT(turn, 1e-3f);
    Vec3 p;
    Quat r;
    fx.drawn("tipping", p, r);
    const float a = fx.engine->stepFraction();
    EXPECT_NEAR(angleBetween(before, r), turn * a, turn * 0.05f);
    EXPECT_NEAR(angleBetween(r, after), turn * (1 - a), turn * 0.05f);
}

TEST(DrawnPose, BodyMovedAfterItsStepIsDrawnWhereItIs) {
    Drawn fx;
    fx.run(2);
    // As a script's update would, after the frame's steps.
    fx.engine->setWorldPosition(fx.obj("box"), {3, 7, 0});
    Vec3 p, child;
    Quat r, childRot;
    fx.drawn("box", p, r);
    EXPECT_EQ(p, (Vec3{3, 7, 0}));
    fx.drawn("mark", child, childRot);
    EXPECT_NEAR(child.z, 1.0f, 1e-5f);
    EXPECT_NEAR(child.y, 7.0f, 1e-5f);
    // Unmoved by any step, the floor is drawn where it stands.
    fx.drawn("floor", p, r);
    EXPECT_EQ(p, (Vec3{0, -0.5f, 0}));
}

}  // namespace
}  // namespace dusk::test
