// physics::World on its own, fed sync specs by hand as the engine's bridge
// would: bodies, triggers, queries and the character body, with no engine,
// scene or script in between.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/world.h"

namespace dusk::engine::physics {
namespace {

constexpr float kDt = 0.02f;

Key key(uint32_t object, uint16_t slot = 0) { return {object, 1, slot}; }

ColliderSpec box(uint32_t object, Vec3 at, Vec3 half, int32_t body = -1, bool trigger = false, int layer = 0) {
    ColliderSpec c;
    c.key = key(object, 1);
    c.body = body;
    c.shape.kind = ShapeKind::Box;
    c.shape.halfExtents = half;
    c.pose = {at, Quat{}};
    c.trigger = trigger;
    c.layer = layer;
    c.order = static_cast<uint64_t>(object) << 16;
    return c;
}

ColliderSpec sphere(uint32_t object, Vec3 at, float radius, int32_t body = -1) {
    ColliderSpec c = box(object, at, {}, body);
    c.shape.kind = ShapeKind::Sphere;
    c.shape.radius = radius;
    return c;
}

BodySpec body(uint32_t object, Vec3 at, bool kinematic = false, bool gravity = true) {
    BodySpec b;
    b.key = key(object);
    b.kinematic = kinematic;
    b.gravity = gravity;
    b.pose = {at, Quat{}};
    return b;
}

/// A 20 x 20 floor whose top is at y = 0 (object 1).
SyncSpec withFloor() {
    SyncSpec s;
    s.colliders.push_back(box(1, {0, -0.5f, 0}, {10, 0.5f, 10}));
    return s;
}

/// Steps, writing the dynamic poses back the way the engine does.
void run(World& w, int steps) {
    for (int i = 0; i < steps; ++i) {
        w.step(kDt);
        for (const auto& [k, pose] : w.dynamicPoses()) w.acknowledge(k, pose);
        for (const auto& [k, p] : w.characterPositions()) w.acknowledgeCharacter(k, p);
    }
}

Pose poseOf(const World& w, Key k) {
    for (const auto& [bk, pose] : w.dynamicPoses())
        if (bk == k) return pose;
    ADD_FAILURE() << "no dynamic body " << k.object;
    return {};
}

// ---- Bodies ------------------------------------------------------------------------------

TEST(BareWorld, BodiesFallRestOrStayAsTheirSpecSays) {
    World w;
    SyncSpec s = withFloor();
    s.bodies = {body(2, {0, 3, 0}), body(3, {3, 3, 0}, true), body(4, {-3, 3, 0}, false, false)};
    s.colliders.push_back(box(2, {0, 3, 0}, {0.5f, 0.5f, 0.5f}, 0));
    s.colliders.push_back(box(3, {3, 3, 0}, {0.5f, 0.5f, 0.5f}, 1));
    s.colliders.push_back(box(4, {-3, 3, 0}, {0.5f, 0.5f, 0.5f}, 2));
    w.sync(s);
    EXPECT_EQ(w.colliderCount(), 4u);
    run(w, 150);
    // Dynamic: on the floor, its centre half a box up. Kinematic: never
    // reported as moved. Without gravity: where it was.
    EXPECT_NEAR(poseOf(w, key(2)).position.y, 0.5f, 0.02f);
    std::vector<uint32_t> moved;
    for (const auto& [k, pose] : w.dynamicPoses()) moved.push_back(k.object);
    EXPECT_EQ(std::count(moved.begin(), moved.end(), 3u), 0);
    EXPECT_NEAR(poseOf(w, key(4)).position.y, 3.0f, 1e-4f);
    EXPECT_EQ(w.velocity(key(3)), Vec3{});
}

TEST(BareWorld, VelocityForcesAndAPoseWrittenByTheEngine) {
    World w;
    SyncSpec s;
    s.bodies = {body(2, {0, 0, 0}, false, false)};
    s.colliders.push_back(sphere(2, {0, 0, 0}, 0.5f, 0));
    w.sync(s);
    w.setVelocity(key(2), {2, 0, 0});
    run(w, 50);  // one second
    EXPECT_NEAR(poseOf(w, key(2)).position.x, 2.0f, 0.05f);
    EXPECT_NEAR(w.velocity(key(2)).x, 2.0f, 0.01f);

    w.clearVelocity(key(2));
    w.addImpulse(key(2), {0, 0, 3});  // mass 1: 3 units a second at once
    run(w, 1);
    EXPECT_NEAR(w.velocity(key(2)).z, 3.0f, 0.01f);

    // The engine's write-back reads as unchanged; a pose of its own moves the body at once.
    const Pose now = poseOf(w, key(2));
    s.bodies[0].pose = now;
    s.colliders[0].pose = now;
    w.sync(s);
    EXPECT_EQ(poseOf(w, key(2)).position, now.position);
    s.bodies[0].pose.position = {10, 0, 0};
    s.colliders[0].pose.position = {10, 0, 0};
    w.sync(s);
    run(w, 1);
    EXPECT_NEAR(poseOf(w, key(2)).position.x, 10.0f, 0.1f);

    // Gone from the sync list: gone from the world.
    w.sync(SyncSpec{});
    EXPECT_FALSE(w.hasBody(key(2)));
    EXPECT_EQ(w.colliderCount(), 0u);
}

// ---- Pairs -------------------------------------------------------------------------------

std::vector<PairEvent::Phase> phasesOf(const std::vector<PairEvent>& all, Key a, Key b) {
    std::vector<PairEvent::Phase> out;
    for (const PairEvent& e : all)
        if ((e.first == a && e.second == b) || (e.first == b && e.second == a)) out.push_back(e.phase);
    return out;
}

TEST(BareWorld, ABodyFallingThroughATriggerEntersStaysAndLeaves) {
    World w;
    SyncSpec s;
    s.bodies = {body(2, {0, 2, 0})};
    s.colliders.push_back(sphere(2, {0, 2, 0}, 0.25f, 0));
    s.colliders.push_back(box(3, {0, 0, 0}, {1, 0.5f, 1}, -1, true));  // the volume
    s.colliders.push_back(box(4, {5, 0, 0}, {1, 0.5f, 1}, -1, true));  // a static one far off
    w.sync(s);
    std::vector<PairEvent> all;
    for (int i = 0; i < 100; ++i) {
        run(w, 1);
        for (const PairEvent& e : w.takeEvents()) all.push_back(e);
    }
    auto phases = phasesOf(all, key(3, 1), key(2, 1));
    ASSERT_GE(phases.size(), 3u);
    EXPECT_EQ(phases.front(), PairEvent::Enter);
    EXPECT_EQ(phases.back(), PairEvent::Exit);
    for (size_t i = 1; i + 1 < phases.size(); ++i) EXPECT_EQ(phases[i], PairEvent::Stay);
    // The trigger comes first in its pairs; two statics never pair.
    for (const PairEvent& e : all)
        if (e.first == key(3, 1) || e.second == key(3, 1)) {
            EXPECT_EQ(e.first, key(3, 1));
        }
    for (const PairEvent& e : all) EXPECT_NE(e.first.object, 4u);
}

TEST(BareWorld, ACollisionBeginsAndEndsUnlessThePairIsIgnored) {
    for (bool ignored : {false, true}) {
        SCOPED_TRACE(ignored ? "ignored" : "colliding");
        World w;
        SyncSpec s = withFloor();
        s.bodies = {body(2, {0, 1, 0})};
        s.colliders.push_back(box(2, {0, 1, 0}, {0.5f, 0.5f, 0.5f}, 0));
        w.sync(s);
        if (ignored) w.ignore(key(1, 1), key(2, 1), true);
        std::vector<PairEvent> all;
        for (int i = 0; i < 60; ++i) {
            run(w, 1);
            for (const PairEvent& e : w.takeEvents()) all.push_back(e);
        }
        auto phases = phasesOf(all, key(1, 1), key(2, 1));
        if (ignored) {
            EXPECT_TRUE(phases.empty());
            EXPECT_LT(poseOf(w, key(2)).position.y, -1.0f);  // fell through the floor
            continue;
        }
        ASSERT_FALSE(phases.empty());
        EXPECT_EQ(phases.front(), PairEvent::Begin);
        // Lifted away by the engine: the contact ends.
        s.bodies[0].pose.position = s.colliders[1].pose.position = {0, 5, 0};
        w.sync(s);
        run(w, 1);
        EXPECT_EQ(phasesOf(w.takeEvents(), key(1, 1), key(2, 1)), std::vector<PairEvent::Phase>{PairEvent::End});
    }
}

// ---- Queries -----------------------------------------------------------------------------

TEST(BareWorld, RaysAndSpheresFilterByLayerTriggerAndDistance) {
    World w;
    SyncSpec s;
    // Along +x from the origin: a trigger at 2, a layer-3 box at 4, a default box at 6.
    s.colliders.push_back(box(2, {2, 0, 0}, {0.5f, 0.5f, 0.5f}, -1, true));
    s.colliders.push_back(box(3, {4, 0, 0}, {0.5f, 0.5f, 0.5f}, -1, false, 3));
    s.colliders.push_back(box(4, {6, 0, 0}, {0.5f, 0.5f, 0.5f}));
    w.sync(s);
    struct Case {
        const char* what;
        QueryFilter filter;
        float maxDistance;
        std::vector<uint32_t> hits;
    } cases[] = {
        {"everything", {~0, true}, 100, {2, 3, 4}},
        {"no triggers", {~0, false}, 100, {3, 4}},
        {"layer 3 masked off", {~(1 << 3), false}, 100, {4}},
        {"short", {~0, true}, 3, {2}},
        {"nothing reached", {~0, true}, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint32_t> got;
        for (const Hit& h : w.raycast({0, 0, 0}, {1, 0, 0}, c.maxDistance, c.filter, false)) got.push_back(h.collider.object);
        EXPECT_EQ(got, c.hits);
        auto nearest = w.raycast({0, 0, 0}, {1, 0, 0}, c.maxDistance, c.filter, true);
        ASSERT_EQ(nearest.size(), c.hits.empty() ? 0u : 1u);
        if (!nearest.empty()) {
            EXPECT_EQ(nearest[0].collider.object, c.hits[0]);
        }
    }
    auto first = w.raycast({0, 0, 0}, {1, 0, 0}, 100, {}, true);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_NEAR(first[0].distance, 1.5f, 1e-4f);
    EXPECT_NEAR(first[0].point.x, 1.5f, 1e-4f);
    EXPECT_NEAR(first[0].normal.x, -1.0f, 1e-4f);
    // A ray starting inside a collider does not hit it.
    auto inside = w.raycast({4, 0, 0}, {1, 0, 0}, 100, {}, false);
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside[0].collider.object, 4u);

    // A sphere that touches counts; one that falls short does not.
    auto near4 = w.overlapSphere({4, 1.0f, 0}, 0.5f, {});
    EXPECT_EQ(near4, std::vector<Key>{key(3, 1)});
    EXPECT_TRUE(w.overlapSphere({4, 1.6f, 0}, 0.5f, {}).empty());
    EXPECT_EQ(w.overlapSphere({3, 0, 0}, 0.6f, {~0, false}), std::vector<Key>{key(3, 1)});
}

// ---- The character body ------------------------------------------------------------------

CharacterSpec character(uint32_t object, Vec3 at, Vec3 walk = {}) {
    CharacterSpec c;
    c.key = key(object, 2);
    c.position = at;
    c.walk = walk;
    c.order = static_cast<uint64_t>(object) << 16;
    return c;
}

Vec3 charAt(const World& w, Key k) {
    for (const auto& [ck, p] : w.characterPositions())
        if (ck == k) return p;
    ADD_FAILURE() << "no character " << k.object;
    return {};
}

TEST(BareWorld, CharacterStandsWalksJumpsAndStopsAtWalls) {
    World w;
    SyncSpec s = withFloor();
    s.characters.push_back(character(5, {0, 1.5f, 0}));
    w.sync(s);
    run(w, 60);
    const Key c = key(5, 2);
    EXPECT_TRUE(w.grounded(c));
    EXPECT_NEAR(charAt(w, c).y, 0.9f, 0.05f);  // half of 1.8 above the floor

    // One second's walk at 2 units a second along x.
    s.characters[0].position = charAt(w, c);
    s.characters[0].walk = {2, 0, 0};
    w.sync(s);
    const float x0 = charAt(w, c).x;
    run(w, 50);
    EXPECT_NEAR(charAt(w, c).x - x0, 2.0f, 0.05f);
    EXPECT_NEAR(w.characterVelocity(c).x, 2.0f, 0.05f);

    // A jump leaves the ground and comes back to it.
    s.characters[0].position = charAt(w, c);
    s.characters[0].walk = {};
    w.sync(s);
    w.requestJump(c, 5);
    run(w, 5);
    EXPECT_GT(charAt(w, c).y, 1.3f);
    EXPECT_FALSE(w.grounded(c));
    run(w, 80);
    EXPECT_TRUE(w.grounded(c));

    // A wall at x = 5 stops it with its capsule against the wall.
    s.characters[0].position = charAt(w, c);
    s.characters[0].walk = {4, 0, 0};
    s.colliders.push_back(box(6, {5.5f, 1, 0}, {0.5f, 1, 5}));
    w.sync(s);
    run(w, 100);
    EXPECT_NEAR(charAt(w, c).x, 5.0f - 0.4f, 0.05f);
}

TEST(BareWorld, CharacterStepsUpALowLedgeButNotAHighOne) {
    for (float ledge : {0.2f, 0.6f}) {
        SCOPED_TRACE(ledge);
        World w;
        SyncSpec s = withFloor();
        s.colliders.push_back(box(6, {3, ledge / 2, 0}, {1, ledge / 2, 3}));
        s.characters.push_back(character(5, {0, 0.9f, 0}, {2, 0, 0}));
        w.sync(s);
        run(w, 100);
        const Vec3 at = charAt(w, key(5, 2));
        if (ledge < 0.3f) {
            EXPECT_NEAR(at.y, 0.9f + ledge, 0.05f);
            EXPECT_GT(at.x, 2.5f);
        } else {
            EXPECT_NEAR(at.y, 0.9f, 0.05f);
            EXPECT_NEAR(at.x, 2.0f - 0.4f, 0.05f);
        }
    }
}

}  // namespace
}  // namespace dusk::engine::physics
