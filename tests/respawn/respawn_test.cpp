// Kill volumes, the teleporter, the climb, the parkour checkpoints and the
// jump pads, run headless on a small floor with a player body, a stand-in
// touch HUD and a death counter.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/enemies/snapshot_reader.h"
#include "tests/support/harness.h"
#include "tests/support/snapshot_view.h"

namespace dusk::test {
namespace {

// Leaves the JSON object open after the frame number; the caller appends the remaining fields and
// the closing brace.
std::string f(int frame) { return "{\"f\":" + std::to_string(frame) + ","; }
// Some tests compare these strings with whole trace lines, so field order, spacing and the
// unquoted true or false must match the trace exactly.
std::string active(int frame, const std::string& obj, bool v) {
    return f(frame) + "\"ev\":\"active\",\"obj\":\"" + obj + "\",\"value\":" + (v ? "true" : "false") + "}";
}

// A fragment of a script's fields without a comma at either end, so whoever splices it in adds the
// separators. The values are ids of the bare HUD objects in the level below.
const char* kHud = R"("Joystick": "j", "LookAround": "l", "Jump": "ju", "Interact": "i", "Run": "r", "Aim": "a",
                      "PauseButton": "p")";

// `volumes` are extra objects (the volumes under test); the box falls from
// (10, 6, 0) unless something puts it elsewhere.
RunResult runLevel(const std::string& volumes, const std::string& input, int frames) {
    // The floor is 1 thick and centred at -0.5, so its top lies at y 0. The extra objects follow a
    // comma in the list, so `volumes` must hold at least one object and bring no comma at its
    // ends. The counter's yourNumber of 100 stays far above the highest count expected here, which
    // is 4.
    SceneFixture fx;
    fx.addScene("Level", R"({ "format": 1, "name": "Level", "objects": [
      { "id": "player", "tag": "Player", "position": [0, 0.95, -6],
        "components": [ { "type": "CharacterBody" }, { "type": "FirstPersonController" } ] },
      { "id": "floor", "position": [0, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [60, 1, 60] } ] },
      { "id": "box", "position": [10, 6, 0], "components": [ { "type": "Rigidbody" }, { "type": "BoxCollider", "size": [0.4, 0.4, 0.4] } ] },
      { "id": "spawn", "position": [3, 0.95, 3], "rotation": [0, 90, 0] },
      { "id": "spawn1", "position": [-3, 0.95, 8] }, { "id": "spawn2", "position": [-3, 0.95, 12] },
      { "id": "spawn3", "position": [-3, 0.95, 16] }, { "id": "spawn4", "position": [-3, 0.95, 20] },
      { "id": "spawn5", "position": [-3, 0.95, 24] },
      { "id": "black", "active": false },
      { "id": "j" }, { "id": "l" }, { "id": "ju" }, { "id": "i" }, { "id": "r" }, { "id": "a" }, { "id": "p" },
      { "id": "ads", "components": [ { "script": "Interstitial" },
          { "script": "FiveIntersitial", "fields": { "yourNumber": 100, "inter": "ads" } } ] },
      )" + volumes + " ] }");
    // The frame count must exceed the last frame a test scripts or checks, as with 16 for a
    // snapshot at 15.
    return fx.run("Level", input, {"--frames", std::to_string(frames)});
}

std::string volume(const std::string& id, const std::string& script, const std::string& fields,
                   const std::string& at = "[0, 1, 0]") {
    // The trigger is 2 units wide, so at the default place it spans -1 to 1 in x and z and 0 to 2
    // in y. That leaves the player's start at z -6 outside. `at` is a JSON array as text, and
    // `fields` is the inside of a JSON object.
    return R"({ "id": ")" + id + R"(", "position": )" + at +
           R"(, "components": [ { "type": "BoxCollider", "size": [2, 2, 2], "trigger": true },
               { "script": ")" + script + R"(", "fields": { )" + fields + " } } ] }";
}

// Returns the counter as the text in the snapshot, so it is compared with strings such as "2". The
// input script must take a snapshot at that frame.
std::string deaths(const RunResult& r, int frame) {
    return fieldOf(snapshotAt(r, frame), "ads", "FiveIntersitial", "countforDeath");
}

// Three scripts share one course of events and differ in delay, hiding order and counting, which
// the table holds. The player is moved at once; only the black screen and the HUD wait for the
// delay.
TEST(RespawnBlackScreen, PlayerIsPutAtTheSpawnBehindTheBlackScreenAndGetsTheHudBackAfterTheDelay) {
    struct Case {
        const char* script;
        std::string fields;
        // Frames between the screen going black and clearing, at 60 a second: 150 is 2.5 seconds,
        // 120 is 2 and 90 is 1.5.
        int delayFrames;
        std::vector<const char*> hideOrder;
        // The player enters twice, so a script that counts deaths ends at 2, although its second
        // entry changes nothing on the screen.
        const char* counted;
    };
    // Made a std::string because two character literals cannot be joined with +.
    const std::string hud = kHud;
    const std::vector<Case> cases = {
        {"DieScript", R"("SpawnPoint": "spawn", "Player": "player", "BlackScreen": "black", )" + hud + R"(, "AdShowing": "ads")",
         150, {"j", "l", "ju", "i", "r", "a", "p"}, "2"},
        {"DieMannequin", R"("Player": "player", "SpawnPoint": "spawn", "BlackScreen": "black", )" + hud, 120,
         {"j", "l", "ju", "i", "r", "a", "p"}, "0"},
        {"ParkourDie", R"("Player": "player", "SpawnPoint": "spawn", "AdShowing": "ads", "BlackScreen": "black", )" + hud,
         90, {"p", "j", "l", "ju", "i", "r", "a"}, "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // The box falls through the volume first; then the player enters twice,
        // the second time while the screen is still black.
        const int second = 40;
        // The second entry at frame 40 comes before even the shortest delay ends at 110, and the
        // snapshot at 260 comes after the longest ends at 170.
        RunResult r = runLevel(volume("kill", c.script, c.fields),
                               "@1 put box 0 1.5 0\n@20 put player 0 1 0\n@20 snapshot\n@" + std::to_string(second) +
                                   " put player 0 1 0\n@260 snapshot\n",
                               262);
        ASSERT_EQ(r.status, 0) << r.err;
        // The black screen and seven HUD objects change once each way: 8 at the entry and 8 at the
        // end of the delay make 16.
        EXPECT_TRUE(r.grep("\"ev\":\"active\"").size() == 16u) << r.dump();  // nothing from the box, nothing twice
        std::vector<std::string> entry = {active(20, "black", true)};
        for (const char* o : c.hideOrder) entry.push_back(active(20, o, false));
        EXPECT_TRUE(r.inOrder(entry)) << r.dump();
        // Counted from the first entry, so the second one at frame 40 must not restart the delay:
        // DieScript clears at 20 + 150 = 170.
        const int back = 20 + c.delayFrames;
        std::vector<std::string> restore = {active(back, "black", false)};
        // The HUD returns in this one order for all three scripts, even for ParkourDie, which
        // hides the pause button first.
        for (const char* o : {"j", "l", "ju", "i", "r", "a", "p"}) restore.push_back(active(back, o, true));
        EXPECT_TRUE(r.inOrder(restore)) << r.dump();
        // Already at the spawn point, facing its way, in the frame the screen goes black.
        expectNear3(poseOf(snapshotAt(r, 20), "player"), {3, 0.95, 3}, 0.05);
        expectNear3(poseOf(snapshotAt(r, 20), "player", "rot"), {0, 90, 0});
        EXPECT_EQ(deaths(r, 260), c.counted);
        EXPECT_TRUE(r.grep("\"ev\":\"error\"").empty()) << r.dump();
    }
}

// The delay must run on game time that stops with the pause; a delay on real time or plain frame
// count would clear the screen at frame 170, while still paused.
TEST(RespawnBlackScreen, APauseHoldsTheBlackScreenUntilTheRestOfTheDelayHasRunAfterResuming) {
    // Half a second of the 2.5 runs before the pause; the other 2 seconds
    // only after resuming.
    const std::string vols =
        volume("kill", "DieScript", R"("SpawnPoint": "spawn", "Player": "player", "BlackScreen": "black", )" +
                                        std::string(kHud) + R"(, "AdShowing": "ads")") +
        R"(, { "id": "pp", "active": false }, { "id": "menu", "components": [ { "script": "pause", "fields": {
            "pausePNL": "pp", "optionsPNL": "pp", "loader": "pp", "joystick": "pp", "look": "pp", "jump": "pp",
            "sprint": "pp", "paus": "pp", "tipPanel": "pp", "Key": "pp", "Times": "pp", "Shoot": "pp", "Trigger": "pp" } } ] })";
    // From 20 to 50 the delay uses 30 of its 150 frames. The other 120 start at the resume, so the
    // screen clears at 200 + 120 = 320. The menu's fields all name the spare object "pp", so
    // pausing leaves the black screen and the HUD under test alone.
    RunResult r = runLevel(vols, "@20 put player 0 1 0\n@50 call menu pause Pause\n@200 call menu pause Resume\n", 330);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> blacks = r.grep("\"obj\":\"black\"");
    // Comparing the whole list also rules out an extra change of the black screen during the
    // pause.
    EXPECT_EQ(blacks, (std::vector<std::string>{active(20, "black", true), active(320, "black", false)})) << r.dump();
    EXPECT_TRUE(r.has(active(320, "p", true))) << r.dump();
}

// The box enters first and the player later, so the snapshots at 5 and 20 separate what happens
// for any body from what happens for the player alone.
TEST(RespawnInstant, DieMovesPlayerAndEnemyOnlyForThePlayerButAlwaysHidesItsButtons) {
    // The enemy faces 30 and its respawn point 200, so the snapshot can tell a kept rotation from
    // a copied one.
    const std::string die = volume("kill", "Die", R"("Player": "player", "Respawner": "spawn", "Enemy": "enemy",
        "RespawnerEnemy": "enemySpawn", "intersitial": "ads", "btn": "b1", "btn2": "b2")") +
                            R"(, { "id": "enemy", "position": [5, 0, 5], "rotation": [0, 30, 0] },
                               { "id": "enemySpawn", "position": [-5, 0, -5], "rotation": [0, 200, 0] },
                               { "id": "b1" }, { "id": "b2" })";
    RunResult r = runLevel(die, "@1 put box 0 1.5 0\n@5 snapshot\n@20 put player 0 1 0\n@20 snapshot\n", 22);
    ASSERT_EQ(r.status, 0) << r.err;
    // The box's entry hides both buttons and nothing else.
    const std::string early = snapshotAt(r, 5);
    EXPECT_TRUE(r.inOrder({active(1, "b1", false), active(1, "b2", false)})) << r.dump();
    // Still at the level's starting position, so the box's entry moved nobody.
    expectNear3(poseOf(early, "player"), {0, 0.95, -6}, 0.05);
    EXPECT_EQ(deaths(r, 5), "0");
    const std::string snap = snapshotAt(r, 20);
    expectNear3(poseOf(snap, "player"), {3, 0.95, 3}, 0.05);
    expectNear3(poseOf(snap, "player", "rot"), {0, 90, 0});
    expectNear3(poseOf(snap, "enemy"), {-5, 0, -5});
    expectNear3(poseOf(snap, "enemy", "rot"), {0, 30, 0});  // the enemy keeps its facing
    // Two bodies entered but only the player's entry counts.
    EXPECT_EQ(deaths(r, 20), "1");
}

// These scripts do not ask who entered: the box's fall moves the player from a distance, and the
// player's own entry at frame 20 then shows whether the volume is still there.
TEST(RespawnInstant, RespawnAndPortalActOnAnythingThatEnters) {
    struct Case {
        const char* name;
        std::string volumes;
        // The spawn point faces 90, so 45 means the script moved only the position and 90 means it
        // took the rotation as well.
        std::array<double, 3> rot;  // the player's facing afterwards (it faced 45 before)
        const char* counted;
        bool portalHidden;
    };
    const std::vector<Case> cases = {
        {"respawn", volume("v", "respawn", R"("Player": "player", "RespawnPoint": "spawn", "count": "ads")"), {0, 45, 0}, "2",
         false},
        {"portal stays", volume("v", "NewPortal", R"("Player": "player", "Spawner": "spawn", "PortalSelf": "v")"), {0, 90, 0},
         "0", false},
        {"portal closes", volume("v", "NewPortal", R"("Player": "player", "Spawner": "spawn", "ClosedOnEnter": true, "PortalSelf": "v")"),
         {0, 90, 0}, "0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The box's fall through the volume acts as the player's entry would.
        RunResult r = runLevel(c.volumes, "@1 turn player 0 45 0\n@2 put box 0 1.5 0\n@4 snapshot\n@20 put player 0 1 0\n@22 snapshot\n", 24);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string snap = snapshotAt(r, 4);
        expectNear3(poseOf(snap, "player"), {3, 0.95, 3}, 0.05);
        expectNear3(poseOf(snap, "player", "rot"), c.rot);
        // PortalSelf names the volume itself, so closing switches off the object that holds the
        // trigger. An open portal must give no such line, hence the comparison with the flag.
        EXPECT_EQ(r.has(active(2, "v", false)), c.portalHidden) << r.dump();
        // For the respawn script the count of 2 is the box's entry plus the player's; the portals
        // leave it at 0.
        EXPECT_EQ(deaths(r, 22), c.counted);
        // A closed portal is gone; an open one takes the player again.
        // (The box that fell through lies where the player is put, so the body is pushed aside a little.)
        const double x = poseOf(snapshotAt(r, 22), "player")[0];
        // The player was put at x 0 and the spawn point is at x 3, so x tells whether the volume
        // fired again.
        if (c.portalHidden) EXPECT_LT(x, 1.0);
        else EXPECT_NEAR(x, 3.0, 0.05);
    }
}

// A second climb during the black screen must move the player again without starting another
// screen.
TEST(RespawnClimb, ClimbPutsThePlayerOnTopBehindATwoSecondBlackScreenEachTime) {
    const std::string climb = R"({ "id": "wall", "components": [ { "script": "ClimbTheWall", "fields": {
        "BlackScreen": "black", "Player": "player", "SpawnPoint": "spawn" } } ] })";
    RunResult r = runLevel(climb, "@10 call wall ClimbTheWall ClimbTheWallPlease\n@10 snapshot\n@40 put player 0 0.95 0\n"
                                  "@70 call wall ClimbTheWall ClimbTheWallPlease\n@70 snapshot\n",
                           200);
    ASSERT_EQ(r.status, 0) << r.err;
    // The first climb clears the screen at 10 + 120 = 130. The run lasts past 70 + 120 = 190, so a
    // second delay started by the climb at 70 would show up as an extra line here.
    EXPECT_EQ(r.grep("\"ev\":\"active\""),
              (std::vector<std::string>{active(10, "black", true), active(130, "black", false)}));
    expectNear3(poseOf(snapshotAt(r, 10), "player"), {3, 0.95, 3}, 0.05);
    // The player was moved to the origin at frame 40, so standing at the spawn point again proves
    // that the second climb acted.
    expectNear3(poseOf(snapshotAt(r, 70), "player"), {3, 0.95, 3}, 0.05);
    EXPECT_EQ(deaths(r, 70), "0");  // a climb is no death
}

// Two checkpoints and the respawn volume; `check3`, `check4` point at the
// first checkpoint and `check2` (flag 5) at the second, as the course wires them.
std::string course(const std::string& cp1Flags = "", const std::string& cp2Flags = "") {
    // Builds a checkpoint and its inactive panel, named after the id with "Panel" added. `flags`
    // follows the last field directly, so it is either empty or starts with a comma.
    auto cp = [](const std::string& id, const std::string& at, const std::string& flags, const std::string& opens) {
        return volume(id, "CheckPoint", R"("joystick": "j", "look": "l", "jump": "ju", "sprint": "r", "paus": "p",
            "OpenedPanel": ")" + id + R"(Panel", "TriggerCheckPoint": ")" + id + R"(", "Trigger_Closed": "killA",
            "Trigger_Closed_1": "killA", "Trigger_Closed_2": "killA", "Trigger_Closed_3": "killA", "Trigger_Closed_4": "killA",
            "Trigger_Opened": ")" + opens + "\"" + flags,
                      at) + R"(, { "id": ")" + id + R"(Panel", "active": false })";
    };
    // Checkpoint 1 covers z 5 to 7 and checkpoint 2 covers z 11 to 13, so a player put at z 0, 6
    // or 12 touches one at most. The fall volume lies well away at (20, 1, 20).
    return cp("cp1", "[0, 1, 6]", cp1Flags, "killB") + ", " + cp("cp2", "[0, 1, 12]", cp2Flags, "killB") + ", " +
           volume("fall", "respawns", R"("Player": "player", "RespawnPoint": "spawn", "RespawnPoint1": "spawn1",
               "RespawnPoint2": "spawn2", "RespawnPoint3": "spawn3", "RespawnPoint4": "spawn4", "RespawnPoint5": "spawn5",
               "count": "ads", "check": "cp1", "check1": "cp2", "check2": "cp2", "check3": "cp1", "check4": "cp1")",
                  "[20, 1, 20]") +
           R"(, { "id": "killA" }, { "id": "killB", "active": false })";
}

TEST(RespawnCheckpoints, TakingADecliningAndFallingToThePointOfTheHighestFlag) {
    // Reach checkpoint 1 and decline, reach it again and take it; take
    // checkpoint 2; fall: the player lands at flag 2's point, counted three times.
    RunResult r = runLevel(course(),
                           "@5 put player 0 0.95 6\n@6 call cp1 CheckPoint DontCheckPoint\n@7 put player 0 0.95 0\n"
                           "@9 put player 0 0.95 6\n@10 call cp1 CheckPoint SetCheckPoint1\n@11 snapshot\n"
                           "@12 put player 0 0.95 12\n@13 call cp2 CheckPoint SetCheckPoint2\n"
                           "@14 turn player 0 30 0\n@15 put player 20 1 20\n@15 snapshot\n",
                           16);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> reach = {};
    for (const char* o : {"j", "l", "ju", "r", "p"}) reach.push_back(active(5, o, false));
    reach.push_back(active(5, "cp1Panel", true));
    for (const char* o : {"j", "l", "ju", "r", "p"}) reach.push_back(active(6, o, true));
    reach.push_back(active(6, "cp1Panel", false));
    // At this second visit only the panel is listed; the HUD hiding was already checked in full at
    // frame 5.
    reach.push_back(active(9, "cp1Panel", true));  // declined, so it asks again
    // Taking the checkpoint swaps the kill volumes, removes the checkpoint and its panel, and
    // gives the HUD back, with the first and last HUD objects standing for the rest.
    for (const std::string& l : {active(10, "killA", false), active(10, "killB", true), active(10, "cp1", false),
                                 active(10, "cp1Panel", false), active(10, "j", true), active(10, "p", true)})
        reach.push_back(l);
    EXPECT_TRUE(r.inOrder(reach)) << r.dump();
    // The fields are searched as text, so they must appear in this order with no spaces between
    // them.
    EXPECT_EQ(fieldsOf(snapshotAt(r, 11), "cp1", "CheckPoint").find(R"("bool1":true,"bool2":false,"bool3":false)") !=
                  std::string::npos,
              true)
        << snapshotAt(r, 11);
    const std::string snap = snapshotAt(r, 15);
    expectNear3(poseOf(snap, "player"), {-3, 0.95, 12}, 0.05);
    expectNear3(poseOf(snap, "player", "rot"), {0, 30, 0});  // the facing it had while falling
    // One for the fall itself and one for each flag in effect, 1 + 2 = 3. Checkpoint 1 has been
    // inactive since frame 10, yet its flag is still read.
    EXPECT_EQ(deaths(r, 15), "3");
}

TEST(RespawnCheckpoints, EachFlagLeadsToItsPointThroughTheCoursesPairing) {
    struct Case {
        const char* name;
        std::string cp1, cp2;
        std::array<double, 3> at;
        // One plus the number of flags read from the right checkpoint: bool1, bool4 and bool5 in
        // the last row give 4, while the landing point follows the highest flag alone.
        const char* counted;
    };
    const std::vector<Case> cases = {
        {"no flag", "", "", {3, 0.95, 3}, "1"},
        {"flag 1", R"(, "bool1": true)", "", {-3, 0.95, 8}, "2"},
        // Flag 2 is read from check1 only: set on checkpoint 1 it counts for nothing.
        {"flag 2 elsewhere", R"(, "bool2": true)", "", {3, 0.95, 3}, "1"},
        {"flags 3 and 4", R"(, "bool3": true, "bool4": true)", "", {-3, 0.95, 20}, "3"},
        {"flag 5 wins", R"(, "bool1": true, "bool4": true)", R"(, "bool5": true)", {-3, 0.95, 24}, "4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flags are preset in the scene, so no checkpoint has to be visited and a single entry
        // at frame 5 settles both place and count.
        RunResult r = runLevel(course(c.cp1, c.cp2), "@5 put player 20 1 20\n@5 snapshot\n", 6);
        ASSERT_EQ(r.status, 0) << r.err;
        expectNear3(poseOf(snapshotAt(r, 5), "player"), c.at, 0.05);
        EXPECT_EQ(deaths(r, 5), c.counted);
    }
}

// Actions 2 to 5 clear the other flags among the first four, while the plain action and action 1
// clear none. bool5 stays true throughout.
TEST(RespawnCheckpoints, NumberedActionsWriteTheirFlagsAndLeaveTheRest) {
    struct Case {
        const char* action;
        const char* flags;  // bool1..bool5 after the action, starting from all set but 2
    };
    const Case cases[] = {
        {"SetCheckPoint", R"("bool1":true,"bool2":false,"bool3":true,"bool4":true,"bool5":true)"},
        {"SetCheckPoint1", R"("bool1":true,"bool2":false,"bool3":true,"bool4":true,"bool5":true)"},
        {"SetCheckPoint2", R"("bool1":false,"bool2":true,"bool3":false,"bool4":false,"bool5":true)"},
        {"SetCheckPoint3", R"("bool1":false,"bool2":false,"bool3":true,"bool4":false,"bool5":true)"},
        {"SetCheckPoint4", R"("bool1":false,"bool2":false,"bool3":false,"bool4":true,"bool5":true)"},
        {"SetCheckPoint5", R"("bool1":false,"bool2":false,"bool3":false,"bool4":false,"bool5":true)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // The action is called directly, without the player entering, so the flags can only come
        // from the preset and this one call. bool2 starts false, which lets action 2 be seen
        // setting it.
        RunResult r = runLevel(course(R"(, "bool1": true, "bool3": true, "bool4": true, "bool5": true)"),
                               std::string("@3 call cp1 CheckPoint ") + c.action + "\n@3 snapshot\n", 4);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(fieldsOf(snapshotAt(r, 3), "cp1", "CheckPoint").find(c.flags), std::string::npos)
            << fieldsOf(snapshotAt(r, 3), "cp1", "CheckPoint");
        // Whatever the number, each action also swaps the kill volumes and switches the checkpoint
        // off.
        EXPECT_TRUE(r.inOrder({active(3, "killA", false), active(3, "killB", true), active(3, "cp1", false)})) << r.dump();
    }
}

// A pad changes the player's jump speed for later jumps, not only while it is touched. The player
// is therefore moved to x 6, clear of both pads, before each jump after a pad.
TEST(RespawnJumpPads, SuperjumpThrowsHighUntilANormalPadSetsElevenAgain) {
    // The pads are 2 units wide around z -10 and -14, so they overlap neither each other nor the
    // player's start at z -6, and the first jump is an ordinary one.
    const std::string pads = volume("high", "superjump", R"("controller": "player")", "[0, 1, -10]") + ", " +
                             volume("low", "mceno", R"("controller": "player")", "[0, 1, -14]");
    // Jump before any pad (speed 5), after the high pad (100), after the low one (11).
    RunResult r = runLevel(pads,
                           "@5 key Space\n@20 snapshot\n@60 put player 0 0.95 -10\n@62 put player 6 0.95 -10\n"
                           "@70 key Space\n@100 snapshot\n@101 put player 0 0.95 -14\n@102 put player 6 0.95 -14\n"
                           "@105 put player 6 0.95 -14\n@110 key Space\n@125 snapshot\n",
                           126);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_LT(poseOf(snapshotAt(r, 20), "player")[1], 2.5);   // about 1.3 up at most
    // At speed 100 half a second covers close to 50 units, while at 11 it covers less than 6, so
    // 30 separates the two clearly.
    EXPECT_GT(poseOf(snapshotAt(r, 100), "player")[1], 30.0);  // still climbing half a second in
    // Taken 15 frames, a quarter of a second, after the jump. In that time speed 5 rises at most
    // 1.25 and speed 100 about 25, so the two limits below exclude both.
    const double low = poseOf(snapshotAt(r, 125), "player")[1];
    EXPECT_GT(low, 3.5);  // 11 lifts well over the normal jump...
    EXPECT_LT(low, 8.0);  // ...and far below the high one
}

}  // namespace
}  // namespace dusk::test
