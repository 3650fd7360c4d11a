// The locks watch the player's carried-tool flags every frame and are used by
// their buttons. The carry controller sits switched off on `pu`, so its flags
// are exactly what the scene gives them and what the locks write. Every field
// sits on its own root object: use volumes start hidden, use buttons and
// intact barriers shown, so every change the locks make writes a line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/props/locks_trace.h"
#include "tests/support/harness.h"

namespace dusk::test {
namespace {

using props::active;
using props::destroyed;
using props::fieldsOf;
using props::frameLines;

// These names serve three ends: fields of the carry controller, suffixes of the Only_ scenes, and
// the list of flags checked after each use. A new flag added here gets its own scene at once.
const std::vector<std::string> kAllFlags = {"yellowKeyTake", "SilverKeyTake", "Key_2",
                                            "HammerTake",    "ShovelTake",    "RedKeyTake"};

/// The lock scene; `flags` is the carry controller's field list ("\"Key_2\": true").
std::string lockScene(const std::string& name, const std::string& flags) {
    // The three key locks have the same shape, so their objects are generated, with ids made from
    // the class name: YellowLock gets YellowLock_vol, YellowLock_btn and YellowLock_body. Each
    // round ends in a comma because more objects follow.
    std::string keyLocks;
    for (const char* cls : {"YellowLock", "SilverLock", "UseRedLock"}) {
        const std::string p = cls;
        keyLocks += R"({ "id": ")" + p + R"(_vol", "active": false }, { "id": ")" + p + R"(_btn" },
          { "id": ")" + p + R"(_body", "components": [ { "type": "BoxCollider" }, { "type": "Rigidbody", "kinematic": true } ] },
          { "id": ")" + p + R"(", "components": [ { "script": ")" + p + R"(", "fields": { "pickUp": "pu",
            "lockTrigger": ")" + p + R"(_vol", "button": ")" + p + R"(_btn", "lockObject": ")" + p + R"(_body" } } ] },)";
    }
    std::string mannequins;
    // Gives m1 to m4, the moving mannequins, and mt1 to mt4, their trigger objects. RedLock's
    // fields below refer to them by these ids.
    for (int i = 1; i <= 4; ++i) {
        const std::string n = std::to_string(i);
        mannequins += R"({ "id": "m)" + n + R"(", "components": [ { "script": "MovingObstacle" } ] }, { "id": "mt)" + n + R"(" },)";
    }
    // The order of the lock objects matters: the first-frame test expects their trace lines in
    // this order, so moving a lock here means moving its row in kWatched too. Key_2 under
    // UseShovel is an object reference, not the carry flag of the same name. The two spawn objects
    // differ in position and rotation, so a copied pose shows up in a snapshot.
    return R"({ "format": 1, "name": ")" + name + R"(", "clips": { "crash": "sounds/crash.wav" }, "objects": [
      { "id": "pu", "components": [ { "script": "PickUpScript", "enabled": false, "fields": { )" + flags + R"( } } ] },
      )" + keyLocks + R"(
      { "id": "hm_vol", "active": false }, { "id": "hm_btn" }, { "id": "hm_wall" }, { "id": "hm_broken", "active": false },
      { "id": "hm_audio", "components": [ { "type": "AudioSource" } ] },
      { "id": "UseHammer", "components": [ { "script": "UseHammer", "fields": { "pickUp": "pu", "hammerTrigger": "hm_vol",
        "button": "hm_btn", "hammerWall": "hm_wall", "destroyWall": "hm_broken", "WallBreak": "hm_audio", "WallClip": "crash" } } ] },
      { "id": "sh_vol", "active": false }, { "id": "sh_btn" }, { "id": "sh_grave" }, { "id": "sh_key", "active": false },
      { "id": "UseShovel", "components": [ { "script": "UseShovel", "fields": { "pickUp": "pu", "GraveTrigger": "sh_vol",
        "button": "sh_btn", "GraveObject": "sh_grave", "Key_2": "sh_key" } } ] },
      )" + mannequins + R"(
      { "id": "rl_vol", "active": false }, { "id": "rl_btn" }, { "id": "rl_whisper", "active": false },
      { "id": "rl_body", "components": [ { "type": "BoxCollider" }, { "type": "Rigidbody", "kinematic": true } ] },
      { "id": "rl_spawn", "position": [0, 1, 0] }, { "id": "rl_spawn_to", "position": [4, 1, -2], "rotation": [0, 90, 0] },
      { "id": "rl_board" },
      { "id": "RedLock", "components": [ { "script": "RedLock", "fields": { "pickUp": "pu",
        "mannequin_1": "m1", "mannequin_2": "m2", "mannequin_3": "m3", "mannequin_4": "m4",
        "mannequinTrigger_1": "mt1", "mannequinTrigger_2": "mt2", "mannequinTrigger_3": "mt3", "mannequinTrigger_4": "mt4",
        "lockTrigger": "rl_vol", "button": "rl_btn", "lockObject": "rl_body", "whisperSound": "rl_whisper",
        "spawnPoint_1": "rl_spawn", "spawnPoint_Position": "rl_spawn_to", "billboard": "rl_board" } } ] },
      { "id": "cb_btn" }, { "id": "cb_vol" },
      { "id": "cb_w1", "components": [ { "type": "BoxCollider" }, { "type": "Rigidbody", "kinematic": true } ] },
      { "id": "cb_w2", "components": [ { "type": "BoxCollider" }, { "type": "Rigidbody", "kinematic": true } ] },
      { "id": "UsedCrowbar", "components": [ { "script": "UsedCrowbar", "fields": { "Wood_1": "cb_w1", "Wood_2": "cb_w2",
        "Button_1": "cb_btn", "Trigger_1": "cb_vol", "pickUp": "pu" } } ] }
    ] })";
}

std::string raised(const std::string& flag) { return "\"" + flag + "\": true"; }

// Joins the flags with commas between them only, as lockScene closes the braces right after the
// list and a trailing comma would spoil the JSON.
std::string allRaised() {
    std::string s;
    for (const auto& f : kAllFlags) s += (s.empty() ? "" : ", ") + raised(f);
    return s;
}

// Holds seven scenes that differ only in the raised flags: one with all six, and one for each flag
// alone.
class PropsLocks : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        fx_ = new SceneFixture;
        fx_->addScene("AllRaised", lockScene("AllRaised", allRaised()));
        for (const auto& f : kAllFlags) fx_->addScene("Only_" + f, lockScene("Only_" + f, raised(f)));
    }
    static void TearDownTestSuite() {
        delete fx_;
        fx_ = nullptr;
    }
    // The default of 4 gives frames 0 to 3, enough for a use in frame 1 and a last snapshot in
    // frame 3. Tests that need more time call the fixture directly.
    static RunResult run(const std::string& scene, const std::string& input, const std::string& frames = "4") {
        return fx_->run(scene, input, {"--frames", frames});
    }
    static SceneFixture* fx_;
};
SceneFixture* PropsLocks::fx_ = nullptr;

// Ties a carry flag to the lock that watches it and to the two objects the watch switches. The
// crowbar has no row, since no carry flag in these scenes arms it.
struct Watched {
    const char* flag;
    const char* lock;  // the lock object, named like its class
    const char* volume;
    const char* button;
};
// In scene order.
const std::vector<Watched> kWatched = {
    {"yellowKeyTake", "YellowLock", "YellowLock_vol", "YellowLock_btn"},
    {"SilverKeyTake", "SilverLock", "SilverLock_vol", "SilverLock_btn"},
    {"Key_2", "UseRedLock", "UseRedLock_vol", "UseRedLock_btn"},
    {"HammerTake", "UseHammer", "hm_vol", "hm_btn"},
    {"ShovelTake", "UseShovel", "sh_vol", "sh_btn"},
    {"RedKeyTake", "RedLock", "rl_vol", "rl_btn"},
};

// Runs each single-flag scene without input and compares the whole list of activity changes in
// frame 0. With only Key_2 raised, that is UseRedLock_vol switched on and the buttons of the other
// five locks switched off, in scene order.
TEST_F(PropsLocks, EachFlagArmsOnlyItsOwnLockAndTheWatchNeverShowsAButton) {
    for (const Watched& armed : kWatched) {
        SCOPED_TRACE(armed.flag);
        RunResult r = run(std::string("Only_") + armed.flag, "");
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<std::string> expected;
        for (const Watched& w : kWatched) {
            // Both loops walk kWatched by reference, so equal addresses mean the same row.
            if (&w == &armed) {
                expected.push_back(active(0, w.volume, true));
                // RedLock also hides its billboard when armed, right after showing its volume, so
                // its scene has one line more than the others.
                if (std::string(w.lock) == "RedLock") expected.push_back(active(0, "rl_board", false));
            } else {
                // An unarmed lock's volume is hidden from the start, so switching it off again
                // writes nothing and only the button leaves a line.
                expected.push_back(active(0, w.button, false));
            }
        }
        std::vector<std::string> f0;
        // Only activity changes are compared here; other kinds of events in the first frame are
        // left out.
        for (const auto& line : frameLines(r, 0))
            if (line.find("\"ev\":\"active\"") != std::string::npos) f0.push_back(line);
        EXPECT_EQ(f0, expected) << r.dump();
        // A steady flag changes nothing later on.
        for (int f = 1; f < 4; ++f) EXPECT_TRUE(frameLines(r, f).empty()) << r.dump();
        EXPECT_TRUE(props::errors(r).empty()) << r.dump();
    }
}

// One use action with its expected effects. The lock name doubles as object id and script class,
// so it is passed twice wherever both are needed.
struct UseCase {
    const char* lock;
    const char* action;
    const char* flag;  // lowered by the action; "" for none that the scene can raise
    const char* usedField;
    std::vector<std::string> lines;  // frame 1, in order
};

// Each case gets its own run of the scene with all flags raised, so no lock sees the effects of
// another one's use.
TEST_F(PropsLocks, UseActionsReleaseInTheirOrderLowerOnlyTheirFlagAndRecordTheUse) {
    // Frame 0 has already shown each watched volume and left the buttons on, so hiding them in
    // frame 1 writes lines. The billboard went off in frame 0 and is therefore not in RedLock's
    // list. Releasing a lock body writes no line either; the physics test covers that.
    const std::vector<UseCase> cases = {
        {"YellowLock", "UsedKey", "yellowKeyTake", "isUsed",
         {active(1, "YellowLock_btn", false), active(1, "YellowLock_vol", false)}},
        {"SilverLock", "UsedKey", "SilverKeyTake", "isUsed",
         {active(1, "SilverLock_btn", false), active(1, "SilverLock_vol", false)}},
        {"UseRedLock", "UsedKey", "Key_2", "isUsed",
         {active(1, "UseRedLock_btn", false), active(1, "UseRedLock_vol", false)}},
        {"UseHammer", "UsedHammer", "HammerTake", "isUsed",
         {active(1, "hm_wall", false), active(1, "hm_broken", true), active(1, "hm_btn", false),
          active(1, "hm_vol", false),
          R"({"f":1,"ev":"audio","op":"oneshot","obj":"hm_audio","clip":"crash","volume":1})", destroyed(1, "hm_btn")}},
        {"UseShovel", "UsedShovel", "ShovelTake", "isUsed",
         {active(1, "sh_grave", false), active(1, "sh_btn", false), active(1, "sh_key", true),
          active(1, "sh_vol", false), destroyed(1, "sh_btn")}},
        {"RedLock", "UsedKey", "RedKeyTake", "isUsed",
         {active(1, "rl_btn", false), active(1, "rl_vol", false), active(1, "mt1", false), active(1, "mt2", false),
          active(1, "mt3", false), active(1, "mt4", false), active(1, "rl_whisper", true), destroyed(1, "rl_btn")}},
        {"UsedCrowbar", "Break_1", "", "isBreaked", {active(1, "cb_btn", false), active(1, "cb_vol", false)}},
    };
    for (const UseCase& c : cases) {
        SCOPED_TRACE(c.lock);
        RunResult r = run("AllRaised", std::string("@1 call ") + c.lock + " " + c.lock + " " + c.action +
                                           "\n@1 snapshot\n@3 snapshot\n");
        ASSERT_EQ(r.status, 0) << r.err;
        // Equality of the whole list checks the order and also that nothing else happened in the
        // frame; frameLines has already dropped the snapshot requested for it.
        EXPECT_EQ(frameLines(r, 1), c.lines) << r.dump();
        const std::string flags = fieldsOf(r, 1, "pu", "PickUpScript");
        // For YellowLock this looks for "yellowKeyTake":false and for true on the other five.
        // Snapshots have no space after the colon, unlike the scene text built by raised.
        for (const auto& f : kAllFlags)
            EXPECT_NE(flags.find("\"" + f + "\":" + (f == c.flag ? "false" : "true")), std::string::npos)
                << f << " in " << flags;
        EXPECT_NE(fieldsOf(r, 1, c.lock, c.lock).find(std::string("\"") + c.usedField + "\":true"),
                  std::string::npos)
            << r.dump();
        // With the flag lowered the watch keeps the volume off; a destroyed
        // button is simply gone.
        EXPECT_TRUE(frameLines(r, 2).empty()) << r.dump();
        // Looks again two frames after the use, since the watch has run in between and must not
        // have reset the record.
        EXPECT_NE(fieldsOf(r, 3, c.lock, c.lock).find(std::string("\"") + c.usedField + "\":true"),
                  std::string::npos);
        EXPECT_TRUE(props::errors(r).empty()) << r.dump();
    }
}

TEST_F(PropsLocks, RedLockStopsTheMannequinsAndBothSelfClosingLocksSwitchOffFiveSecondsLater) {
    // At 0.5 s a frame, a delayed call of 5 s made in frame 1 is due in frame 11.
    RunResult r = fx_->run("AllRaised",
                           "@1 call RedLock RedLock UsedKey\n@1 call UseShovel UseShovel UsedShovel\n"
                           "@1 snapshot\n@10 snapshot\n@11 snapshot\n",
                           {"--frames", "12", "--dt", "0.5"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The comma in the pattern belongs to the check: without it a speed such as 0.5 would match as
    // well.
    for (const char* m : {"m1", "m2", "m3", "m4"})
        EXPECT_NE(fieldsOf(r, 1, m, "MovingObstacle").find("\"speed\":0,"), std::string::npos) << m;
    // Frame 10 is only 4.5 s after the use, so both scripts must still be on. Together with the
    // checks on frame 11 this pins the delay to the exact frame.
    EXPECT_TRUE(props::enabledIn(r, 10, "RedLock", "RedLock"));
    EXPECT_TRUE(props::enabledIn(r, 10, "UseShovel", "UseShovel"));
    // Switching a script off writes no trace line, so the shovel's destroyed volume is all that
    // frame 11 shows; the snapshot has to prove the rest.
    EXPECT_EQ(frameLines(r, 11), std::vector<std::string>{destroyed(11, "sh_vol")}) << r.dump();
    EXPECT_FALSE(props::enabledIn(r, 11, "RedLock", "RedLock"));
    EXPECT_FALSE(props::enabledIn(r, 11, "UseShovel", "UseShovel"));
}

TEST_F(PropsLocks, CarriedRedKeyDragsTheSpawnPointAlongEveryFrame) {
    // The target is moved and turned in frame 2 and the snapshot is taken in that same frame, so
    // the spawn point has to follow without a frame of lag. A copy made only once, in frame 0,
    // would fail.
    RunResult r = run("Only_RedKeyTake",
                      "@0 snapshot\n@2 put rl_spawn_to 7 0 1\n@2 turn rl_spawn_to 0 45 0\n@2 snapshot\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // The spawn point started at 0, 1, 0 without rotation, so this pose can only come from the
    // target. The lookup includes the closing quote of the id and so does not pick up rl_spawn_to.
    EXPECT_EQ(props::objectOf(r, 0, "rl_spawn"),
              R"({"id":"rl_spawn","active":true,"layer":0,"parent":null,"pos":[4,1,-2],"rot":[0,90,0]})");
    EXPECT_EQ(props::objectOf(r, 2, "rl_spawn"),
              R"({"id":"rl_spawn","active":true,"layer":0,"parent":null,"pos":[7,0,1],"rot":[0,45,0]})");
}

TEST_F(PropsLocks, ReusingTheKey2LockLowersItsFlagAgainAndKeepsItUsed) {
    // Using UseRedLock destroys none of its objects, so the second call finds them all in place,
    // already hidden.
    RunResult r = run("AllRaised",
                      "@1 call UseRedLock UseRedLock UsedKey\n@2 call UseRedLock UseRedLock UsedKey\n@2 snapshot\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // Everything is already released: the second use writes nothing.
    EXPECT_TRUE(frameLines(r, 2).empty()) << r.dump();
    EXPECT_NE(fieldsOf(r, 2, "UseRedLock", "UseRedLock").find("\"isUsed\":true"), std::string::npos);
    EXPECT_NE(fieldsOf(r, 2, "pu", "PickUpScript").find("\"Key_2\":false"), std::string::npos);
}

}  // namespace
}  // namespace dusk::test
