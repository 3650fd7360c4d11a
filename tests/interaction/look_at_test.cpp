// Look-at interaction: `Pick` and its `Interactable`, `Pickup` and the
// `BlockItem` it offers. The eye looks along +z at the tool; turned to 90° it
// faces the block, to 270° a plain wall, to 180° empty space.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/snapshot_view.h"
#include "tests/support/harness.h"

namespace dusk::test {
namespace {

// Builds one JSON scene, runs it for a set number of frames under timed commands, and compares the
// event lines and snapshots that come back as text. lookScene supplies the scene, runLook runs it,
// and f, active and log spell expected lines, while storyAt cuts the output down to one frame.
// Pick and Pickup both sit on eye, so a single turn command bears on ib and pb alike. Expected
// lines are matched as exact text, so a change of key order or number format in the output breaks
// these tests.
std::string lookScene(const std::string& interactRange = "5") {
    return R"({ "format": 1, "name": "Look",
      "layers": { "8": "holdLayer", "9": "CanPickUp" },
      "clips": { "take": "sounds/take.wav", "drop": "sounds/drop.wav" },
      "objects": [
        { "id": "eye", "position": [0, 1.7, 0], "components": [
          { "script": "Pick", "fields": { "InteractableLayers": ["Default"], "interactButton": "ib" } },
          { "script": "Pickup", "fields": { "InteractorSource": "eye", "InteractRange": )" + interactRange + R"(, "PickButton": "pb" } } ] },
        { "id": "place", "position": [1, 1.4, -1], "rotation": [0, 30, 0] },
        { "id": "ib", "components": [ { "type": "Button" } ] },
        { "id": "pb" },
        { "id": "db", "active": false },
        { "id": "tool", "position": [0, 1.7, 3], "components": [ { "type": "BoxCollider" },
          { "script": "Interactable", "fields": { "Item_Drop": "toolLying", "Item_Pick": "toolHand", "CrowbarTrigger": "cbVol" } } ] },
        { "id": "toolLying" }, { "id": "toolHand", "active": false }, { "id": "cbVol", "active": false },
        { "id": "block", "position": [3, 1.7, 0], "components": [ { "type": "BoxCollider" },
          { "type": "Rigidbody", "kinematic": true }, { "type": "AudioSource" },
          { "script": "BlockItem", "fields": { "dropButton": "db", "pickButton": "pb", "ItemPlace": "place", "rb": "block",
            "KeyPickup": "block", "KeyClip": "take", "DropSound": "block", "DropClip": "drop" } } ] },
        { "id": "wall", "position": [-3, 1.7, 0], "components": [ { "type": "BoxCollider" } ] }
      ] })";
}

// The fixture is local, so each call starts from a fresh scene and nothing carries over between
// cases. Frames count from 0: with 3 frames the last usable command is at @2. The range is pasted
// into the JSON unquoted, so it must be the text of a number.
RunResult runLook(const std::string& input, int frames, const std::string& range = "5") {
    SceneFixture fx;
    fx.addScene("Look", lookScene(range));
    return fx.run("Look", input, {"--frames", std::to_string(frames)});
}

// The closing comma is part of the prefix so that frame 3 does not also match frame 30.
std::string f(int frame) { return "{\"f\":" + std::to_string(frame) + ","; }

/// `active`, `log`, `button` and `audio` lines of one frame, in order.
std::vector<std::string> storyAt(const RunResult& r, int frame) {
    std::vector<std::string> out;
    // Lines of other kinds are dropped, so comparing the result with a whole vector fixes the
    // order among these four kinds and allows no extra line of them.
    for (const std::string& l : r.grep(f(frame)))
        if (l.find("\"ev\":\"active\"") != std::string::npos || l.find("\"ev\":\"log\"") != std::string::npos ||
            l.find("\"ev\":\"button\"") != std::string::npos || l.find("\"ev\":\"audio\"") != std::string::npos)
            out.push_back(l);
    return out;
}

std::string active(int frame, const char* obj, bool v) {
    return f(frame) + R"("ev":"active","obj":")" + obj + R"(","value":)" + (v ? "true" : "false") + "}";
}
// The message is pasted without JSON escaping, so one that holds a quote or a backslash would need
// it added here.
std::string log(int frame, const char* msg) { return f(frame) + R"("ev":"log","msg":")" + msg + "\"}"; }

// ---- Without physics -------------------------------------------------------------

TEST(InteractionScriptsLookAt, InteractableActionsSwapTheItemsThenWriteTheHint) {
    struct Case {
        const char* action;
        std::vector<std::string> lines;
    };
    // The scene starts with toolLying shown and toolHand and cbVol hidden, so every swap is a real
    // change and writes its line. Only OnInteraction1 touches cbVol; the exact lists show that the
    // other two leave it alone.
    const std::vector<Case> cases = {
        {"OnInteraction", {active(2, "toolLying", false), active(2, "toolHand", true),
                           log(2, "YOU NOW CAN OPEN THE FINAL DOOR..")}},
        {"OnInteraction1", {active(2, "toolLying", false), active(2, "toolHand", true), active(2, "cbVol", true),
                            log(2, "YOU NOW CAN OPEN THE LOCKED DOOR FOR SHOVEL!")}},
        {"OnInteraction2", {active(2, "toolLying", false), active(2, "toolHand", true),
                            log(2, "YOU NOW CAN DIG THE BACKYARD!")}},
    };
    // Each action needs its own run: after one of them toolLying is already hidden, and a second
    // would have no swap left to report.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // Looking at empty space, so that Pick takes no part.
        RunResult r = runLook("@0 turn eye 0 180 0\n@2 call tool Interactable " + std::string(c.action) + "\n", 3);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(storyAt(r, 2), c.lines) << r.dump();
    }
}

TEST(InteractionScriptsLookAt, NothingInViewDisablesTheInteractButtonWithoutHidingIt) {
    RunResult r = runLook("@0 turn eye 0 180 0\n@2 call eye Pick Interact\n@2 snapshot\n", 3);
    ASSERT_EQ(r.status, 0) << r.err;
    // The button starts usable, and the turn counts in the frame it is given, so the change falls
    // in frame 0. The one-line list also shows that frames 1 and 2 do not report it again.
    EXPECT_EQ(r.grep("\"ev\":\"button\""), std::vector<std::string>{f(0) + R"("ev":"button","obj":"ib","interactable":false})"});
    // Being hidden would write an active line, where value follows obj directly; the button line
    // has interactable in that place and does not match.
    EXPECT_TRUE(r.grep("\"obj\":\"ib\",\"value\"").empty());
    // Interact with nothing in view does nothing.
    EXPECT_TRUE(storyAt(r, 2).empty()) << r.dump();
    EXPECT_EQ(fieldValue(fieldsOf(snapshotAt(r, 2), "eye", "Pick"), "currentInteractable"), "null");
}

// At 90° the block is 3 units away, well inside the usual range of 5, so only the range of 0 can
// account for the button going. It starts shown, which is why hiding it writes a line.
TEST(InteractionScriptsLookAt, ZeroRangeHidesThePickButtonEvenFacingAnItem) {
    RunResult r = runLook("@0 turn eye 0 90 0\n", 3, "0");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.grep("\"obj\":\"pb\""), std::vector<std::string>{active(0, "pb", false)});
}

// Between the two takes the block is put at (5, 5, 5), so the second Interact has to move it back
// and cannot pass by leaving it where it was.
TEST(InteractionScriptsLookAt, BlockItemSnapsToItsPlaceAndFallsFromThere) {
    // Taken twice (snapped and sounded again), then dropped twice.
    RunResult r = runLook(
        "@0 turn eye 0 180 0\n@2 call block BlockItem Interact\n@2 snapshot\n@3 put block 5 5 5\n"
        "@3 call block BlockItem Interact\n@3 snapshot\n@4 call block BlockItem Drop\n@4 snapshot\n"
        "@5 call block BlockItem Drop\n",
        6);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string takeSound = R"("ev":"audio","op":"oneshot")";
    // Counts one-shot sounds of a clip in one frame. Clip, object and volume are looked for
    // separately, so their order within the line does not matter here.
    auto sounds = [&](int frame, const char* clip) {
        int n = 0;
        for (const std::string& l : r.grep(f(frame) + takeSound))
            if (l.find(std::string("\"clip\":\"") + clip + "\"") != std::string::npos &&
                l.find("\"obj\":\"block\"") != std::string::npos && l.find("\"volume\":1") != std::string::npos)
                ++n;
        return n;
    };
    const std::string held = objectIn(snapshotAt(r, 2), "block");
    // Snapshot positions are in world space: as a child of place the block reads place's own
    // coordinates, not zeros.
    EXPECT_NE(held.find(R"("parent":"place","pos":[1,1.4,-1],"rot":[0,30,0])"), std::string::npos) << held;
    // The whole record is compared, so parent, layer and rotation must come back along with the
    // position.
    EXPECT_EQ(objectIn(snapshotAt(r, 3), "block"), held);
    EXPECT_EQ(sounds(2, "take"), 1);
    EXPECT_EQ(sounds(3, "take"), 1);
    EXPECT_TRUE(r.has(active(2, "db", true)));
    // Facing empty space can hide the pick button in frame 0, before Interact is called. Hiding it
    // again would write nothing, so a line in either frame will do.
    EXPECT_TRUE(r.has(active(0, "pb", false)) || r.has(active(2, "pb", false))) << r.dump();
    const std::string dropped = objectIn(snapshotAt(r, 4), "block");
    // Let go where the place held it; the frame's physics step has begun its fall.
    EXPECT_NE(dropped.find(R"("parent":null,"pos":[1,1.39)"), std::string::npos) << dropped;
    // Height is matched by its first digits alone, 1.39, which leaves room for a fall of up to
    // 0.01 from 1.4. The other coordinates and the rotation must be exact.
    EXPECT_NE(dropped.find(R"(,-1],"rot":[0,30,0])"), std::string::npos) << dropped;
    EXPECT_TRUE(r.has(active(4, "db", false)));
    EXPECT_EQ(sounds(4, "drop"), 1);
    // The block is already free by now, yet a second Drop sounds again.
    EXPECT_EQ(sounds(5, "drop"), 1);
    // Dropping never offers the pick button again.
    EXPECT_TRUE(r.grep(R"("obj":"pb","value":true)").empty());
}

// No field is set in this scene, so the tables show the defaults in the code. Adding, renaming or
// reordering a field changes the text and must be matched here.
TEST(InteractionScriptsLookAt, FieldTablesAndDefaults) {
    SceneFixture fx;
    fx.addScene("F", R"({ "format": 1, "name": "F", "objects": [ { "id": "o", "components": [
        { "script": "Pick" }, { "script": "Interactable" }, { "script": "Pickup" }, { "script": "BlockItem" } ] } ] })");
    RunResult r = fx.run("F", "@0 snapshot\n", {"--frames", "1"});
    // The scripts also have to get through a frame with their references null, not just be listed.
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string snap = snapshotAt(r, 0);
    // lookScene leaves maxDistance out and relies on this 5, which reaches the tool 3 units ahead.
    EXPECT_EQ(fieldsOf(snap, "o", "Pick"),
              R"({"maxDistance":5,"InteractableLayers":0,"interactButton":null,"currentInteractable":null})");
    EXPECT_EQ(fieldsOf(snap, "o", "Interactable"), R"({"Item_Drop":null,"Item_Pick":null,"CrowbarTrigger":null})");
    EXPECT_EQ(fieldsOf(snap, "o", "Pickup"), R"({"InteractorSource":null,"InteractRange":0,"PickButton":null})");
    EXPECT_EQ(fieldsOf(snap, "o", "BlockItem"),
              R"({"dropButton":null,"pickButton":null,"ItemPlace":null,"rb":null,"KeyPickup":null,"KeyClip":null,)"
              R"("DropSound":null,"DropClip":null})");
}

// ---- With physics ---------------------------------------------------------------

TEST(InteractionPhysicsLookAt, InteractButtonUsableOnlyWhileAnInteractableIsInView) {
    RunResult r = runLook("@1 snapshot\n@2 call eye Pick Interact\n@3 turn eye 0 270 0\n@3 snapshot\n@5 turn eye 0 0 0\n", 6);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(fieldValue(fieldsOf(snapshotAt(r, 1), "eye", "Pick"), "currentInteractable"), "\"tool\"");
    // Interact on Pick ends in the plain OnInteraction of the object in view: these are the lines
    // of that action, without cbVol.
    EXPECT_EQ(storyAt(r, 2), (std::vector<std::string>{active(2, "toolLying", false), active(2, "toolHand", true),
                                                       log(2, "YOU NOW CAN OPEN THE FINAL DOOR..")}));
    // A wall without an Interactable counts as nothing in view.
    EXPECT_EQ(fieldValue(fieldsOf(snapshotAt(r, 3), "eye", "Pick"), "currentInteractable"), "null");
    // Nothing is written before frame 3 because the button starts usable. In frame 5 the tool is
    // found again although it was used in frame 2: the swap hides toolLying, while tool itself
    // keeps its collider.
    EXPECT_EQ(r.grep("\"ev\":\"button\""),
              (std::vector<std::string>{f(3) + R"("ev":"button","obj":"ib","interactable":false})",
                                        f(5) + R"("ev":"button","obj":"ib","interactable":true})"}));
}

TEST(InteractionPhysicsLookAt, PickButtonShownAtAnItemKeptAtAWallHiddenAtNothing) {
    SceneFixture fx;
    std::string scene = lookScene();
    // The button has to start hidden, or showing it would write no line. 14 is the length of the
    // text being replaced, and the search needs lookScene to spell that entry exactly so; if it is
    // not found, replace throws.
    scene.replace(scene.find(R"({ "id": "pb" })"), 14, R"({ "id": "pb", "active": false })");
    fx.addScene("Look", scene);
    RunResult r = fx.run("Look", "@0 turn eye 0 90 0\n@2 turn eye 0 270 0\n@4 turn eye 0 180 0\n", {"--frames", "6"});
    ASSERT_EQ(r.status, 0) << r.err;
    // There is no line for frame 2: turning from the block to the wall leaves the button as it
    // was, and only empty space in frame 4 hides it.
    EXPECT_EQ(r.grep("\"obj\":\"pb\""), (std::vector<std::string>{active(0, "pb", true), active(4, "pb", false)}));
}

// The numbers 8 and 9 are those the scene's layer table gives to holdLayer and CanPickUp. The body
// starts kinematic, so its fall after frame 4 shows that Drop released it, and frame 30 leaves
// time for that to be plain.
TEST(InteractionPhysicsLookAt, BlockItemGoesToHoldLayerAndDropsOnCanPickUp) {
    RunResult r = runLook("@0 turn eye 0 180 0\n@2 call block BlockItem Interact\n@2 snapshot\n"
                          "@4 call block BlockItem Drop\n@4 snapshot\n@30 snapshot\n", 31);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(objectIn(snapshotAt(r, 2), "block").find("\"layer\":8,"), std::string::npos);
    EXPECT_NE(objectIn(snapshotAt(r, 4), "block").find("\"layer\":9,"), std::string::npos);
    // Non-kinematic again: it falls from the place.
    EXPECT_EQ(objectIn(snapshotAt(r, 30), "block").find("\"pos\":[1,1.4,-1]"), std::string::npos);
}

}  // namespace
}  // namespace dusk::test
