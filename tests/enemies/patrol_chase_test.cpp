// The enemy's patrol and its three chase rules, headless. Scenes without
// colliders have no navigation mesh, so agents walk straight, and the tests
// read what the scripts asked for in the `nav` and `anim` lines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/enemies/snapshot_reader.h"
#include "tests/support/harness.h"

namespace dusk::test {
namespace {

// The enemy's state machine: only its two parameters matter here.
const char* kAnimations = R"("animations": { "still": { "length": 1 },
    "body": { "parameters": { "Following": false, "isIdle": false }, "start": "s", "states": { "s": "still" } } })";

// Frames are numbered from 0, so a command at @6 needs at least 7 of them. The objects text goes
// between the array's brackets and brings none of its own. Layer 12 gets its name here because the
// view test puts a wall on it and lists it in an obstacle mask.
RunResult runScene(const std::string& objects, const std::string& input, int frames, const std::string& extra = "") {
    SceneFixture fx;
    fx.addScene("Chase", R"({ "format": 1, "name": "Chase", "layers": { "12": "Walls" }, )" + std::string(kAnimations) +
                             extra + R"(, "objects": [ )" + objects + " ] }");
    return fx.run("Chase", input, {"--frames", std::to_string(frames)});
}

// An enemy at the origin standing on its only waypoint, with `chase` as its
// chase script's JSON.
std::string enemyWith(const std::string& chase, const std::string& agent = R"({ "type": "NavAgent" })") {
    // Neither home nor the enemy gives a position, so both are at the origin and patrolling means
    // standing still. The player starts 20 away, beyond the chase distances and view radius the
    // tests begin with, so a chase needs the player moved or the distance raised. The sound starts
    // hidden so that showing it writes a line.
    return R"({ "id": "home" }, { "id": "player", "position": [0, 0, 20] },
      { "id": "sound", "active": false },
      { "id": "enemy", "components": [ )" + agent + R"(, { "type": "Animator", "controller": "body" },
        { "script": "Patrol", "fields": { "waypoints": ["home"], "Anim": "enemy" } }, )" + chase + " ] }";
}

// The number starts after the five characters {"f": and ends at the first comma, so a line
// beginning {"f":140,"ev" gives 140. On an empty string substr throws, so check that the line
// exists first.
int frameOf(const std::string& line) { return std::stoi(line.substr(5, line.find(',') - 5)); }

// Frames a 2-second pause lasts at 1/60 s: the countdown subtracts the 32-bit
// delta until it is no longer above 0.
int pauseFrames() {
    // This has to be a float: rounding at each subtraction decides which step reaches zero, and a
    // double could end on another one.
    float t = 2.0f;
    int n = 0;
    while (t > 0) t -= 1.0f / 60, ++n;
    return n;
}

// Takes the route from the destination lines and the pauses from the isIdle lines, then ties them
// together by frame number. Short walks at speed 6 let the five pauses of 2 seconds before the
// fifth destination fit easily into 1200 frames, which are 20 seconds.
TEST(EnemiesPatrol, VisitsTheFirstWaypointTwiceThenGoesRoundPausingTwoSecondsAtEach) {
    RunResult r = runScene(R"(
        { "id": "w0", "position": [2, 0, 0] }, { "id": "w1", "position": [2, 0, 2] }, { "id": "w2", "position": [0, 0, 2] },
        { "id": "enemy", "components": [ { "type": "NavAgent", "speed": 6, "acceleration": 100 },
          { "type": "Animator", "controller": "body" },
          { "script": "Patrol", "fields": { "waypoints": ["w0", "w1", "w2"], "Anim": "enemy" } } ] })",
                           "", 1200);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.grep("\"ev\":\"error\"").empty()) << r.dump();
    std::vector<std::string> dests = r.grep(R"("ev":"nav","obj":"enemy","dest")");
    ASSERT_GE(dests.size(), 5u) << r.dump();
    // The second pause at w0 adds no destination line, so [2,0,2] follows [2,0,0] directly. The
    // last two entries show the route wrapping round from w2 to w0.
    const char* order[] = {"[2,0,0]", "[2,0,2]", "[0,0,2]", "[2,0,0]", "[2,0,2]"};
    for (size_t i = 0; i < 5; ++i) EXPECT_NE(dests[i].find(order[i]), std::string::npos) << dests[i];
    // A true line opens a pause and a false line ends it. The first two pauses are both at w0, so
    // idle[2] is the one at w1.
    const std::vector<std::string> idle = r.grep(R"("param":"isIdle","value":true)");
    const std::vector<std::string> walk = r.grep(R"("param":"isIdle","value":false)");
    ASSERT_GE(idle.size(), 3u);
    ASSERT_GE(walk.size(), 2u);
    // Arrival, then a pause of 120 frames that ends back at waypoint 0: the
    // next frame pauses again, and 120 frames later it leaves for waypoint 1.
    const int a = frameOf(idle[0]), p = pauseFrames();
    // With a = 20 and p = 120, the first pause ends in frame 140, the second runs from 141 to 261,
    // and the second destination is asked for in that same frame 261.
    EXPECT_EQ(frameOf(walk[0]), a + p);
    EXPECT_EQ(frameOf(idle[1]), a + p + 1);
    EXPECT_EQ(frameOf(walk[1]), a + 2 * p + 1);
    EXPECT_EQ(frameOf(dests[1]), a + 2 * p + 1);
    // Each later waypoint gets one pause.
    EXPECT_EQ(frameOf(dests[2]) - frameOf(idle[2]), p);
}

TEST(EnemiesPatrol, WithoutWaypointsThereIsNoRouteAndNothingRuns) {
    RunResult r = runScene(R"({ "id": "enemy", "components": [ { "type": "NavAgent" },
        { "type": "Animator", "controller": "body" },
        { "script": "Patrol", "fields": { "waypoints": [], "Anim": "enemy" } } ] })",
                           "@5 snapshot\n", 6);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.grep(R"("ev":"nav")").empty()) << r.dump();
    EXPECT_TRUE(r.grep(R"("ev":"anim")").empty()) << r.dump();
    EXPECT_EQ(fieldOf(snapshotAt(r, 5), "enemy", "Patrol", "isWaiting"), "false");
}

TEST(EnemiesEnemy, ChasesByDistanceWithHeightAtFourAndPatrolsAtTwo) {
    struct Case {
        const char* name;
        const char* put;  // where the player is put in frame 5
        bool chases;
        bool both;  // exactly at the chase distance: both branches, the patrol last
    };
    // Measured from the origin against a chase distance of 5: straight up is 4.9, inside it; (3,
    // 0, 4) is the root of 9 + 16, exactly 5 with no rounding; (3, 0, 4.01) is about 5.008, just
    // outside.
    const std::vector<Case> cases = {
        {"above, on another floor", "0 4.9 0", true, false},
        {"exactly at the distance", "3 0 4", false, true},
        {"beyond", "3 0 4.01", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunResult r = runScene(enemyWith(R"({ "script": "Enemy", "fields": { "Player": "player", "ChaseDistance": 5,
            "Patrolling": "enemy", "Animation": "enemy", "ChaseSound": "sound" } })"),
                               std::string("@5 put player ") + c.put + "\n@6 snapshot\n", 8);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(r.grep("\"ev\":\"error\"").empty()) << r.dump();
        // Frame 0 patrols: speed 2, back to the patrol target.
        EXPECT_TRUE(r.has(R"({"f":0,"ev":"nav","obj":"enemy","speed":2})")) << r.dump();
        const std::string chase = R"({"f":5,"ev":"nav","obj":"enemy","dest":[)" + std::string(c.put) + "]}";
        // Input commands separate coordinates with spaces, the trace with commas. Nothing else in
        // the line holds a space, so only the coordinates change: 3 0 4 becomes 3,0,4.
        std::string dest = chase;
        for (char& ch : dest)
            if (ch == ' ') ch = ',';
        if (c.chases) {
            EXPECT_TRUE(r.inOrder({dest, R"({"f":5,"ev":"nav","obj":"enemy","speed":4})",
                                   R"({"f":5,"ev":"anim","obj":"enemy","param":"Following","value":true})"}))
                << r.dump();
        } else if (c.both) {
            // The chase requests come first and the patrol requests undo them within the frame, so
            // the enemy ends it at speed 2, bound for home, with Following false.
            EXPECT_TRUE(r.inOrder({dest, R"({"f":5,"ev":"nav","obj":"enemy","speed":4})",
                                   R"({"f":5,"ev":"anim","obj":"enemy","param":"Following","value":true})",
                                   R"({"f":5,"ev":"nav","obj":"enemy","speed":2})",
                                   R"({"f":5,"ev":"nav","obj":"enemy","dest":[0,0,0]})",
                                   R"({"f":5,"ev":"anim","obj":"enemy","param":"Following","value":false})"}))
                << r.dump();
            EXPECT_EQ(fieldOf(snapshotAt(r, 6), "enemy", "Enemy", "Distance"), "5");
        } else {
            // The enemy has patrolled since frame 0, so a player who stays out of range changes
            // nothing and no line is written.
            EXPECT_TRUE(r.grep(R"("f":5,"ev":"nav")").empty()) << r.dump();
        }
    }
}

// Here spd is the patrol speed and spd1 the chase speed. The player is put 2 away, inside the
// distance of 3, then 9 away four frames later. At speed 5 the enemy covers only about a third of
// a unit in between, so the player is clearly out of range again.
TEST(EnemiesEnemy1, ShowsItsChaseSoundAndUsesTheSceneSpeedsWithoutFollowing) {
    RunResult r = runScene(enemyWith(R"({ "script": "Enemy1", "fields": { "Player": "player", "ChaseDistance": 3,
        "chaseSound": "sound", "ptrl": "enemy", "anim": "enemy", "spd": 1.5, "spd1": 5 } })"),
                           "@5 put player 0 0 2\n@9 put player 0 0 9\n", 12);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.inOrder({R"({"f":0,"ev":"nav","obj":"enemy","speed":1.5})",
                           R"({"f":5,"ev":"nav","obj":"enemy","dest":[0,0,2]})", R"({"f":5,"ev":"nav","obj":"enemy","speed":5})",
                           R"({"f":5,"ev":"active","obj":"sound","value":true})",
                           R"({"f":9,"ev":"active","obj":"sound","value":false})", R"({"f":9,"ev":"nav","obj":"enemy","speed":1.5})",
                           R"({"f":9,"ev":"nav","obj":"enemy","dest":[0,0,0]})"}))
        << r.dump();
    EXPECT_TRUE(r.grep("Following").empty());
}

TEST(EnemiesEnemyScript, ChasesOnlyAPlayerInItsConeAndRadiusWithNothingInBetween) {
    struct Case {
        const char* name;
        const char* put;
        const char* wall;  // its layer, or none
        // Back is for a player within cone and radius but hidden by an obstacle: the enemy returns
        // to patrol speed. Nothing is for one outside them, who causes no request in that frame.
        enum { Chase, Back, Nothing } expect;
    };
    // The enemy looks along +z. (1, 0, 6) is about 6.1 away and 9 degrees off that line; (6, 0, 1)
    // is just as far but about 81 degrees off, so only the cone rules it out. (0, 0, 8) is exactly
    // on the radius, which counts as outside.
    const std::vector<Case> cases = {
        {"in view", "1 0 6", nullptr, Case::Chase},
        {"behind", "0 0 -6", nullptr, Case::Nothing},
        {"outside the cone", "6 0 1", nullptr, Case::Nothing},
        {"at the radius", "0 0 8", nullptr, Case::Nothing},
        {"behind a wall", "1 0 6", "Walls", Case::Back},
        {"a wall on a layer it sees through", "1 0 6", "Default", Case::Chase},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string objects = enemyWith(R"({ "script": "EnemyScript", "fields": { "viewRadius": 8, "viewAngle": 90,
            "targetPlayer": 0, "obstacleMask": ["Walls"], "Patrolling": "enemy", "player": "player",
            "neighbor": "enemy", "Animation": "enemy" } })");
        // The box spans x from -2 to 2 at z = 3, where the line of sight to (1, 0, 6) passes at x
        // = 0.5. Both wall cases use this same box, so its layer alone decides the result.
        if (c.wall)
            objects += std::string(R"(, { "id": "wall", "layer": ")") + c.wall +
                       R"(", "position": [0, 0, 3], "components": [ { "type": "BoxCollider", "size": [4, 4, 0.2], "nav": false } ] })";
        RunResult r = runScene(objects, std::string("@5 put player ") + c.put + "\n", 7);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(r.grep("\"ev\":\"error\"").empty()) << r.dump();
        switch (c.expect) {
            case Case::Chase:
                EXPECT_TRUE(r.inOrder({R"({"f":5,"ev":"log","msg":"deneme"})", R"({"f":5,"ev":"nav","obj":"enemy","dest":[1,0,6]})",
                                       R"({"f":5,"ev":"nav","obj":"enemy","speed":3})",
                                       R"({"f":5,"ev":"anim","obj":"enemy","param":"Following","value":true})",
                                       R"({"f":6,"ev":"log","msg":"deneme"})"}))
                    << r.dump();
                break;
            case Case::Back:
                EXPECT_TRUE(r.inOrder({R"({"f":5,"ev":"nav","obj":"enemy","speed":2})"})) << r.dump();
                EXPECT_TRUE(r.grep("deneme").empty());
                EXPECT_TRUE(r.grep("Following\",\"value\":true").empty());
                break;
            case Case::Nothing:
                EXPECT_TRUE(r.grep(R"("f":5,"ev":"nav")").empty()) << r.dump();
                EXPECT_TRUE(r.grep("deneme").empty());
                break;
        }
    }
}

// The walker, not the player, enters the volume in frame 5 and is taken out again in frame 20. The
// snapshot in frame 30 still reads 25, so leaving does not bring back the 2.
TEST(EnemiesDeneme, AnythingWalkingInSetsTheChaseDistanceForGood) {
    RunResult r = runScene(enemyWith(R"({ "script": "Enemy", "fields": { "Player": "player", "ChaseDistance": 2,
        "Patrolling": "enemy", "Animation": "enemy" } })") +
                               R"(, { "id": "walker", "position": [10, 0, 0], "components": [ { "type": "CharacterBody" } ] },
        { "id": "volume", "position": [10, 0, 10], "components": [ { "type": "BoxCollider", "size": [2, 2, 2], "trigger": true },
          { "script": "Deneme", "fields": { "enemy": "enemy", "howmuch": 25 } } ] })",
                           "@3 snapshot\n@5 put walker 10 0 10\n@20 put walker 10 0 0\n@30 snapshot\n", 32);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(fieldOf(snapshotAt(r, 3), "enemy", "Enemy", "ChaseDistance"), "2");
    EXPECT_EQ(fieldOf(snapshotAt(r, 30), "enemy", "Enemy", "ChaseDistance"), "25");
    // The player 20 away is now within it: the enemy chases.
    EXPECT_FALSE(r.grep(R"("ev":"nav","obj":"enemy","speed":4)").empty()) << r.dump();
}

}  // namespace
}  // namespace dusk::test
