// Navigation agents in the frame, run headless: a patrolling agent on a floor
// with a wall across its way, checked through its `nav` lines and snapshots.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/enemies/snapshot_reader.h"
#include "tests/support/harness.h"
#include "tests/support/trace_check.h"

namespace dusk::test {
namespace {

// The agent starts at (-4, 0, 0) and patrols to (4, 0, 0) and (-4, 0, 3); the
// wall stands at x = 0 for |z| < 6, left out of the mesh when `wallNav` is false.
RunResult runWalk(bool wallNav, const std::string& input, int frames) {
    SceneFixture fx;
    fx.addScene("Walk", std::string(R"({ "format": 1, "name": "Walk", "objects": [
      { "id": "floor", "position": [0, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [20, 1, 20] } ] },
      { "id": "wall", "position": [0, 1, 0], "components": [
        { "type": "BoxCollider", "size": [0.4, 2, 12], "nav": )") + (wallNav ? "true" : "false") + R"( } ] },
      { "id": "w0", "position": [4, 0, 0] }, { "id": "w1", "position": [-4, 0, 3] },
      { "id": "enemy", "position": [-4, 0, 0], "components": [
        { "type": "NavAgent", "speed": 2 },
        { "type": "Animator", "controller": "body" },
        { "script": "Patrol", "fields": { "waypoints": ["w0", "w1"], "Anim": "enemy" } } ] } ],
      "animations": { "still": { "length": 1 },
        "body": { "parameters": { "isIdle": false }, "start": "walk", "states": { "walk": "still" } } } })");
    std::string in = input;
    for (int f = 0; f < frames; f += 10) in += "@" + std::to_string(f) + " snapshot\n";
    return fx.run("Walk", in, {"--frames", std::to_string(frames)});
}

TEST(NavAgents, WalkRoundTheWallStopExactlyOnTheWaypointAndPause) {
    RunResult r = runWalk(true, "", 700);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.grep("\"ev\":\"error\"").empty()) << r.dump();
    ASSERT_TRUE(r.has(R"({"f":0,"ev":"nav","obj":"enemy","dest":[4,0,0]})")) << r.dump();
    int arrived = -1;
    for (int f = 0; f < 700; f += 10) {
        SCOPED_TRACE(f);
        const auto p = poseOf(snapshotAt(r, f), "enemy");
        EXPECT_EQ(p[1], 0) << "feet on the floor";
        EXPECT_FALSE(std::fabs(p[0]) < 0.2 && std::fabs(p[2]) < 6) << "inside the wall";
        if (arrived < 0 && p[0] == 4 && p[1] == 0 && p[2] == 0) arrived = f;
    }
    ASSERT_GT(arrived, 0) << "never stood exactly on the waypoint";
    EXPECT_EQ(fieldOf(snapshotAt(r, arrived + 10), "enemy", "Patrol", "isWaiting"), "true");
    // Two pauses at the first waypoint (the index was still 0), then on to the next.
    const std::vector<std::string> next = r.grep(R"("ev":"nav","obj":"enemy","dest":[-4,0,3])");
    ASSERT_EQ(next.size(), 1u) << r.dump();
    EXPECT_TRUE(r.inOrder({R"({"f":0,"ev":"nav","obj":"enemy","dest":[4,0,0]})", next[0]}));
    // The walk in the trace: the wall's detour took more than the straight 8 m at 2 m/s.
    EXPECT_GT(arrived, 4 * 60);
    EXPECT_EQ(checkTrace(r.trace), std::vector<std::string>{});
}

TEST(NavAgents, WithoutTheWallInTheMeshTheAgentWalksStraightFacingItsWay) {
    RunResult r = runWalk(false, "", 200);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string s = snapshotAt(r, 100);
    const auto p = poseOf(s, "enemy");
    EXPECT_NEAR(p[2], 0, 1e-3);
    EXPECT_GT(p[0], -1.5);  // through where the wall stands
    EXPECT_NEAR(poseOf(s, "enemy", "rot")[1], 90, 0.5) << "faces +x";
}

TEST(NavAgents, AnAgentPutElsewhereIsWarpedThereAndWalksOnTheSameRunTwice) {
    const std::string put = "@100 put enemy 4 0 -3\n";
    RunResult r = runWalk(true, put, 300);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto before = poseOf(snapshotAt(r, 90), "enemy");
    EXPECT_LT(before[0], -2);
    const auto after = poseOf(snapshotAt(r, 110), "enemy");
    EXPECT_GT(after[0], 3.5);
    EXPECT_LT(after[2], -1.5);
    // From there the first waypoint is 3 m away: reached and paused at long before the detour would have.
    expectNear3(poseOf(snapshotAt(r, 290), "enemy"), {4, 0, 0}, 0);
    EXPECT_EQ(runWalk(true, put, 300).trace, r.trace);
}

}  // namespace
}  // namespace dusk::test

namespace dusk::test {
namespace {

TEST(NavAgents, ADoorLeafKeepsTheAgentOnItsSideUntilItBecomesATrigger) {
    // A wall across the floor but for a doorway at |z| < 1, the leaf in it;
    // the pistol's pick-up turns the leaf into a trigger.
    SceneFixture fx;
    fx.addScene("Door", R"({ "format": 1, "name": "Door", "objects": [
      { "id": "floor", "position": [0, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [20, 1, 20] } ] },
      { "id": "wallA", "position": [0, 1, 5.5], "components": [ { "type": "BoxCollider", "size": [0.4, 2, 9] } ] },
      { "id": "wallB", "position": [0, 1, -5.5], "components": [ { "type": "BoxCollider", "size": [0.4, 2, 9] } ] },
      { "id": "leaf", "position": [0, 1, 0], "components": [ { "type": "BoxCollider", "size": [0.1, 2, 2], "navDoor": true } ] },
      { "id": "x" },
      { "id": "opener", "components": [ { "script": "PistolTrigger", "fields": { "BTN_Pick": "x", "HandPistol": "x",
          "DroppedPSTL": "x", "Fire_BTN": "x", "Trigger": "x", "coll": "leaf" } } ] },
      { "id": "w0", "position": [4, 0, 0] },
      { "id": "enemy", "position": [-4, 0, 0], "components": [ { "type": "NavAgent", "speed": 3 },
        { "script": "Patrol", "fields": { "waypoints": ["w0"] } } ] } ] })");
    std::string in = "@300 call opener PistolTrigger PickPistol\n";
    for (int f : {290, 599}) in += "@" + std::to_string(f) + " snapshot\n";
    RunResult r = fx.run("Door", in, {"--frames", "600"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_LT(poseOf(snapshotAt(r, 290), "enemy")[0], -0.2) << "held on its side";
    expectNear3(poseOf(snapshotAt(r, 599), "enemy"), {4, 0, 0}, 0);
}

}  // namespace
}  // namespace dusk::test
