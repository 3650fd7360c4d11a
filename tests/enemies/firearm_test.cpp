// The firearm and the enemy's health, headless with physics: bullets copied
// at a muzzle, flying into the enemy or past it; the health label; the gun
// pick-ups and the explosion volume.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/enemies/snapshot_reader.h"
#include "tests/support/harness.h"

namespace dusk::test {
namespace {

// A gun at the origin whose muzzle looks along +z at the enemy, 4 m away.
const char* kRange = R"({ "format": 1, "name": "Range", "objects": [
  { "id": "gun", "components": [ { "script": "OyuncuKontrol", "fields": { "silahNoktasi": "muzzle", "mermiPrefab": "bullet" } } ],
    "children": [ { "id": "muzzle", "position": [0, 1, 0] } ] },
  { "id": "enemy", "tag": "Dusman", "position": [0, 1, 4], "components": [
    { "type": "BoxCollider", "size": [1, 2, 1] }, { "type": "Rigidbody", "kinematic": true },
    { "script": "EnemyControl", "fields": { "canText": "label", "TXT": "label", "C4": "c4", "Code": "code" } } ] },
  { "id": "label", "components": [ { "type": "Text" } ] },
  { "id": "c4", "active": false }, { "id": "code", "active": false } ],
  "templates": [ { "id": "bullet", "components": [ { "type": "SphereCollider", "radius": 0.1 },
    { "type": "Rigidbody", "mass": 2, "gravity": false }, { "script": "MermiYokEtme" } ] } ] })";

// Each call builds its own fixture and adds the scene afresh, so nothing a script did to the scene
// in one run is carried into the next. The seed is passed on as text, and tests that name none run
// with 1.
RunResult runRange(const std::string& input, int frames, const std::string& seed = "1") {
    SceneFixture fx;
    fx.addScene("Range", kRange);
    return fx.run("Range", input, {"--frames", std::to_string(frames), "--seed", seed});
}

// Relies on trace lines beginning with {"f": which is five characters, so the number runs from
// index 5 to the first comma. For {"f":16,"ev":"active"... the comma is at index 7 and the two
// characters between give 16. A line of another shape makes stoi throw or gives a wrong number.
int frameOf(const std::string& line) { return std::stoi(line.substr(5, line.find(',') - 5)); }

// Lines holding these fragments, one after another.
bool fragmentsInOrder(const RunResult& r, const std::vector<std::string>& parts) {
    // The position is kept from one fragment to the next, so the search only moves forward; other
    // lines may lie between two matches.
    size_t at = 0;
    for (const std::string& p : parts) {
        while (at < r.trace.size() && r.trace[at].find(p) == std::string::npos) ++at;
        // Running off the end means the fragment does not occur after the previous match, even if
        // it occurs earlier. This check has to come before the step below.
        if (at == r.trace.size()) return false;
        ++at;
    }
    // Stepping past each matched line means one line cannot satisfy two fragments. An empty list
    // of fragments is true.
    return true;
}

// The shots come in frames 1 and 61 of 240, four seconds at 60 frames a second. That leaves the
// second bullet time to live out its two seconds, to about frame 181, before the run ends.
TEST(EnemiesFirearm, ABulletThatHitsTheEnemyHurtsItOnceAndVanishesOneThatMissesLivesTwoSeconds) {
    // The first shot flies at the enemy; the second, with the muzzle turned
    // away, at nothing. Holding the input is one press: one bullet each.
    RunResult r = runRange("@1 mouse 0\n@60 turn muzzle 0 180 0\n@61 mouse 0\n", 240);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.grep("\"ev\":\"error\"").empty()) << r.dump();
    EXPECT_TRUE(r.has(R"({"f":0,"ev":"text","obj":"label","value":"Winston Health: 100"})")) << r.dump();
    ASSERT_EQ(r.grep(R"("ev":"spawn")").size(), 2u) << r.dump();
    const std::vector<std::string> hits = r.grep(R"("ev":"text","obj":"label")");
    // One label line is the starting text of frame 0 and the other is the hit. A bullet that hurt
    // twice, or a second bullet that struck, would add a third.
    ASSERT_EQ(hits.size(), 2u) << r.dump();
    EXPECT_TRUE(hits[1].find("Health: 96") != std::string::npos || hits[1].find("Health: 97") != std::string::npos);
    const std::vector<std::string> first = r.grep(R"("ev":"destroy","obj":"bullet#1")");
    // The size is asserted first because the checks below index element 0.
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(frameOf(first[0]), frameOf(hits[1])) << "gone in the frame of the hit";
    // 4 m at 22 / 2 = 11 m/s: about a third of a second.
    EXPECT_LT(frameOf(first[0]), 40);
    // Only one destroy line may exist for the missed bullet, so its end is counted once and the
    // age worked out below is unambiguous.
    const std::vector<std::string> second = r.grep(R"("ev":"destroy","obj":"bullet#2")");
    ASSERT_EQ(second.size(), 1u) << r.dump();
    // The age is measured from the spawn line rather than from frame 61, so it does not depend on
    // how soon after the press the bullet appears.
    const int spawned = frameOf(r.grep(R"("ev":"spawn","obj":"bullet#2")")[0]);
    // Two seconds are 120 frames. One frame more is accepted, since summed frame times may fall
    // just short of the limit at frame 120.
    EXPECT_GE(frameOf(second[0]) - spawned, 120);
    EXPECT_LE(frameOf(second[0]) - spawned, 121);
}

// The rammer carries the shooter's script on a body with a collider, so the damage here comes from
// that body's contact with the enemy and not from a bullet.
TEST(EnemiesFirearm, TheShootersOwnObjectRunningIntoTheEnemyHurtsIt) {
    SceneFixture fx;
    std::string scene = kRange;
    const std::string rammer = R"({ "id": "rammer", "position": [0, 1, -5], "components": [
        { "type": "SphereCollider", "radius": 0.25 }, { "type": "Rigidbody", "gravity": false },
        { "script": "OyuncuKontrol", "fields": { "silahNoktasi": "muzzle", "mermiPrefab": "bullet" } } ] },)";
    // The new object goes in front of the gun, which is why its text ends in a comma. The search
    // string must match the gun's opening in kRange exactly; if it were not found, insert would
    // throw.
    scene.insert(scene.find(R"({ "id": "gun")"), rammer);
    fx.addScene("Range", scene);
    // The enemy's box is 1 deep around z = 4, so its near face is at 3.5. A ball of radius 0.25
    // put at 3.4 reaches 3.65 and overlaps it by 0.15.
    RunResult r = fx.run("Range", "@10 put rammer 0 1 3.4\n", {"--frames", "20"});
    ASSERT_EQ(r.status, 0) << r.err;
    // No bullet was spawned, so the label change checked below cannot be a shot.
    EXPECT_TRUE(r.grep(R"("ev":"spawn")").empty());
    const std::vector<std::string> hits = r.grep(R"("ev":"text","obj":"label")");
    ASSERT_EQ(hits.size(), 2u) << r.dump();
    EXPECT_TRUE(hits[1].find("Health: 96") != std::string::npos || hits[1].find("Health: 97") != std::string::npos);
}

// Each hit takes 3 or 4 from 100. At 4 a hit the enemy falls on hit 25; at 3 a hit, 33 hits leave
// 1 and hit 34 is needed.
TEST(EnemiesEnemyControl, DiesAfterTwentyFiveToThirtyFourHitsShowingTheRewardAndTheLastLabel) {
    std::string in;
    // One call a frame from frame 1 makes the frame number equal to the number of hits. Forty
    // calls exceed the 34 that may be needed, so some also arrive after the death and must change
    // nothing.
    for (int f = 1; f <= 40; ++f) in += "@" + std::to_string(f) + " call enemy EnemyControl CanAzalt\n";
    for (const char* seed : {"1", "7"}) {
        SCOPED_TRACE(seed);
        RunResult r = runRange(in, 45, seed);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<std::string> gone = r.grep(R"("ev":"destroy","obj":"enemy")");
        ASSERT_EQ(gone.size(), 1u) << r.dump();
        const int death = frameOf(gone[0]);
        EXPECT_GE(death, 25);
        EXPECT_LE(death, 34);
        const std::vector<std::string> labels = r.grep(R"("ev":"text","obj":"label")");
        // Hits in frames 1 to the death frame give one label each, plus the text of frame 0. A
        // label written by a later call would break the count.
        ASSERT_EQ(static_cast<int>(labels.size()), death + 1) << "the start and one per hit";
        const std::string last = labels.back();
        // "Health: " is eight characters long, so the number starts eight past the match; stoi
        // stops at the quote that follows it.
        const int value = std::stoi(last.substr(last.find("Health: ") + 8));
        // Before the last hit at least 1 was left, and a hit takes at most 4, so the label can end
        // no lower than -3.
        EXPECT_GE(value, -3);
        EXPECT_LE(value, 0);
        // The final text must be written before the label is switched off, and the enemy itself
        // goes last, after both reward objects are on.
        EXPECT_TRUE(r.inOrder({last, R"({"f":)" + std::to_string(death) + R"(,"ev":"active","obj":"label","value":false})",
                               R"({"f":)" + std::to_string(death) + R"(,"ev":"active","obj":"c4","value":true})",
                               R"({"f":)" + std::to_string(death) + R"(,"ev":"active","obj":"code","value":true})",
                               gone[0]}))
            << r.dump();
        // Running again with the same seed must reproduce the whole trace line for line.
        EXPECT_EQ(runRange(in, 45, seed).trace, r.trace);
    }
}

// The two trigger volumes stand at x = 10 and x = -10, with the walker and the player starting far
// from both, so nothing is inside either until a put command moves it there.
TEST(EnemiesPickUps, TheRifleThePistolAndTheExplosionSwitchTheirObjectsInOrder) {
    SceneFixture fx;
    fx.addScene("Pick", R"({ "format": 1, "name": "Pick", "objects": [
      { "id": "dropped" }, { "id": "hand", "active": false }, { "id": "shoot", "active": false },
      { "id": "health", "active": false }, { "id": "door", "active": false }, { "id": "pick" },
      { "id": "rifle", "components": [ { "script": "PickGun", "fields": { "Dropped_Rifle": "dropped", "Hand_Rifle": "hand",
          "Shoot_Button": "shoot", "Text_Health": "health", "Door_Trigger": "door", "Pick_Button": "pick" } } ] },
      { "id": "btn", "active": false }, { "id": "pistol", "active": false }, { "id": "lying" }, { "id": "fire", "active": false },
      { "id": "block", "position": [20, 0, 0], "components": [ { "type": "BoxCollider" } ] },
      { "id": "volume", "position": [10, 0, 0], "components": [ { "type": "BoxCollider", "size": [2, 2, 2], "trigger": true },
        { "script": "PistolTrigger", "fields": { "BTN_Pick": "btn", "HandPistol": "pistol", "DroppedPSTL": "lying",
          "Fire_BTN": "fire", "Trigger": "volume", "coll": "block" } } ] },
      { "id": "walker", "position": [0, 0, -10], "components": [ { "type": "CharacterBody" } ] },
      { "id": "player", "tag": "Player", "position": [0, 0, -20], "components": [ { "type": "CharacterBody" } ] },
      { "id": "boom", "active": false }, { "id": "black", "active": false },
      { "id": "joy" }, { "id": "panel" }, { "id": "run" }, { "id": "jump" }, { "id": "pause" },
      { "id": "blast", "position": [-10, 0, 0], "components": [ { "type": "BoxCollider", "size": [2, 2, 2], "trigger": true },
        { "script": "ExplosionTrigger", "fields": { "AudioExplosion": "boom", "Joystick": "joy", "Panel": "panel", "Run": "run",
          "Jump": "jump", "Pause": "pause", "Shoot": "shoot", "Black": "black", "Text_Health": "health" } } ] } ] })");
    RunResult r = fx.run("Pick", R"(@2 call rifle PickGun Pick
@4 put walker 10 0 0
@8 put walker 0 0 -10
@12 put walker 10 0 0
@16 call volume PistolTrigger PickPistol
@20 put walker 0 0 -10
@24 put walker -10 0 0
@28 put player -10 0 0
)", {"--frames", "32"});
    ASSERT_EQ(r.status, 0) << r.err;
    // These are whole lines with their frame, so all six switches must fall in frame 2, the frame
    // of the call.
    EXPECT_TRUE(r.inOrder({
        R"({"f":2,"ev":"active","obj":"dropped","value":false})", R"({"f":2,"ev":"active","obj":"hand","value":true})",
        R"({"f":2,"ev":"active","obj":"shoot","value":true})", R"({"f":2,"ev":"active","obj":"health","value":true})",
        R"({"f":2,"ev":"active","obj":"door","value":true})", R"({"f":2,"ev":"active","obj":"pick","value":false})"}))
        << r.dump();
    // Any collider in the volume is offered the button, and loses it on leaving.
    const std::vector<std::string> offered = r.grep(R"("ev":"active","obj":"btn")");
    // The walker enters at frame 4, leaves at 8 and enters again at 12, which gives at least on,
    // off, on before the pistol is taken at 16.
    ASSERT_GE(offered.size(), 3u) << r.dump();
    EXPECT_NE(offered[0].find("true"), std::string::npos);
    EXPECT_NE(offered[1].find("false"), std::string::npos);
    EXPECT_TRUE(r.inOrder({R"({"f":16,"ev":"active","obj":"pistol","value":true})",
                           R"({"f":16,"ev":"active","obj":"volume","value":false})",
                           R"({"f":16,"ev":"active","obj":"fire","value":true})",
                           R"({"f":16,"ev":"active","obj":"lying","value":false})",
                           R"({"f":16,"ev":"destroy","obj":"btn"})"}))
        << r.dump();
    // The one line beyond the offers is the button's destruction. The walker is moved out at frame
    // 20, and that exit must not touch the destroyed button.
    EXPECT_EQ(r.grep(R"("obj":"btn")").size(), offered.size() + 1) << "nothing after it is gone";
    // Only the player sets the explosion off.
    EXPECT_TRUE(r.grep(R"("f":25,"ev":"active")").empty()) << r.dump();
    // Fragments leave the frame open and fix only the order. The shoot button and the health text
    // start inactive and were switched on by the rifle in frame 2, so switching them off here is a
    // real change.
    EXPECT_TRUE(fragmentsInOrder(r, {R"("obj":"joy","value":false)", R"("obj":"panel","value":false)", R"("obj":"jump","value":false)",
                           R"("obj":"pause","value":false)", R"("obj":"run","value":false)", R"("obj":"shoot","value":false)",
                           R"("obj":"boom","value":true)", R"("obj":"black","value":true)", R"("obj":"health","value":false)"}))
        << r.dump();
}

TEST(EnemiesSilah, TouchesAnObstacleOnceAndPassesThroughItAfterwards) {
    // A ball falls on a platform: tagged "Engel" it lands on it once and then
    // drops through to the floor; untagged, it stays on it.
    for (const char* tag : {"Engel", "Untagged"}) {
        SCOPED_TRACE(tag);
        SceneFixture fx;
        fx.addScene("Drop", std::string(R"({ "format": 1, "name": "Drop", "objects": [
          { "id": "floor", "position": [0, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [20, 1, 20] } ] },
          { "id": "platform", "tag": ")") + tag + R"(", "position": [0, 1, 0],
            "components": [ { "type": "BoxCollider", "size": [4, 0.2, 4] } ] },
          { "id": "ball", "position": [0, 2, 0], "components": [ { "type": "SphereCollider", "radius": 0.25 },
            { "type": "Rigidbody" }, { "script": "Silah" } ] } ] })");
        // Frame 200 is more than three seconds in, time enough for the ball to fall and settle;
        // the run needs 201 frames because counting starts at 0.
        RunResult r = fx.run("Drop", "@200 snapshot\n", {"--frames", "201"});
        ASSERT_EQ(r.status, 0) << r.err;
        const double y = poseOf(snapshotAt(r, 200), "ball")[1];
        // The floor's top is at y = 0, so a ball of radius 0.25 rests at 0.25. The platform's top
        // is at 1 + 0.1 = 1.1, so there it rests at 1.35.
        if (std::string(tag) == "Engel") EXPECT_NEAR(y, 0.25, 0.05);
        else EXPECT_NEAR(y, 1.35, 0.05);
    }
}

}  // namespace
}  // namespace dusk::test
