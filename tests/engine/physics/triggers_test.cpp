// Trigger volumes: enter, stay and exit in hook order; who qualifies; pairs
// that stop qualifying; hidden colliders; ignored pairs.

#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"

namespace dusk::test {
namespace {

// Two overlapping volumes and two kinematic movers parked far away; a static
// box sits inside the volumes and never counts.
const char* kVolumes = R"(
  { "id": "volA", "components": [ { "type": "BoxCollider", "size": [4, 4, 4], "trigger": true },
      { "script": "Touch", "fields": { "tag": "A" } } ] },
  { "id": "volB", "components": [ { "type": "SphereCollider", "radius": 3, "trigger": true },
      { "script": "Touch", "fields": { "tag": "B" } } ] },
  { "id": "wall", "components": [ { "type": "BoxCollider" }, { "script": "Touch", "fields": { "tag": "W" } } ] },
  { "id": "m1", "position": [50, 0, 0], "components": [ { "type": "Rigidbody", "kinematic": true },
      { "type": "BoxCollider", "size": [0.5, 0.5, 0.5] }, { "script": "Touch", "fields": { "tag": "M1" } } ] },
  { "id": "m2", "position": [60, 0, 0], "components": [ { "type": "Rigidbody", "kinematic": true },
      { "type": "CapsuleCollider", "radius": 0.25, "height": 1 }, { "script": "Touch", "fields": { "tag": "M2" } } ] })";

// The whole log is compared, so silence counts too: the wall overlaps both volumes and both movers
// yet logs nothing, and the volumes do not report each other.
TEST(PhysicsTriggers, EnterStayExitRunInHookAndSceneOrder) {
    PhysicsFixture fx;
    fx.open(kVolumes);
    // Frames count from 0 to 4. In frame 1 m1 spans x -0.75 to -0.25 and m2 0.25 to 0.75: both
    // inside both volumes, clear of each other.
    fx.run(5, [&](int64_t f) {
        // m2 first in the input: the order of hooks is the scene's, not the moves'.
        if (f == 1) fx.engine->inputPut("m2", {0.5f, 0, 0}), fx.engine->inputPut("m1", {-0.5f, 0, 0});
        if (f == 3) fx.engine->inputPut("m1", {50, 0, 0});
    });
    // Two movers in two volumes make four pairs, each logged from both sides: eight lines in each
    // of frames 1 to 3, four in frame 4 when only m2 is left.
    EXPECT_EQ(fx.logs(), (std::vector<std::string>{
                             // Volume first, then the other side; volA's pairs before volB's.
                             "1 A enter m1", "1 M1 enter volA", "1 A enter m2", "1 M2 enter volA",
                             "1 B enter m1", "1 M1 enter volB", "1 B enter m2", "1 M2 enter volB",
                             "2 A stay m1", "2 M1 stay volA", "2 A stay m2", "2 M2 stay volA",
                             "2 B stay m1", "2 M1 stay volB", "2 B stay m2", "2 M2 stay volB",
                             // Exits come before the stays of the same step.
                             "3 A exit m1", "3 M1 exit volA", "3 B exit m1", "3 M1 exit volB",
                             "3 A stay m2", "3 M2 stay volA", "3 B stay m2", "3 M2 stay volB",
                             "4 A stay m2", "4 M2 stay volA", "4 B stay m2", "4 M2 stay volB"}))
        << fx.dump();
}

TEST(PhysicsTriggers, NoStepNoHooks) {
    // At 1/60 s frame 6 takes no step: a mover put in then enters in frame 7.
    PhysicsFixture fx;
    fx.open(kVolumes);
    // Steps are 0.02 s long, so five of them cover six frames and one frame in six goes without.
    fx.run(8, [&](int64_t f) {
        if (f == 6) fx.engine->inputPut("m1", {0, 0, 0});
    });
    auto logs = fx.logs();
    // front() needs a line to return, so the test stops here if nothing was logged.
    ASSERT_FALSE(logs.empty());
    EXPECT_EQ(logs.front(), "7 A enter m1") << fx.dump();
}

TEST(PhysicsTriggers, HiddenLeavesWithoutExitAndShownEntersAgain) {
    PhysicsFixture fx;
    fx.open(kVolumes, "");
    auto& e = *fx.engine;
    // m1 is hidden inside the volumes and shown again in the same place, so the second enter comes
    // from showing it, not from a move.
    fx.run(6, [&](int64_t f) {
        if (f == 1) e.inputPut("m1", {0, 0, 0});
        if (f == 2) e.setActive(fx.obj("m1"), false);
        if (f == 4) e.setActive(fx.obj("m1"), true);
    });
    std::vector<std::string> m1;
    // Keeps m1's own side of its pair with volA: "1 M1 enter volA" passes, while "1 A enter m1"
    // fails on the capital M.
    for (const std::string& l : fx.logs())
        if (l.find("M1 ") != std::string::npos && l.find("volA") != std::string::npos) m1.push_back(l);
    // Frames 2 and 3 are silent, with neither exit nor stay. The pair is forgotten meanwhile, so
    // frame 4 logs an enter where a kept pair would log a stay.
    EXPECT_EQ(m1, (std::vector<std::string>{"1 M1 enter volA", "4 M1 enter volA", "5 M1 stay volA"})) << fx.dump();
}

TEST(PhysicsTriggers, PairsThatStopQualifyingEndWithTheirHook) {
    // Each change keeps both colliders shown: the pair ends after the next step.
    struct Case {
        const char* what;
        // Runs in frame 2 ahead of that frame's step, which is why the expected lines start with
        // 2.
        std::function<void(PhysicsFixture&)> change;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"the volume switched to solid (a solid pair with a kinematic body does not count)",
         [](PhysicsFixture& fx) { fx.engine->inputCall("volA", "Touch", "MakeSolid", {}); },
         {"2 A exit m1", "2 M1 exit volA"}},
        {"ignored", [](PhysicsFixture& fx) {
             fx.enter();
             auto a = GameObject(fx.engine->handleOf(fx.obj("volA"))).getComponent<Collider>();
             auto b = GameObject(fx.engine->handleOf(fx.obj("m1"))).getComponent<Collider>();
             Physics::ignoreCollision(a, b);
         },
         {"2 A exit m1", "2 M1 exit volA"}},
    };
    // A new engine for each case keeps a volume made solid or an ignored pair from carrying over
    // into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PhysicsFixture fx;
        // m1 has no position, so it starts at the origin inside volA and the pair exists without
        // any move. With logStay off only enters and exits are logged.
        fx.open(R"(
          { "id": "volA", "components": [ { "type": "BoxCollider", "size": [4, 4, 4], "trigger": true },
              { "script": "Touch", "fields": { "tag": "A", "logStay": false } } ] },
          { "id": "m1", "components": [ { "type": "Rigidbody", "kinematic": true }, { "type": "BoxCollider" },
              { "script": "Touch", "fields": { "tag": "M1", "logStay": false } } ] })");
        fx.run(4, [&](int64_t f) {
            if (f == 2) c.change(fx);
        });
        auto logs = fx.logs();
        // Without two lines, begin() + 2 below would run past the end.
        ASSERT_GE(logs.size(), 2u) << fx.dump();
        // The first two lines, the pair's enters, are skipped. Comparing all the rest shows that
        // nothing follows the exits, not even a collision begin once volA is solid.
        EXPECT_EQ(std::vector<std::string>(logs.begin() + 2, logs.end()), c.expected) << fx.dump();
    }
}

TEST(PhysicsTriggers, IgnoringCanBeUndoneAndEndsWithTheColliders) {
    PhysicsFixture fx;
    fx.open(kVolumes);
    fx.enter();
    auto a = GameObject(fx.engine->handleOf(fx.obj("volA"))).getComponent<Collider>();
    auto b = GameObject(fx.engine->handleOf(fx.obj("m1"))).getComponent<Collider>();
    // Set before any frame runs, so the pair is already ignored when m1 arrives in frame 1.
    Physics::ignoreCollision(a, b);
    fx.run(6, [&](int64_t f) {
        if (f == 1) fx.engine->inputPut("m1", {0, 0, 0});
        // Passing false lifts the ignoring. m1 has been inside since frame 1, but the pair first
        // qualifies now, so frame 3 logs an enter although nothing moved.
        if (f == 3) Physics::ignoreCollision(a, b, false);
    });
    std::vector<std::string> pair;
    // Only this volume's side is kept: m1's pair with volB was not ignored and logs from frame 1
    // on.
    for (const std::string& l : fx.logs())
        if (l.rfind(" A ") != std::string::npos && l.find("m1") != std::string::npos) pair.push_back(l);
    EXPECT_EQ(pair, (std::vector<std::string>{"3 A enter m1", "4 A stay m1", "5 A stay m1"})) << fx.dump();
}

TEST(PhysicsTriggers, CharacterBodyCountsForVolumes) {
    PhysicsFixture fx;
    // The floor's top is at y 0 (centre -0.5 plus half of 1), and the volume spans z 4 to 6,
    // straight ahead of the player.
    fx.open(R"(
      { "id": "floor", "position": [0, -0.5, 0], "scale": [20, 1, 20], "components": [ { "type": "BoxCollider" } ] },
      { "id": "vol", "position": [0, 1, 5], "components": [ { "type": "BoxCollider", "size": [2, 2, 2], "trigger": true },
          { "script": "Touch", "fields": { "tag": "V", "logStay": false } } ] },
      { "id": "player", "position": [0, 0.9, 0], "components": [ { "type": "CharacterBody" },
          { "script": "Touch", "fields": { "tag": "P", "logStay": false } } ] })");
    // The walk is set once and holds: at 4 units a second the 118 frames left carry the player
    // almost 8 units, past the volume's far side at 6.
    fx.run(120, [&](int64_t f) {
        if (f == 2) fx.engine->setCharacterWalk(fx.obj("player"), {0, 0, 4});
    });
    auto logs = fx.logs();
    // Standing on the floor from the start it touches it; then walks through the volume.
    ASSERT_EQ(logs.size(), 5u) << fx.dump();
    // The floor contact comes in frame 1, before the walk starts, hence the speed of 0.00. It
    // lasts through the walk, so no end line follows.
    EXPECT_EQ(logs[0], "1 P begin floor 0.00");
    // Frame numbers are left open from here on; only the order counts, the volume's line before
    // the player's.
    EXPECT_NE(logs[1].find(" V enter player"), std::string::npos);
    EXPECT_NE(logs[2].find(" P enter vol"), std::string::npos);
    EXPECT_NE(logs[3].find(" V exit player"), std::string::npos);
    EXPECT_NE(logs[4].find(" P exit vol"), std::string::npos);
}

}  // namespace
}  // namespace dusk::test
