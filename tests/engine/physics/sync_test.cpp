// The physics world kept up to date by change: moves of static colliders,
// of their parents, of colliders within a body and of bodies reach the world
// without describing it afresh; writes that change nothing tell it nothing;
// physics's own write-back is no change; switching an object off still
// rebuilds the world.

#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"

namespace dusk::test {
namespace {

// Rays run along +z from x = 0, 1, 3 and 10.
const char* kObjects = R"(
  { "id": "wall", "position": [0, 0, 4], "components": [ { "type": "BoxCollider" } ] },
  { "id": "rig", "children": [ { "id": "panel", "position": [1, 0, 6], "components": [ { "type": "BoxCollider" } ] } ] },
  { "id": "crate", "position": [3, 0, 0], "components": [ { "type": "Rigidbody", "kinematic": true } ],
    "children": [ { "id": "lid", "position": [0, 0, 5], "components": [ { "type": "BoxCollider" } ] } ] },
  { "id": "wheel", "position": [10, 0, 0], "components": [ { "type": "Rigidbody", "gravity": false },
    { "type": "SphereCollider" }, { "type": "HingeJoint" } ] },
  { "id": "drop", "position": [20, 0, 0], "components": [ { "type": "Rigidbody" }, { "type": "BoxCollider" } ] })";

struct Synced : PhysicsFixture {
    Synced() {
        open(kObjects);
        run(1);
        enter();
    }
    const engine::PhysicsTimes& times() const { return engine->physicsTimes(); }
    /// The nearest hit's object and distance along +z from (x, 0, 0).
    std::string nearest(float x) const {
        RaycastHit hit;
        if (!Physics::raycast({x, 0, 0}, {0, 0, 1}, Physics::kInfinity, &hit)) return "none";
        return hit.collider.gameObject().id() + "@" + formatFixed(hit.distance, 2);
    }
    Transform transform(const std::string& id) const { return GameObject(engine->handleOf(obj(id))).transform(); }
    HingeJoint hinge() const { return GameObject(engine->handleOf(obj("wheel"))).getComponent<HingeJoint>(); }
};

TEST(PhysicsSync, MovesReachTheWorldWithoutDescribingItAfresh) {
    Synced fx;
    EXPECT_EQ(fx.nearest(0), "wall@3.50");
    EXPECT_EQ(fx.nearest(1), "panel@5.50");
    EXPECT_EQ(fx.nearest(3), "lid@4.50");
    const int64_t full = fx.times().fullSyncs;
    struct Case {
        const char* what;
        std::function<void()> move;
        float rayX;
        const char* hit;
    } cases[] = {
        {"a static collider", [&] { fx.transform("wall").setPosition({0, 0, 6}); }, 0, "wall@5.50"},
        {"the parent of one", [&] { fx.transform("rig").setPosition({0, 0, -1}); }, 1, "panel@4.50"},
        {"a collider within its body", [&] { fx.transform("lid").setLocalPosition({0, 0, 7}); }, 3, "lid@6.50"},
        {"a kinematic body", [&] { fx.transform("crate").setPosition({3, 0, -2}); }, 3, "lid@4.50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int64_t told = fx.times().changeSyncs;
        c.move();
        EXPECT_EQ(fx.nearest(c.rayX), c.hit);
        EXPECT_EQ(fx.times().changeSyncs, told + 1);
    }
    EXPECT_EQ(fx.times().fullSyncs, full);
    // Steps write the falling body's pose back: still no whole sync.
    fx.run(30);
    EXPECT_LT(fx.pos("drop").y, -0.5f);
    EXPECT_EQ(fx.times().fullSyncs, full);
}

TEST(PhysicsSync, WritesThatChangeNothingTellTheWorldNothing) {
    Synced fx;
    fx.nearest(0);
    const int64_t told = fx.times().changeSyncs, full = fx.times().fullSyncs;
    fx.transform("wall").setPosition(fx.transform("wall").position());
    fx.transform("crate").setLocalRotation(fx.transform("crate").localRotation());
    fx.hinge().setUseMotor(false);
    fx.nearest(0);
    EXPECT_EQ(fx.times().changeSyncs, told);
    // The wheel sets its motor every frame: only a new one is news.
    const JointMotor m{90, 10, false};
    fx.hinge().setMotor(m);
    fx.nearest(0);
    EXPECT_EQ(fx.times().changeSyncs, told + 1);
    fx.hinge().setMotor(m);
    fx.nearest(0);
    EXPECT_EQ(fx.times().changeSyncs, told + 1);
    EXPECT_EQ(fx.times().fullSyncs, full);
}

TEST(PhysicsSync, SwitchingAnObjectOffDescribesTheWorldAfresh) {
    Synced fx;
    fx.nearest(0);
    const int64_t full = fx.times().fullSyncs;
    GameObject(fx.engine->handleOf(fx.obj("wall"))).setActive(false);
    EXPECT_EQ(fx.nearest(0), "none");
    EXPECT_EQ(fx.times().fullSyncs, full + 1);
    // A move after it is told by change again.
    fx.transform("rig").setPosition({-1, 0, 0});
    EXPECT_EQ(fx.nearest(0), "panel@5.50");
    EXPECT_EQ(fx.times().fullSyncs, full + 1);
}

}  // namespace
}  // namespace dusk::test
