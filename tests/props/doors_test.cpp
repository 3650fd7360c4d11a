// `Door` and `DoorTrigger`. The door's state machine swings in 0.5 s (30
// frames at 1/60 s): opened in frame 1, the state starts in that frame's
// animation step, the 0.1 s wait is over in frame 7 and the normalised time
// reaches 1 in frame 31's animation step, so the routine clears the busy flag
// in frame 32, after that frame's input.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/enemies/snapshot_reader.h"
#include "tests/support/harness.h"

namespace dusk::test {
namespace {

struct DoorScene {
    bool loopingSwing = false;
    std::string doorFields;  // extra fields of Door, each followed by a comma
    std::string trig = "t1";
    std::string extraObjects;  // each followed by a comma
    bool offerShown = true;
};

RunResult runDoor(const DoorScene& d, const std::string& input, int frames = 60) {
    SceneFixture fx;
    fx.addScene("Doors", R"({ "format": 1, "name": "Doors",
      "clips": { "creak": "sounds/creak.wav", "slam": "sounds/slam.wav" },
      "animations": {
        "still": { "length": 1, "loop": true },
        "swing": { "length": 0.5, "loop": )" + std::string(d.loopingSwing ? "true" : "false") + R"( },
        "doorSM": { "parameters": { "isOpen": false }, "start": "closed",
          "states": { "closed": "still", "opening": "swing", "closing": "swing" },
          "transitions": [ { "from": "closed", "to": "opening", "when": { "isOpen": true } },
                           { "from": "closing", "to": "opening", "when": { "isOpen": true } },
                           { "from": "opening", "to": "closing", "when": { "isOpen": false } } ] } },
      "objects": [ )" + d.extraObjects + R"(
        { "id": "door", "components": [ { "type": "Animator", "controller": "doorSM" },
            { "type": "AudioSource", "clip": "creak" }, { "type": "AudioSource", "clip": "slam" },
            { "script": "Door", "fields": { )" + d.doorFields + R"(
              "_animator": "door", "DoorTrigger": "t1", "DoorTrigger2": "t2", "DoorTrigger3": "t3",
              "DoorTrigger4": "t4", "Box": "leaf", "trig": ")" + d.trig + R"(", "AnimString": "isOpen",
              "doorOpen": "door", "openClip": "creak", "openFloat": 0.5, "doorClose": "door",
              "closeClip": "slam", "OpenButton": "openBtn", "CloseButton": "closeBtn" } } ] },
        { "id": "leaf", "position": [0, 1, 3], "scale": [1, 2, 0.2], "components": [ { "type": "BoxCollider" },
            { "script": "DoorTrigger", "fields": { "OPN_BTN": "probe" } } ] },
        { "id": "probe", "active": false },
        { "id": "t1", "position": [0, 1, 0], "components": [ { "type": "BoxCollider", "trigger": true },
            { "script": "DoorTrigger", "fields": { "OPN_BTN": "offerBtn" } } ] },
        { "id": "t2" }, { "id": "t3", "active": false }, { "id": "t4", "active": false },
        { "id": "openBtn" }, { "id": "closeBtn" }, { "id": "offerBtn", "active": )" + std::string(d.offerShown ? "true" : "false") + R"( }
      ] })");
    return fx.run("Doors", input, {"--frames", std::to_string(frames)});
}

/// Lines of frame f, engine faults left out (the leaf's trigger switch is
/// checked where physics is in).
std::vector<std::string> stepsAt(const RunResult& r, int f) {
    std::vector<std::string> out;
    for (const std::string& l : r.grep("{\"f\":" + std::to_string(f) + ","))
        if (l.find("\"ev\":\"error\"") == std::string::npos && l.find("\"ev\":\"snapshot\"") == std::string::npos)
            out.push_back(l);
    return out;
}

TEST(PropsDoors, OpenAndCloseRunTheirStepsInOrder) {
    RunResult r = runDoor({}, "@1 call door Door Open\n@40 call door Door Close\n@41 snapshot\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(stepsAt(r, 1), (std::vector<std::string>{
                                 R"({"f":1,"ev":"anim","obj":"door","param":"isOpen","value":true})",
                                 R"({"f":1,"ev":"active","obj":"t1","value":false})",
                                 R"({"f":1,"ev":"active","obj":"t2","value":false})",
                                 R"({"f":1,"ev":"active","obj":"t3","value":true})",
                                 R"({"f":1,"ev":"active","obj":"t4","value":true})",
                                 R"({"f":1,"ev":"active","obj":"offerBtn","value":false})",
                                 R"({"f":1,"ev":"audio","op":"oneshot","obj":"door","clip":"creak","volume":0.5})",
                                 R"({"f":1,"ev":"active","obj":"openBtn","value":false})",
                                 R"({"f":1,"ev":"anim","obj":"door","play":"opening"})",
                             }))
        << r.dump();
    EXPECT_EQ(stepsAt(r, 40), (std::vector<std::string>{
                                  R"({"f":40,"ev":"anim","obj":"door","param":"isOpen","value":false})",
                                  R"({"f":40,"ev":"audio","op":"oneshot","obj":"door","clip":"slam","volume":1})",
                                  R"({"f":40,"ev":"active","obj":"t1","value":true})",
                                  R"({"f":40,"ev":"active","obj":"t2","value":true})",
                                  R"({"f":40,"ev":"active","obj":"t3","value":false})",
                                  R"({"f":40,"ev":"active","obj":"t4","value":false})",
                                  R"({"f":40,"ev":"active","obj":"closeBtn","value":false})",
                                  R"({"f":40,"ev":"anim","obj":"door","play":"closing"})",
                              }))
        << r.dump();
    // Close leaves the counter and the offered button alone.
    EXPECT_EQ(fieldOf(snapshotAt(r, 41), "door", "Door", "second"), "0.5");
    EXPECT_TRUE(r.grep(R"("obj":"offerBtn","value":true)").empty()) << r.dump();
}

TEST(PropsDoors, DropsCommandsUntilTheAnimationHasPlayedOut) {
    RunResult r = runDoor({}, "@1 call door Door Open\n@2 call door Door Open\n@20 call door Door Close\n"
                              "@31 snapshot\n@32 call door Door Close\n@32 snapshot\n@33 call door Door Close\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.grep(R"("ev":"audio")"),
              (std::vector<std::string>{
                  R"({"f":1,"ev":"audio","op":"oneshot","obj":"door","clip":"creak","volume":0.5})",
                  R"({"f":33,"ev":"audio","op":"oneshot","obj":"door","clip":"slam","volume":1})"}))
        << r.dump();
    EXPECT_TRUE(stepsAt(r, 2).empty() && stepsAt(r, 20).empty()) << r.dump();
    // Frame 32's press comes before the routine's check in that frame.
    EXPECT_EQ(fieldOf(snapshotAt(r, 31), "door", "Door", "isOpeningOrClosing"), "true");
    EXPECT_EQ(fieldOf(snapshotAt(r, 32), "door", "Door", "isOpeningOrClosing"), "false");
}

TEST(PropsDoors, LoopingStateKeepsTheDoorBusyForGood) {
    DoorScene d;
    d.loopingSwing = true;
    RunResult r = runDoor(d, "@1 call door Door Open\n@100 call door Door Close\n@150 call door Door Open\n@159 snapshot\n",
                          160);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.grep(R"("ev":"audio")").size(), 1u) << r.dump();
    EXPECT_EQ(fieldOf(snapshotAt(r, 159), "door", "Door", "isOpeningOrClosing"), "true");
}

TEST(PropsDoors, CounterIsResetAtStartSoEveryLaterOpenHidesTheOfferedButton) {
    // Set to 3 by the scene: an Open before the script starts leaves 2 and
    // keeps the offered button; start puts 1.5 back, and the next Open of the
    // (still open) door runs every step again and hides it.
    DoorScene d;
    d.doorFields = R"("second": 3, )";
    RunResult r = runDoor(d, "@0 call door Door Open\n@0 snapshot\n@1 snapshot\n@40 call door Door Open\n@40 snapshot\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.grep(R"("obj":"offerBtn")") ==
                std::vector<std::string>{R"({"f":40,"ev":"active","obj":"offerBtn","value":false})"})
        << r.dump();
    EXPECT_EQ(fieldOf(snapshotAt(r, 0), "door", "Door", "second"), "1.5");
    EXPECT_EQ(fieldOf(snapshotAt(r, 40), "door", "Door", "second"), "0.5");
    EXPECT_EQ(r.grep(R"("ev":"audio")").size(), 2u) << r.dump();
}

TEST(PropsDoors, BusyFlagIsNotSceneSet) {
    DoorScene d;
    d.doorFields = R"("isOpeningOrClosing": true, )";
    EXPECT_EQ(runDoor(d, "").status, 2);
}

// ---- With physics: the leaf and the proximity volumes -------------------------------------------------

// The player on a floor, and a plain box that is not the player.
const char* kPlayerAndFloor = R"(
    { "id": "floor", "position": [0, -0.5, 0], "scale": [40, 1, 40], "components": [ { "type": "BoxCollider" } ] },
    { "id": "player", "tag": "Player", "position": [0, 0.95, -8], "components": [ { "type": "CharacterBody" } ] },
    { "id": "crate", "position": [8, 1, 8], "components": [ { "type": "Rigidbody", "kinematic": true },
        { "type": "BoxCollider", "size": [0.5, 0.5, 0.5] } ] },)";

TEST(PropsDoorsPhysics, TriggerOffersItsButtonToThePlayerOnly) {
    DoorScene d;
    d.extraObjects = kPlayerAndFloor;
    d.offerShown = false;
    RunResult r = runDoor(d, "@2 put crate 0 1 0\n@10 put crate 8 1 8\n@20 put player 0 0.95 0\n@30 put player 0 0.95 -8\n",
                          40);
    ASSERT_EQ(r.status, 0) << r.err;
    // The crate coming and going neither shows nor hides it. Frame 30 takes
    // no physics step at 1/60 s (nor do 0, 6, 12, ...), so the exit of the
    // player put away in it comes with frame 31's step.
    EXPECT_EQ(r.grep(R"("obj":"offerBtn")"),
              (std::vector<std::string>{R"({"f":20,"ev":"active","obj":"offerBtn","value":true})",
                                        R"({"f":31,"ev":"active","obj":"offerBtn","value":false})"}))
        << r.dump();
}

TEST(PropsDoorsPhysics, ButtonHiddenByOpenComesBackWhileThePlayerStays) {
    DoorScene d;
    d.trig = "side";
    d.extraObjects = std::string(kPlayerAndFloor) + R"(
        { "id": "side", "position": [0, 1, -8], "components": [ { "type": "BoxCollider", "size": [2, 2, 2], "trigger": true },
            { "script": "DoorTrigger", "fields": { "OPN_BTN": "offerBtn" } } ] },)";
    RunResult r = runDoor(d, "@20 call door Door Open\n", 30);
    ASSERT_EQ(r.status, 0) << r.err;
    // Hidden by Open in the frame's input, shown again by the next physics step.
    EXPECT_EQ(r.grep(R"("obj":"offerBtn")"),
              (std::vector<std::string>{R"({"f":20,"ev":"active","obj":"offerBtn","value":false})",
                                        R"({"f":20,"ev":"active","obj":"offerBtn","value":true})"}))
        << r.dump();
}

TEST(PropsDoorsPhysics, LeafIsPassableOnlyWhileOpen) {
    // The leaf carries a DoorTrigger of its own that shows `probe`: it can
    // only fire once the leaf has become a trigger. Put into the closed leaf,
    // the player is pushed out; into the open one, it stays.
    DoorScene d;
    d.extraObjects = kPlayerAndFloor;
    RunResult r = runDoor(d, "@5 put player 0 0.95 3\n@14 snapshot\n@15 put player 0 0.95 -8\n"
                             "@20 call door Door Open\n@30 put player 0 0.95 3\n@40 snapshot\n",
                          41);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.grep("\"ev\":\"error\"").empty()) << r.dump();
    EXPECT_GT(std::abs(poseOf(snapshotAt(r, 14), "player")[2] - 3), 0.1) << "the closed leaf is solid";
    EXPECT_NEAR(poseOf(snapshotAt(r, 40), "player")[2], 3, 0.05) << "the open leaf lets the player through";
    // Frame 30 takes no physics step; the enter comes with frame 31's.
    EXPECT_EQ(r.grep(R"("obj":"probe")"),
              (std::vector<std::string>{R"({"f":31,"ev":"active","obj":"probe","value":true})"}))
        << r.dump();
}

}  // namespace
}  // namespace dusk::test
