// The level's movers and the proximity music, run headless at the default
// 1/60 s frame. Speeds are picked so that a frame's step is a round number:
// 6 units/s moves 0.1 a frame, 9 units/s 0.15, 60 degrees/s turns 1 degree.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tests/enemies/snapshot_reader.h"
#include "tests/support/harness.h"

namespace dusk::test {
namespace {

// Wraps a bare list of objects in a scene that also declares the clip the music test uses. Frames
// count from 0, so the default run ends with frame 59 and a snapshot must be asked for no later
// than that.
RunResult runHazards(const std::string& objects, const std::string& input, int frames = 60) {
    SceneFixture fx;
    fx.addScene("Hazards", R"({ "format": 1, "name": "Hazards", "clips": { "theme": "sounds/theme.wav" },
      "objects": [ )" + objects + " ] }");
    return fx.run("Hazards", input, {"--frames", std::to_string(frames)});
}

// Builds one snapshot command per frame, each ending in a newline so that the result can be joined
// to other commands. A snapshot shows the state after its frame's step: at frame 4 a mover has
// taken five steps. The joined commands need not be sorted, as the waypoint test that appends
// frame 1 after an "@2" line shows.
std::string snaps(const std::vector<int>& frames) {
    std::string in;
    for (int f : frames) in += "@" + std::to_string(f) + " snapshot\n";
    return in;
}

// ---- MovingObstacle -------------------------------------------------------------------------------

TEST(EnemiesMovingObstacle, GoesToEndFirstThenShuttlesOnPointsReadAtStart) {
    // Placed halfway, it heads for `end` first; moving the end point later
    // changes nothing.
    RunResult r = runHazards(R"(
        { "id": "a", "position": [-1, 0, 0] }, { "id": "b", "position": [1, 0, 0] },
        { "id": "m", "components": [ { "script": "MovingObstacle", "fields": {
            "speed": 6, "startPoint": "a", "endPoint": "b" } } ] })",
                             "@2 put b 5 0 0\n" + snaps({4, 9, 10, 29, 30, 49}));
    ASSERT_EQ(r.status, 0) << r.err;
    struct Expect {
        int f;
        double x;
        const char* movingToEnd;
    };
    // At 0.1 a frame from x = 0, ten steps (frames 0 to 9) reach 1, twenty more reach -1 at frame
    // 29, and another twenty are back at 1 at frame 49. The flag already shows the new direction
    // in the frame of arrival.
    for (const Expect& e : {Expect{4, 0.5, "true"}, Expect{9, 1, "false"}, Expect{10, 0.9, "false"},
                            Expect{29, -1, "true"}, Expect{30, -0.9, "true"}, Expect{49, 1, "false"}}) {
        SCOPED_TRACE(e.f);
        const std::string s = snapshotAt(r, e.f);
        expectNear3(poseOf(s, "m"), {e.x, 0, 0});
        EXPECT_EQ(fieldOf(s, "m", "MovingObstacle", "movingToEnd"), e.movingToEnd);
    }
    // Arrival is exact, so the turn happens in the frame of arrival.
    EXPECT_NE(snapshotAt(r, 9).find(R"({"id":"m","active":true,"layer":0,"parent":null,"pos":[1,0,0])"),
              std::string::npos);
    // The object b has stood at x = 5 since frame 2, yet the stored turning point is still the
    // position read at the start.
    EXPECT_EQ(fieldOf(snapshotAt(r, 49), "m", "MovingObstacle", "end"), "[1,0,0]");
    EXPECT_TRUE(r.grep("\"ev\":\"error\"").empty()) << r.dump();
}

// All three cases begin at x = 2, away from both points and from the origin, so standing still and
// heading for the origin cannot be confused.
TEST(EnemiesMovingObstacle, StandsStillAtZeroAndHeadsForOriginWithoutBothPoints) {
    struct Case {
        const char* name;
        const char* fields;
        std::vector<std::pair<int, double>> xAt;  // frame, x
    };
    // With one point missing, the mover goes from 2 to 0 at 0.1 a frame: 1.5 after five steps
    // (frame 4) and 0 after twenty (frame 19). Frame 40 shows that it does not leave again for the
    // one point that is set.
    const std::vector<Case> cases = {
        {"speed 0", R"("speed": 0, "startPoint": "a", "endPoint": "b")", {{0, 2}, {30, 2}}},
        // Only one point set: both stay at the origin, which it reaches and keeps.
        {"no end point", R"("speed": 6, "startPoint": "a")", {{4, 1.5}, {19, 0}, {40, 0}}},
        {"no start point", R"("speed": 6, "endPoint": "b")", {{4, 1.5}, {19, 0}, {40, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> frames;
        // The snapshots asked for come from the same table as the expected positions, so a new row
        // needs no second list.
        for (auto [f, x] : c.xAt) frames.push_back(f);
        RunResult r = runHazards(R"(
            { "id": "a", "position": [-1, 0, 0] }, { "id": "b", "position": [1, 0, 0] },
            { "id": "m", "position": [2, 0, 0], "components": [ { "script": "MovingObstacle", "fields": { )" +
                                     std::string(c.fields) + " } } ] }",
                                 snaps(frames));
        ASSERT_EQ(r.status, 0) << r.err;
        for (auto [f, x] : c.xAt) expectNear3(poseOf(snapshotAt(r, f), "m"), {x, 0, 0});
    }
}

// Input is applied before the scripts step, so frames 0 to 4 move the obstacle and frame 5 already
// does not.
TEST(EnemiesMovingObstacle, StopsWhereItIsWhenTheRedLockIsUsed) {
    // The lock writes speed 0 in frame 5's input: five steps of 0.1 taken.
    RunResult r = runHazards(R"(
        { "id": "a", "position": [-1, 0, 0] }, { "id": "b", "position": [1, 0, 0] },
        { "id": "m", "components": [ { "script": "MovingObstacle", "fields": {
            "speed": 6, "startPoint": "a", "endPoint": "b" } } ] },
        { "id": "lock", "components": [ { "script": "RedLock", "fields": { "mannequin_1": "m" } } ] })",
                             "@5 call lock RedLock UsedKey\n" + snaps({5, 40}));
    ASSERT_EQ(r.status, 0) << r.err;
    // Frame 5 shows that the stop takes effect at once, and frame 40 that it lasts.
    for (int f : {5, 40}) expectNear3(poseOf(snapshotAt(r, f), "m"), {0.5, 0, 0});
    // The lock changes the speed and leaves the direction alone: the obstacle halted halfway, so
    // it never arrived and never turned.
    EXPECT_EQ(fieldOf(snapshotAt(r, 40), "m", "MovingObstacle", "speed"), "0");
    EXPECT_EQ(fieldOf(snapshotAt(r, 40), "m", "MovingObstacle", "movingToEnd"), "true");
}

// With no points both ends are the origin, where the object already stands. It therefore arrives
// in frame 0, and the snapshot taken after that step shows the flag as false, although a mover
// sets out towards its end first.
TEST(EnemiesMovingObstacle, DefaultSpeedAndStateInSnapshot) {
    RunResult r = runHazards(R"({ "id": "m", "components": [ { "script": "MovingObstacle" } ] })", snaps({0}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(snapshotAt(r, 0).find(R"("fields":{"speed":5,"startPoint":null,"endPoint":null,)"
                                    R"("start":[0,0,0],"end":[0,0,0],"movingToEnd":false})"),
              std::string::npos)
        << snapshotAt(r, 0);
}

// Both fields appear in snapshots, but they are state the script works out for itself. A scene
// that sets either must be refused with exit status 2, even when the value given is false.
TEST(EnemiesMovingObstacle, TurningPointsAreNotSceneSet) {
    for (const char* f : {R"("start": [1, 0, 0])", R"("movingToEnd": false)"}) {
        SCOPED_TRACE(f);
        RunResult r = runHazards(std::string(R"({ "id": "m", "components": [ { "script": "MovingObstacle", "fields": { )") +
                                     f + " } } ] }",
                                 "");
        EXPECT_EQ(r.status, 2);
    }
}

// ---- Hareket and WayPointFollower -------------------------------------------------------------------

struct Follower {
    // The strings from here to the index are names, not values: the script and the fields under
    // which it keeps its points, speed and current index. The first three go into the scene text,
    // and the index name is used to read snapshots.
    const char* script;
    const char* points;
    const char* speed;
    const char* index;
    const char* extra;  // more fields
};
// Both scripts must follow a path in the same way under different field names, so the tests loop
// over this table. The extra text begins with its own comma because it is pasted after the speed;
// 60 degrees a second gives one degree a frame.
const Follower kFollowers[] = {
    {"Hareket", "noktalar", "hiz", "hedefIndex", ""},
    {"WayPointFollower", "waypoints", "moveSpeed", "currentWaypointIndex", R"(, "rotationSpeed": 60)"},
};

// The points are passed as ready JSON array text, such as ["p0"], and pasted in unquoted. The
// speed is fixed at 9, so every follower built here moves 0.15 a frame from the origin.
std::string follower(const Follower& w, const std::string& points) {
    return std::string(R"({ "id": "w", "components": [ { "script": ")") + w.script + R"(", "fields": { ")" +
           w.points + "\": " + points + ", \"" + w.speed + "\": 9" + w.extra + " } } ] }";
}

// The legs are 1 long, which 0.15 does not divide, so each arrival leaves part of a step unused.
// Carrying it over would put the follower 0.05 along the next leg in frame 6 already.
TEST(EnemiesWaypoints, LoopsThroughPointsWithoutCarryingOvershoot) {
    const std::string points = R"(
        { "id": "p0", "position": [1, 0, 0] }, { "id": "p1", "position": [1, 0, 1] },
        { "id": "p2", "position": [0, 0, 1] },)";
    for (const Follower& w : kFollowers) {
        SCOPED_TRACE(w.script);
        RunResult r = runHazards(points + follower(w, R"(["p0", "p1", "p2"])"), snaps({5, 6, 7, 20, 21}));
        ASSERT_EQ(r.status, 0) << r.err;
        struct Expect {
            int f;
            std::array<double, 3> pos;
            const char* index;
        };
        // 0.15 a frame: 0.9 after six frames, the seventh lands exactly on p0
        // (0.1 left) and the next starts afresh towards p1.
        for (const Expect& e : {Expect{5, {0.9, 0, 0}, "0"}, Expect{6, {1, 0, 0}, "1"},
                                Expect{7, {1, 0, 0.15}, "1"}, Expect{20, {0, 0, 1}, "0"},
                                Expect{21, {0.106066, 0, 0.893934}, "0"}}) {
            SCOPED_TRACE(e.f);
            const std::string s = snapshotAt(r, e.f);
            // In frame 21 the step of 0.15 runs along the diagonal from (0, 0, 1) to (1, 0, 0), so
            // each axis changes by 0.15 / 1.41421 = 0.106066, giving z = 0.893934.
            expectNear3(poseOf(s, "w"), e.pos);
            // The index moves on in the frame of arrival, not when the next leg begins, and after
            // the last point it returns to 0.
            EXPECT_EQ(fieldOf(s, "w", w.script, w.index), e.index);
        }
        // p2 reached in frame 20 (7 frames to p1, 7 more to p2): the index
        // wrapped, and frame 21 starts along the diagonal back to p0.
        if (std::string(w.script) == "WayPointFollower") expectNear3(poseOf(snapshotAt(r, 20), "w", "rot"), {0, 21, 0});
    }
}

// Unlike the moving obstacle's turning points, a waypoint's position is read again while the
// follower is under way.
TEST(EnemiesWaypoints, FollowsAWaypointMovedOnTheWay) {
    for (const Follower& w : kFollowers) {
        SCOPED_TRACE(w.script);
        RunResult r = runHazards(R"({ "id": "p0", "position": [1, 0, 0] },)" + follower(w, R"(["p0"])"),
                                 "@2 put p0 0 0 -1\n" + snaps({1, 2, 40}));
        ASSERT_EQ(r.status, 0) << r.err;
        expectNear3(poseOf(snapshotAt(r, 1), "w"), {0.3, 0, 0});
        // The step starts at x = 0.3 and heads for (0, 0, -1), about 1.044 away, so z changes by
        // 0.15 / 1.044, or about -0.144. Any move along the old line would have left z at 0.
        EXPECT_LT(poseOf(snapshotAt(r, 2), "w")[2], -0.1);
        // A single point: reached and kept, the index wrapping back to 0.
        expectNear3(poseOf(snapshotAt(r, 40), "w"), {0, 0, -1});
        EXPECT_EQ(fieldOf(snapshotAt(r, 40), "w", w.script, w.index), "0");
    }
}

// The single point is 0.3 away and reached in two steps, yet the turning goes on at one degree a
// frame. The object without points carries both scripts, so movement by either of them would show.
TEST(EnemiesWaypoints, OneWaypointKeepsSpinningAndNoneStandsStill) {
    RunResult r = runHazards(R"(
        { "id": "p0", "position": [0.3, 0, 0] },
        { "id": "one", "components": [ { "script": "WayPointFollower", "fields": { "waypoints": ["p0"], "rotationSpeed": 60 } } ] },
        { "id": "none", "position": [2, 0, 0], "components": [ { "script": "WayPointFollower", "fields": { "waypoints": [] } },
                                                               { "script": "Hareket", "fields": { "noktalar": [] } } ] })",
                             snaps({9, 30}));
    ASSERT_EQ(r.status, 0) << r.err;
    expectNear3(poseOf(snapshotAt(r, 9), "one"), {0.3, 0, 0});
    // Frame 9 ends the tenth step, hence 10 degrees, and frame 30 the thirty-first, hence 31.
    expectNear3(poseOf(snapshotAt(r, 9), "one", "rot"), {0, 10, 0});
    expectNear3(poseOf(snapshotAt(r, 30), "one", "rot"), {0, 31, 0});
    // An empty list must stop the turning as well as the movement, and must not be reported as an
    // error.
    expectNear3(poseOf(snapshotAt(r, 30), "none"), {2, 0, 0});
    expectNear3(poseOf(snapshotAt(r, 30), "none", "rot"), {0, 0, 0});
    EXPECT_TRUE(r.grep("\"ev\":\"error\"").empty()) << r.dump();
}

// ---- rotate, flipObject, EyeController ------------------------------------------------------------------

TEST(EnemiesSpinners, RotateAndFlipObjectTurnAlikeAboutTheirOwnUp) {
    // Tilted, so that the own up axis is not the world's.
    RunResult r = runHazards(R"(
        { "id": "r", "rotation": [30, 0, 0], "components": [ { "script": "rotate", "fields": { "rotationSpeed": 60 } } ] },
        { "id": "fl", "rotation": [30, 0, 0], "components": [ { "script": "flipObject", "fields": { "rotationSpeed": 60 } } ] },
        { "id": "r0", "components": [ { "script": "rotate" } ] },
        { "id": "f0", "components": [ { "script": "flipObject" } ] })",
                             snaps({44}));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string s = snapshotAt(r, 44);
    // Comparing the two scripts with each other would pass if both were wrong alike, so the result
    // is also held to fixed angles. After 45 degrees about the tilted axis the forward vector is
    // about (0.707, -0.354, 0.612), which gives a pitch of 20.70 and a yaw of 49.11.
    const auto a = poseOf(s, "r", "rot");
    expectNear3(poseOf(s, "fl", "rot"), a);
    // 45 frames at 1 degree about the tilted up axis; a turn about the world's
    // up would read [30, 45, 0].
    expectNear3(a, {20.7048, 49.1066, 22.2077}, 1e-3);
    // The defaults, 50 and 90 degrees a second, over 45 frames.
    expectNear3(poseOf(s, "r0", "rot"), {0, 37.5, 0});
    // Frames 0 to 44 make 0.75 s, so 50 degrees a second gives 37.5 and 90 gives 67.5.
    expectNear3(poseOf(s, "f0", "rot"), {0, 67.5, 0});
}

TEST(EnemiesEyeController, FacesItsTargetAndStaysWithoutOne) {
    RunResult r = runHazards(R"(
        { "id": "t", "position": [1, 0, 1] },
        { "id": "eye", "components": [ { "script": "EyeController", "fields": { "target": "t" } } ] },
        { "id": "blind", "rotation": [0, 10, 0], "components": [ { "script": "EyeController" } ] })",
                             "@0 snapshot\n@5 put t -1 0 0\n@5 snapshot\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // Seen from the origin, a target at (1, 0, 1) lies midway between +z, which is yaw 0, and +x,
    // which is yaw 90.
    expectNear3(poseOf(snapshotAt(r, 0), "eye", "rot"), {0, 45, 0});
    // The target is moved in the input of frame 5 and faced in that same frame. Straight along -x
    // is a yaw of -90, which the snapshot gives as 270.
    expectNear3(poseOf(snapshotAt(r, 5), "eye", "rot"), {0, 270, 0});
    // The starting yaw of 10 would be lost if a missing target were treated as a point to look at.
    expectNear3(poseOf(snapshotAt(r, 5), "blind", "rot"), {0, 10, 0});
    // Having no target is allowed: nothing is reported.
    EXPECT_TRUE(r.grep("\"ev\":\"error\"").empty()) << r.dump();
}

// ---- EnemyMusic ----------------------------------------------------------------------------------------

TEST(EnemiesEnemyMusic, PlaysEveryFrameWithinDistanceAndStopsAtIt) {
    // The music sits at (1, 2, 3); the player starts 12 away, comes to 5 and
    // then to exactly 10 (the default distance), which stops the sound.
    RunResult r = runHazards(R"(
        { "id": "player", "position": [13, 2, 3] },
        { "id": "music", "position": [1, 2, 3], "components": [ { "type": "AudioSource", "clip": "theme" },
            { "script": "EnemyMusic", "fields": { "player": "player", "audioSource": "music" } } ] })",
                             "@2 put player 1 2 8\n@4 put player 11 2 3\n", 6);
    ASSERT_EQ(r.status, 0) << r.err;
    // The player is 12 away in frames 0 and 1, 5 away in frames 2 and 3, and exactly 10 away from
    // frame 4. The command is given again in each frame, so a stop is expected even while nothing
    // is playing.
    std::vector<std::string> want;
    for (int f = 0; f < 6; ++f)
        want.push_back("{\"f\":" + std::to_string(f) + R"(,"ev":"audio","op":")" + (f == 2 || f == 3 ? "play" : "stop") +
                       R"(","obj":"music","clip":"theme","volume":1})");
    // Comparing the whole list also rules out a second audio line in any frame.
    EXPECT_EQ(r.grep(R"("ev":"audio")"), want) << r.dump();
}

}  // namespace
}  // namespace dusk::test
