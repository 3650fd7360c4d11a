// Rigid bodies: falling and landing, forces and impulses, the kinematic
// switch, and collision hooks with the velocity they read.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/physics/physics_fixture.h"

namespace dusk::test {
namespace {

const char* kFloor = R"({ "id": "floor", "position": [0, -0.5, 0], "scale": [20, 1, 20],
    "components": [ { "type": "BoxCollider" } ] })";

TEST(PhysicsBodies, DroppedBoxLandsOnceAndRests) {
    PhysicsFixture fx;
    fx.open(std::string(kFloor) + R"(,
      { "id": "box", "position": [0, 1.5, 0], "components": [ { "type": "Rigidbody" }, { "type": "BoxCollider" },
        { "script": "Touch", "fields": { "tag": "box" } } ] })");
    fx.run(240);
    auto logs = fx.logs();
    ASSERT_EQ(logs.size(), 1u) << fx.dump();
    // Dropped straight, the contact that stops it leaves it almost nothing.
    EXPECT_NE(logs[0].find("box begin floor 0.0"), std::string::npos) << logs[0];
    EXPECT_NEAR(fx.pos("box").y, 0.5f, 0.02f);
    EXPECT_NEAR(fx.pos("box").x, 0.0f, 1e-4f);
}
}  // namespace
}  // namespace dusk::test
namespace dusk::test {
namespace {
TEST(PhysicsBodies, ThrownFromKinematicReadsItsSlidingSpeed) {
    PhysicsFixture fx;
    fx.open(std::string(kFloor) + R"(,
      { "id": "box", "position": [0, 0.5, 0], "components": [ { "type": "Rigidbody", "kinematic": true },
        { "type": "BoxCollider" }, { "script": "Touch", "fields": { "tag": "box", "push": [500, 0, 0] } } ] })");
    fx.run(20, [&](int64_t f) {
        if (f == 3) {
            fx.engine->inputCall("box", "Touch", "Dynamic", {});
            fx.engine->inputCall("box", "Touch", "Force", {});
        }
    });
    EXPECT_EQ(fx.logs(), std::vector<std::string>{"3 box begin floor 9.95"}) << fx.dump();
}
}  // namespace
}  // namespace dusk::test
namespace dusk::test {
namespace {

// A body of mass 2 without gravity, pushed along x.
struct Pushed : PhysicsFixture {
    Pushed() {
        open(R"({ "id": "b", "components": [ { "type": "Rigidbody", "mass": 2, "gravity": false },
            { "type": "SphereCollider" }, { "script": "Touch", "fields": { "push": [100, 0, 0] } } ] })");
        enter();
    }
    Rigidbody body() const { return GameObject(engine->handleOf(obj("b"))).getComponent<Rigidbody>(); }
    float vx() const { return body().velocity().x; }
};

TEST(PhysicsBodies, ForceActsOverTheNextStepAndImpulseAtOnce) {
    struct Case {
        const char* what;
        int frame;           // when the pushes are given (frame 6 takes no step)
        const char* action;
        int times;
        float atOnce;        // velocity read right after, in the same frame
        float afterStep;     // after the next frame's step
    };
    const std::vector<Case> cases = {
        {"force: force x 0.02 / mass over the step", 2, "Force", 1, 0, 1},
        {"forces add up", 2, "Force", 2, 0, 2},
        {"a frame without a step passes it on", 6, "Force", 1, 0, 1},
        {"impulse / mass at once", 2, "Impulse", 1, 50, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pushed fx;
        float atOnce = -1;
        fx.run(c.frame + 2, [&](int64_t f) {
            if (f != c.frame) return;
            for (int i = 0; i < c.times; ++i) fx.engine->inputCall("b", "Touch", c.action, {});
            atOnce = fx.vx();
        });
        EXPECT_NEAR(atOnce, c.atOnce, 1e-4f);
        EXPECT_NEAR(fx.vx(), c.afterStep, 1e-4f);
        // And it keeps going: nothing damps it.
        fx.run(30);
        EXPECT_NEAR(fx.vx(), c.afterStep, 1e-4f);
    }
}

TEST(PhysicsBodies, KinematicReadsZeroAndStartsAtRestWhenSwitchedBack) {
    Pushed fx;
    fx.run(3, [&](int64_t f) {
        if (f == 1) fx.engine->inputCall("b", "Touch", "Impulse", {});
        if (f == 2) fx.engine->inputCall("b", "Touch", "Kinematic", {});
    });
    EXPECT_EQ(fx.vx(), 0.0f);
    fx.engine->inputCall("b", "Touch", "Impulse", {});  // nothing on a kinematic body
    EXPECT_EQ(fx.vx(), 0.0f);
    const float x = fx.pos("b").x;
    fx.run(3, [&](int64_t f) {
        if (f == 3) fx.engine->inputCall("b", "Touch", "Dynamic", {});
    });
    EXPECT_EQ(fx.vx(), 0.0f);
    EXPECT_EQ(fx.pos("b").x, x);
}

TEST(PhysicsBodies, PutClearsVelocityAScriptWriteKeepsIt) {
    Pushed fx;
    fx.run(2, [&](int64_t f) {
        if (f == 1) fx.engine->inputCall("b", "Touch", "Impulse", {});
    });
    fx.engine->beginFrame(fx.dt);
    fx.body().transform().setPosition({0, 5, 0});
    EXPECT_NEAR(fx.vx(), 50, 1e-4f);
    fx.engine->finishFrame();
    EXPECT_NEAR(fx.pos("b").y, 5, 1e-5f);
    EXPECT_NEAR(fx.pos("b").x, 1, 1e-4f);  // moved there and on by one step
    fx.engine->beginFrame(fx.dt);
    fx.engine->inputPut("b", {0, 0, 0});
    EXPECT_EQ(fx.vx(), 0.0f);
    fx.engine->finishFrame();
    EXPECT_EQ(fx.pos("b").x, 0.0f);
}

TEST(PhysicsBodies, CompoundBodyTakesItsChildrenAndSizesScale) {
    // A body whose collider sits on a scaled child (a 2 x 0.5 x 2 slab): it lands
    // with the child's bottom on the floor; the child's own Rigidbody-less box
    // falls with it.
    PhysicsFixture fx;
    fx.open(std::string(kFloor) + R"(,
      { "id": "body", "position": [0, 2, 0], "components": [ { "type": "Rigidbody" } ],
        "children": [ { "id": "slab", "position": [0, -0.5, 0], "scale": [2, 0.5, 2],
            "components": [ { "type": "BoxCollider" } ] } ] })");
    fx.run(200);
    EXPECT_NEAR(fx.pos("slab").y, 0.25f, 0.02f);
    EXPECT_NEAR(fx.pos("body").y, 0.75f, 0.02f);
    fx.enter();
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0.9f, 5, 0.9f}, {0, -1, 0}, 10, &hit));
    EXPECT_EQ(hit.gameObject.id(), "body");
    EXPECT_EQ(hit.collider.gameObject().id(), "slab");
}

}  // namespace
}  // namespace dusk::test
