// Ray and sphere queries: nearest and all hits, masks, triggers, the origin
// rule, the exact far end, inactive colliders, bodies and character bodies.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/physics/physics_fixture.h"

namespace dusk::test {
namespace {

// Along +z from the origin: a volume at 2 (layer 2), boxes at 4 (two, side by
// side in scene order: a and b share the same face), a body's child at 6, a
// player capsule at 8 (layer 3), and a box holding the origin. a and b are
// the same box twice: their hits tie.
std::string scene(bool hitTriggers = true) {
    return std::string(R"({ "format": 1, "name": "Q", "layers": { "3": "Player" },
      "settings": { "queriesHitTriggers": )") + (hitTriggers ? "true" : "false") + R"( },
      "objects": [
      { "id": "holder", "components": [ { "type": "BoxCollider", "size": [1, 1, 1] } ] },
      { "id": "vol", "position": [0, 0, 2], "layer": 2, "components": [ { "type": "BoxCollider", "size": [1, 1, 0.5], "trigger": true } ] },
      { "id": "vol0", "position": [0, 0, 3], "components": [ { "type": "SphereCollider", "radius": 0.25, "trigger": true } ] },
      { "id": "a", "position": [0, 0, 4], "components": [ { "type": "BoxCollider", "size": [1, 0.5, 1] } ] },
      { "id": "b", "position": [0, 0, 4], "components": [ { "type": "BoxCollider", "size": [1, 0.5, 1] } ] },
      { "id": "crate", "position": [0, 0, 6], "components": [ { "type": "Rigidbody", "gravity": false } ],
        "children": [ { "id": "lid", "components": [ { "type": "SphereCollider", "radius": 0.5 } ] } ] },
      { "id": "player", "position": [0, 0, 8], "layer": "Player", "components": [ { "type": "CharacterBody" } ] },
      { "id": "hidden", "position": [0, 0, 7], "active": false, "components": [ { "type": "BoxCollider" } ] },
      { "id": "off", "position": [0, 0, 7.2], "components": [ { "type": "BoxCollider", "enabled": false } ] }
    ] })";
}

struct Query : PhysicsFixture {
    explicit Query(bool hitTriggers = true) {
        scenes.add("Q", scene(hitTriggers));
        std::string errors;
        auto desc = scenes.load("Q", errors);
        EXPECT_TRUE(desc) << errors;
        engine = std::make_unique<engine::Engine>(registry, scenes, *store, trace, engine::EngineOptions{});
        engine->open(desc);
        enter();
    }
    std::vector<std::string> all(Vec3 from, float length, LayerMask mask = LayerMask{Physics::kDefaultMask},
                                 QueryTriggers t = QueryTriggers::UseGlobal) {
        std::vector<std::string> out;
        for (const RaycastHit& h : Physics::raycastAll(from, {0, 0, 1}, length, mask, t))
            out.push_back(h.collider.gameObject().id() + ">" + h.gameObject.id() + "@" + formatFixed(h.distance, 2));
        return out;
    }
};

TEST(PhysicsQueries, RaysFindEveryHitByDistanceThenSceneOrder) {
    Query q;
    // The origin lies inside `holder`: never hit. `vol` is on layer 2, left out by default.
    EXPECT_EQ(q.all({0, 0, 0}, 100),
              (std::vector<std::string>{"vol0>vol0@2.75", "a>a@3.50", "b>b@3.50", "lid>crate@5.50", "player>player@7.60"}));
    EXPECT_EQ(q.all({0, 0, 0}, 100, LayerMask{~0}, QueryTriggers::Ignore),
              (std::vector<std::string>{"a>a@3.50", "b>b@3.50", "lid>crate@5.50", "player>player@7.60"}));
    EXPECT_EQ(q.all({0, 0, 0}, 100, LayerMask{1 << 2}), (std::vector<std::string>{"vol>vol@1.75"}));
    EXPECT_EQ(q.all({0, 0, 0}, 100, LayerMask{1 << 3}), (std::vector<std::string>{"player>player@7.60"}));
    // A hit at exactly the length counts.
    EXPECT_EQ(q.all({0, 0, 0}, 3.5f, LayerMask{1}, QueryTriggers::Ignore), (std::vector<std::string>{"a>a@3.50", "b>b@3.50"}));
    EXPECT_TRUE(q.all({0, 0, 0}, 3.49f, LayerMask{1}, QueryTriggers::Ignore).empty());

    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 5}, {0, 0, 1}, 10, &hit));
    EXPECT_EQ(hit.collider.gameObject().id(), "lid");
    EXPECT_EQ(hit.gameObject.id(), "crate");
    EXPECT_NEAR(hit.point.z, 5.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    EXPECT_FALSE(Physics::raycast({0, 0, 9}, {0, 0, 1}, Physics::kInfinity));
}

TEST(PhysicsQueries, SceneSettingDecidesForQueriesThatDoNotSay) {
    Query q(false);
    EXPECT_EQ(q.all({0, 0, 2.8f}, 1.0f), (std::vector<std::string>{"a>a@0.70", "b>b@0.70"}));
    EXPECT_EQ(q.all({0, 0, 2.6f}, 1.0f, LayerMask{~0}, QueryTriggers::Collide),
              (std::vector<std::string>{"vol0>vol0@0.15", "a>a@0.90", "b>b@0.90"}));
}

TEST(PhysicsQueries, PosesAreSeenAsTheyStandWithoutAStep) {
    Query q;
    q.engine->beginFrame(q.dt);
    q.engine->inputPut("crate", {0, 0, 20});
    q.engine->setActive(q.obj("hidden"), true);
    EXPECT_EQ(q.all({0, 0, 5}, 100, LayerMask{~0}, QueryTriggers::Ignore),
              (std::vector<std::string>{"hidden>hidden@1.50", "player>player@2.60", "lid>crate@14.50"}));
}

TEST(PhysicsQueries, SphereOverlapCountsTouchingInSceneOrder) {
    Query q;
    auto ids = [](const std::vector<Collider>& cs) {
        std::vector<std::string> out;
        for (const Collider& c : cs) out.push_back(c.gameObject().id());
        return out;
    };
    // Touches a's and b's near faces (z 3.5) exactly, and vol0.
    EXPECT_EQ(ids(Physics::overlapSphere({0, 0, 3}, 0.5f)), (std::vector<std::string>{"vol0", "a", "b"}));
    EXPECT_EQ(ids(Physics::overlapSphere({0, 0, 3}, 0.5f, LayerMask{~0}, QueryTriggers::Ignore)),
              (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(ids(Physics::overlapSphere({0, 0, 3}, 0.49f, LayerMask{~0}, QueryTriggers::Ignore)),
              std::vector<std::string>{});
    // The character body as its capsule, on its object's layer.
    EXPECT_EQ(ids(Physics::overlapSphere({0, 0, 7.5f}, 0.2f)), (std::vector<std::string>{"player"}));
    EXPECT_EQ(ids(Physics::overlapSphere({0, 0, 7.5f}, 0.2f, LayerMask{1})), std::vector<std::string>{});
}

TEST(PhysicsQueries, LayerNamesOfTheOpenScenes) {
    Query q;
    EXPECT_EQ(Physics::layerIndex("Default"), 0);
    EXPECT_EQ(Physics::layerIndex("Player"), 3);
    EXPECT_EQ(Physics::layerIndex("Nope"), -1);
}

}  // namespace
}  // namespace dusk::test
namespace dusk::test {
namespace {

TEST(PhysicsQueries, MeshCollidersFromTheMeshShapeOrInlineTriangles) {
    PhysicsFixture fx;
    fx.open(R"(
      { "id": "ground", "scale": [4, 1, 4], "components": [ { "type": "Mesh", "shape": "plane" }, { "type": "MeshCollider" } ] },
      { "id": "tri", "position": [10, 1, 0], "components": [ { "type": "MeshCollider",
          "vertices": [[-1, 0, -1], [1, 0, -1], [0, 0, 1]], "triangles": [[0, 2, 1]] } ] },
      { "id": "lift", "position": [20, 0, 0], "components": [ { "type": "Rigidbody", "kinematic": true },
          { "type": "Mesh", "shape": "box" }, { "type": "MeshCollider" }, { "script": "Touch", "fields": { "tag": "L" } } ] },
      { "id": "ball", "position": [1.5, 3, 1.5], "components": [ { "type": "Rigidbody" }, { "type": "SphereCollider" },
          { "script": "Touch", "fields": { "tag": "ball" } } ] })");
    fx.enter();
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({1.9f, 5, -1.9f}, {0, -1, 0}, 10, &hit));  // the plane reaches 2 out at scale 4
    EXPECT_EQ(hit.gameObject.id(), "ground");
    EXPECT_NEAR(hit.distance, 5, 1e-4f);
    EXPECT_FALSE(Physics::raycast({2.1f, 5, 0}, {0, -1, 0}, 10));
    ASSERT_TRUE(Physics::raycast({10, 5, 0}, {0, -1, 0}, 10, &hit));
    EXPECT_EQ(hit.gameObject.id(), "tri");
    EXPECT_EQ(Physics::overlapSphere({10, 1.5f, 0}, 0.5f).size(), 1u);  // touching the triangle
    // A dynamic ball lands on the mesh floor.
    fx.run(120);
    EXPECT_NEAR(fx.pos("ball").y, 0.5f, 0.03f);
    // A mesh cannot move with a dynamic body: made dynamic, the lift's mesh is left out, with one error.
    fx.run(2, [&](int64_t) { fx.engine->inputCall("lift", "Touch", "Dynamic", {}); });
    int errors = 0;
    for (const std::string& l : fx.trace.lines()) errors += l.find("MeshCollider on lift") != std::string::npos;
    EXPECT_EQ(errors, 1) << fx.dump();
    fx.enter();
    EXPECT_FALSE(Physics::raycast({20, 5, 0}, {0, -1, 0}, 10));
}

}  // namespace
}  // namespace dusk::test
