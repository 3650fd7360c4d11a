// The carry controller: taking by the pick ray, the hold point and flag of
// each named tool, dropping, the wall check that refuses a drop, the release
// point under the eye when a wall is in the way, throwing, and the landing
// that clears every tool flag. The eye `cam` sits at (0, 1.7, 0) looking
// along +z; the item floats (no gravity) at (0, 1.7, 3) until taken.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/snapshot_view.h"
#include "tests/support/harness.h"

namespace dusk::test {
namespace {

// Generates one carry scene from a few settings, plays timed key and mouse commands into it, and
// reads the outcome from snapshots and event lines. CarrySetup holds the settings, carryScene
// pastes them into the JSON and runCarry runs it; raisedFlags, record and pickupSoundAt then turn
// the output into values to compare. In the scene, PickUpScript on cam is the centre: crowbar,
// WallDetection, Item_1 and the locks refer to it, and it refers to the planks and locks for their
// used state. The field table and flag tests use small scenes of their own instead.
struct CarrySetup {
    std::string itemName = "Box";
    bool itemScript = false;         // an Item_1 on the item
    // Raw JSON, an array of layer names. The default is the layer the item starts on, so a first
    // take works and later ones depend on the layer it was released to.
    std::string itemLayerMask = R"(["CanPickUp"])";
    bool wallNearHold = false;       // a wall inside the wall check's sphere
    bool wallBeforeHold = false;     // a thin wall between the eye and the hold point
    // These become isBreaked on the planks and isUsed on the two locks. A raised one keeps the
    // matching tool flag down when that tool is taken.
    bool planksBroken = false, yellowUsed = false, silverUsed = false;
    std::string floorTag = "Ground";
    // Numbers that go into the JSON are kept as text, so that they appear there exactly as
    // written.
    std::string itemY = "1.7";       // the item's height before it is taken
    bool itemGravity = false;
    std::string throwForce = "500";
    // Must start with a comma when not empty, because it is pasted straight after the value of
    // itemLayerMask.
    std::string carryFields;         // more PickUpScript fields, e.g. a flag raised earlier
};

// Hold points are children of cam, which stands at 1 + 0.7 = 1.7, so hpKey2 at local (0.3, -0.3,
// 1.2) reads [0.3,1.4,1.2] in a snapshot. Each hold point has a rotation of its own, from 10 to 60
// degrees, which lets a test tell which one took the item.
std::string carryScene(const CarrySetup& s) {
    // Follows the last component of the item, so it brings its own leading comma; the walls below
    // are put before the item and end in one instead.
    const std::string item1 = s.itemScript ? R"(, { "script": "Item_1", "fields": { "fallSound": "thud", "pickUp": "cam" } })" : "";
    std::string extra;
    // The wall spans x from 0.4 to 0.6, so its face is 0.4 from the hold point and within the
    // default check radius of 0.5. It stays clear of the pick ray at x = 0, so the item can still
    // be taken.
    if (s.wallNearHold)
        extra += R"({ "id": "nearWall", "layer": "Wall", "position": [0.5, 1.7, 1.2], "components": [ { "type": "BoxCollider", "size": [0.2, 2, 2] } ] },)";
    // Halfway between the eye and the hold point at z = 1.2. It has no layer of its own, so the
    // item mask lets the pick ray through and the wall check, which looks at layer Wall, does not
    // count it.
    if (s.wallBeforeHold)
        extra += R"({ "id": "thinWall", "position": [0, 1.7, 0.6], "components": [ { "type": "BoxCollider", "size": [2, 2, 0.02] } ] },)";
    return R"({ "format": 1, "name": "Carry",
      "layers": { "3": "Player", "8": "holdLayer", "9": "CanPickUp", "12": "Wall", "17": "Dropped" },
      "clips": { "pickup": "sounds/pickup.wav", "thud": "sounds/thud.wav" },
      "objects": [
        { "id": "player", "tag": "Player", "layer": "Player", "position": [0, 1, 0],
          "components": [ { "type": "CapsuleCollider", "radius": 0.3, "height": 1.8 } ],
          "children": [
            { "id": "cam", "position": [0, 0.7, 0], "components": [
              { "type": "AudioSource" },
              { "script": "crowbar", "fields": { "pickUp": "cam", "trigger_1": "cbTrig", "button": "cbBtn" } },
              { "script": "PickUpScript", "fields": { "player": "player", "holdPos": "hp", "holdPos_2": "hp2",
                "holdPos_Key": "hpKey", "holdPos_Key_2": "hpKey2", "holdPos_Shovel": "hpShovel", "holdPos_Hammer": "hpHammer",
                "throwForce": )" + s.throwForce + R"(, "audio_1": "cam", "clip": "pickup",
                "usedCrowbar": "planks", "yellow": "yellowLock", "silver": "silverLock", "itemLayerMask": )" + s.itemLayerMask + s.carryFields + R"( } } ],
              "children": [
                { "id": "hp", "position": [0, 0, 1.2], "rotation": [0, 60, 0], "components": [
                  { "script": "WallDetection", "fields": { "wallLayer": ["Wall"], "pickups": "cam" } } ] },
                { "id": "hp2", "position": [0.3, 0, 1.2], "rotation": [0, 10, 0] },
                { "id": "hpKey", "position": [-0.3, 0, 1.2], "rotation": [0, 20, 0] },
                { "id": "hpKey2", "position": [0.3, -0.3, 1.2], "rotation": [0, 30, 0] },
                { "id": "hpShovel", "position": [-0.3, -0.3, 1.2], "rotation": [0, 40, 0] },
                { "id": "hpHammer", "position": [0, 0.3, 1.2], "rotation": [0, 50, 0] } ] } ] },
        )" + extra + R"(
        { "id": "item", "name": ")" + s.itemName + R"(", "tag": "CanPickUp", "layer": "CanPickUp", "position": [0, )" + s.itemY + R"(, 3],
          "components": [ { "type": "BoxCollider", "size": [0.2, 0.2, 0.2] },
            { "type": "Rigidbody", "gravity": )" + (s.itemGravity ? "true" : "false") + R"( } )" + item1 + R"( ] },
        { "id": "floor", "tag": ")" + s.floorTag + R"(", "position": [0, -0.5, 0],
          "components": [ { "type": "BoxCollider", "size": [100, 1, 100] } ] },
        { "id": "planks", "components": [ { "script": "UsedCrowbar", "fields": { "isBreaked": )" + (s.planksBroken ? "true" : "false") + R"( } } ] },
        { "id": "yellowLock", "components": [ { "script": "YellowLock", "fields": { "pickUp": "cam", "lockTrigger": "locks", "button": "locks", "isUsed": )" + (s.yellowUsed ? "true" : "false") + R"( } } ] },
        { "id": "silverLock", "components": [ { "script": "SilverLock", "fields": { "pickUp": "cam", "lockTrigger": "locks", "button": "locks", "isUsed": )" + (s.silverUsed ? "true" : "false") + R"( } } ] },
        { "id": "locks", "active": false },
        { "id": "cbTrig", "active": false }, { "id": "cbBtn" }
      ] })";
}

// Frames count from 0, so the last command or snapshot must be at most at frames - 1; by default
// that is 11.
RunResult runCarry(const CarrySetup& s, const std::string& input, int frames = 12) {
    SceneFixture fx;
    fx.addScene("Carry", carryScene(s));
    return fx.run("Carry", input, {"--frames", std::to_string(frames)});
}

// raisedFlags reports in this order, so lists of expected flags must follow it too.
const std::vector<std::string> kFlags = {"crowbarTake", "yellowKeyTake", "SilverKeyTake", "RedKeyTake",
                                         "Key_2",       "ShovelTake",    "HammerTake"};

/// The raised flags of the carry controller in a snapshot.
std::vector<std::string> raisedFlags(const std::string& snap, const std::string& obj = "cam") {
    // The object is a parameter because the small scenes keep PickUpScript on an object other than
    // cam.
    const std::string fields = fieldsOf(snap, obj, "PickUpScript");
    std::vector<std::string> up;
    for (const std::string& f : kFlags)
        if (fieldValue(fields, f) == "true") up.push_back(f);
    return up;
}

// Spells a whole snapshot record, so one comparison covers layer, parent and pose, and also that
// the object is active. An empty parent stands for null; pos and rot are already JSON text and go
// in unquoted.
std::string record(const std::string& id, int layer, const std::string& parent, const std::string& pos,
                   const std::string& rot) {
    return R"({"id":")" + id + R"(","active":true,"layer":)" + std::to_string(layer) + R"(,"parent":)" +
           (parent.empty() ? "null" : "\"" + parent + "\"") + R"(,"pos":)" + pos + R"(,"rot":)" + rot + "}";
}

// Looks for the clip as well as the kind of sound, so the thud of a landing in the same frame is
// not taken for a pickup.
bool pickupSoundAt(const RunResult& r, int f) {
    for (const std::string& l : r.grep("{\"f\":" + std::to_string(f) + ",\"ev\":\"audio\""))
        if (l.find("\"op\":\"oneshot\"") != std::string::npos && l.find("\"clip\":\"pickup\"") != std::string::npos)
            return true;
    return false;
}

// ---- Taking: hold point, rotation, sound and flag of each name ----------------

struct TakeCase {
    const char* name;
    CarrySetup locks;           // only the used flags matter here
    const char* parent;
    // World position: the local one of the hold point plus the eye's (0, 1.7, 0). For the hammer,
    // 1.7 + 0.3 gives the 2 in [0,2,1.2].
    const char* pos;
    const char* rot;            // the crowbar keeps holdPos's; the others take their own
    bool sound;
    // The full list in the order of kFlags; an empty one means that no flag may be up.
    std::vector<std::string> flags;
};

// The arguments hold back, in this order, crowbarTake, yellowKeyTake and SilverKeyTake.
CarrySetup used(bool planks, bool yellow, bool silver) {
    CarrySetup s;
    s.planksBroken = planks;
    s.yellowUsed = yellow;
    s.silverUsed = silver;
    return s;
}

TEST(InteractionPhysicsCarry, EachNameGoesToItsHoldPointAndRaisesItsFlag) {
    // The crowbar, the yellow key and the silver key each come twice: once their lock is used they
    // still go to the same hold point with the same sound, but the flag stays down. Item_Key,
    // Red_Key and Key_2 share hpKey, so only the flag tells them apart.
    const std::vector<TakeCase> cases = {
        {"Item_1", {}, "hp2", "[0.3,1.7,1.2]", "[0,10,0]", true, {}},
        {"crowbar", {}, "hp", "[0,1.7,1.2]", "[0,60,0]", true, {"crowbarTake"}},
        {"crowbar", used(true, false, false), "hp", "[0,1.7,1.2]", "[0,60,0]", true, {}},
        {"Item_Key", {}, "hpKey", "[-0.3,1.7,1.2]", "[0,20,0]", true, {"yellowKeyTake"}},
        {"Item_Key", used(false, true, false), "hpKey", "[-0.3,1.7,1.2]", "[0,20,0]", true, {}},
        {"Item_Key_Silver", {}, "hpKey2", "[0.3,1.4,1.2]", "[0,30,0]", true, {"SilverKeyTake"}},
        {"Item_Key_Silver", used(false, false, true), "hpKey2", "[0.3,1.4,1.2]", "[0,30,0]", true, {}},
        // Locks used elsewhere do not hold back the always-raised flags.
        {"Red_Key", used(true, true, true), "hpKey", "[-0.3,1.7,1.2]", "[0,20,0]", true, {"RedKeyTake"}},
        {"shovel", used(true, true, true), "hpShovel", "[-0.3,1.4,1.2]", "[0,40,0]", true, {"ShovelTake"}},
        {"Key_2", used(true, true, true), "hpKey", "[-0.3,1.7,1.2]", "[0,20,0]", true, {"Key_2"}},
        {"hammer", used(true, true, true), "hpHammer", "[0,2,1.2]", "[0,50,0]", true, {"HammerTake"}},
        // Names compare exactly; anything else stays at holdPos in silence.
        {"Hammer", {}, "hp", "[0,1.7,1.2]", "[0,60,0]", false, {}},
        {"Box", {}, "hp", "[0,1.7,1.2]", "[0,60,0]", false, {}},
    };
    for (const TakeCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " planks " + std::to_string(c.locks.planksBroken) + " yellow " +
                     std::to_string(c.locks.yellowUsed) + " silver " + std::to_string(c.locks.silverUsed));
        CarrySetup s = c.locks;
        s.itemName = c.name;
        // The snapshot comes two frames after the take, so the pose must also hold while the item
        // is carried and not just at the moment of taking.
        RunResult r = runCarry(s, "@1 key E\n@3 snapshot\n", 4);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string snap = snapshotAt(r, 3);
        // The item starts on layer 9; 8 is the scene's holdLayer, so this also checks the change
        // of layer.
        EXPECT_EQ(objectIn(snap, "item"), record("item", 8, c.parent, c.pos, c.rot));
        EXPECT_EQ(fieldValue(fieldsOf(snap, "cam", "PickUpScript"), "heldObj"), "\"item\"");
        EXPECT_EQ(raisedFlags(snap), c.flags);
        EXPECT_EQ(pickupSoundAt(r, 1), c.sound) << r.dump();
    }
}

TEST(InteractionPhysicsCarry, TakesOnlyTaggedBodiesWithinRangeAndMask) {
    struct Case {
        const char* what;
        std::string itemY;       // 1.7: in line with the eye
        std::string mask;
        bool taken;
    };
    // Each failing row changes one thing from the first. At 0.5 the box reaches up to 0.6, far
    // under the ray at 1.7; in the last row the item stays in line, but its layer is not in the
    // mask.
    const std::vector<Case> cases = {
        {"in view", "1.7", R"(["CanPickUp"])", true},
        {"below the ray", "0.5", R"(["CanPickUp"])", false},
        {"layer not in the mask", "1.7", R"(["Dropped"])", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CarrySetup s;
        s.itemY = c.itemY;
        s.itemLayerMask = c.mask;
        RunResult r = runCarry(s, "@1 key E\n@2 snapshot\n", 3);
        const std::string held = fieldValue(fieldsOf(snapshotAt(r, 2), "cam", "PickUpScript"), "heldObj");
        EXPECT_EQ(held, c.taken ? "\"item\"" : "null");
    }
}

// ---- Dropping, refusing, clipping, throwing -------------------------------------

TEST(InteractionPhysicsCarry, DropFreesTheObjectOnLayer17AndKeepsTheFlag) {
    CarrySetup s;
    // A name that raises a flag is needed here, since a Box would leave nothing to keep.
    s.itemName = "Red_Key";
    // The same key takes and drops: the second press finds an object in hand and lets it go.
    RunResult r = runCarry(s, "@1 key E\n@3 key E\n@3 snapshot\n", 4);
    const std::string snap = snapshotAt(r, 3);
    // The item is freed where hpKey held it and, having no gravity, stays there. Its layer becomes
    // 17, not the 9 it had before it was taken.
    EXPECT_EQ(objectIn(snap, "item"), record("item", 17, "", "[-0.3,1.7,1.2]", "[0,20,0]"));
    EXPECT_EQ(fieldValue(fieldsOf(snap, "cam", "PickUpScript"), "heldObj"), "null");
    // Letting go does not lower a flag; that is left to a landing, tested further down.
    EXPECT_EQ(raisedFlags(snap), std::vector<std::string>{"RedKeyTake"});
}

TEST(InteractionPhysicsCarry, WallNearTheHoldPointRefusesTheDropButNotTheThrow) {
    CarrySetup s;
    s.wallNearHold = true;
    s.wallBeforeHold = true;  // the clipping fix lowers it, the carry puts it back
    // One run covers both ways of letting go: the press in frame 3 must leave the item in hand, or
    // the click in frame 5 would have nothing to throw.
    RunResult r = runCarry(s, "@1 key E\n@3 key E\n@3 snapshot\n@5 mouse 0\n@5 snapshot\n", 6);
    const std::string refused = snapshotAt(r, 3);
    // Still a child of hp, on the hold layer and exactly at the hold point, although the refused
    // drop had moved it for a moment.
    EXPECT_EQ(objectIn(refused, "item"), record("item", 8, "hp", "[0,1.7,1.2]", "[0,60,0]"));
    const std::string fields = fieldsOf(refused, "cam", "PickUpScript");
    EXPECT_EQ(fieldValue(fields, "heCanDrop"), "false");
    EXPECT_EQ(fieldValue(fields, "heldObj"), "\"item\"");
    // The throw has no wall test; the wall in front releases it under the eye.
    const std::string thrown = snapshotAt(r, 5);
    // The release point is 0.5 under the eye: 1.7 - 0.5 = 1.2, at the eye's own x and z. A throw
    // leaves the item on layer 0, where a drop would leave it on 17.
    EXPECT_EQ(objectIn(thrown, "item"), record("item", 0, "", "[0,1.2,0]", "[0,60,0]"));
    EXPECT_EQ(fieldValue(fieldsOf(thrown, "cam", "PickUpScript"), "heldObj"), "null");
}

TEST(InteractionPhysicsCarry, WallBetweenEyeAndObjectMovesTheReleaseUnderTheEye) {
    struct Case {
        bool wall;
        const char* input;
        int layer;
        const char* pos;
    };
    // The first row is the control: with no wall in the way the item is released where it was
    // held. With the wall, drop and throw share one release point and differ only in the layer.
    const std::vector<Case> cases = {
        {false, "@1 key E\n@3 key E\n@3 snapshot\n", 17, "[0,1.7,1.2]"},
        {true, "@1 key E\n@3 key E\n@3 snapshot\n", 17, "[0,1.2,0]"},
        {true, "@1 key E\n@3 mouse 0\n@3 snapshot\n", 0, "[0,1.2,0]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        CarrySetup s;
        s.wallBeforeHold = c.wall;
        RunResult r = runCarry(s, c.input, 4);
        // Only the position is corrected; the rotation taken from holdPos is kept.
        EXPECT_EQ(objectIn(snapshotAt(r, 3), "item"), record("item", c.layer, "", c.pos, "[0,60,0]"));
    }
}

TEST(InteractionPhysicsCarry, TakeAndThrowInOneFrame) {
    CarrySetup s;
    s.itemName = "shovel";
    // Both inputs arrive in frame 1, so the take must be complete, with hold point and flag set,
    // before the throw is handled in that same frame.
    RunResult r = runCarry(s, "@1 key E\n@1 mouse 0\n@1 snapshot\n@4 snapshot\n", 5);
    const std::string first = snapshotAt(r, 1);
    // Released from its hold point in the frame it was taken, flag raised.
    EXPECT_EQ(objectIn(first, "item"), record("item", 0, "", "[-0.3,1.4,1.2]", "[0,40,0]"));
    EXPECT_EQ(fieldValue(fieldsOf(first, "cam", "PickUpScript"), "heldObj"), "null");
    EXPECT_EQ(raisedFlags(first), std::vector<std::string>{"ShovelTake"});
    // 500 N on 1 kg for one 0.02 s step: 10 units a second along the view.
    const std::string later = objectIn(snapshotAt(r, 4), "item");
    // The snapshot of frame 1 still shows the release point, as the push tells only in later
    // frames. Here it is enough that the item has moved; the distance is not checked.
    EXPECT_EQ(later.find("\"pos\":[-0.3,1.4,1.2]"), std::string::npos) << later;
    EXPECT_NE(later.find("\"parent\":null"), std::string::npos) << later;
}

TEST(InteractionPhysicsCarry, DroppedOrThrownObjectIsFoundAgainOnlyThroughItsLayer) {
    struct Case {
        const char* release;
        const char* mask;
        bool retaken;
    };
    // A drop leaves the item on Dropped and a throw on Default, neither of which is CanPickUp.
    // With CanPickUp alone in the mask the first take works and the second finds nothing; adding
    // the release layer makes the item visible to the ray again.
    const std::vector<Case> cases = {
        {"key E", R"(["CanPickUp"])", false},
        {"key E", R"(["CanPickUp", "Dropped"])", true},
        {"mouse 0", R"(["CanPickUp"])", false},
        {"mouse 0", R"(["CanPickUp", "Default"])", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.release) + " " + c.mask);
        CarrySetup s;
        s.itemLayerMask = c.mask;
        s.throwForce = "0";  // a throw without push leaves it floating in view
        // The presses at 1 and 5 are takes, with the release between them. The default Box is held
        // at holdPos, straight ahead of the eye, so it is still on the ray when released.
        RunResult r = runCarry(s, std::string("@1 key E\n@3 ") + c.release + "\n@5 key E\n@6 snapshot\n", 7);
        const std::string held = fieldValue(fieldsOf(snapshotAt(r, 6), "cam", "PickUpScript"), "heldObj");
        EXPECT_EQ(held, c.retaken ? "\"item\"" : "null");
    }
}

// ---- Landing on the ground -------------------------------------------------------

TEST(InteractionPhysicsLanding, FastLandingOnGroundClearsEveryFlagOnce) {
    struct Case {
        const char* what;
        std::string floorTag;
        bool script;
        std::string force;  // of the sideways throw; the body slides at force x 0.02
        bool gravity;
        bool lands;
    };
    // Speeds follow from force x 0.02 on 1 kg: 500 gives 10, 25 gives 0.5 before the floor slows
    // it, and 5 gives 0.1. The second and third rows keep the fast throw and take away one
    // condition each, the tag or the script.
    const std::vector<Case> cases = {
        {"thrown onto the ground", "Ground", true, "500", true, true},
        {"onto a floor not tagged Ground", "Untagged", true, "500", true, false},
        {"without Item_1", "Ground", false, "500", true, false},
        {"at about 0.4", "Ground", true, "25", true, true},
        // Sliding at 0.1 is not faster than 0.1.
        {"at exactly 0.1", "Ground", true, "5", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CarrySetup s;
        // The Box raises no flag of its own, so this one must come from the scene; if it is down
        // at the end, the landing cleared it.
        s.carryFields = R"(, "RedKeyTake": true)";  // the red key lies elsewhere
        s.floorTag = c.floorTag;
        s.itemScript = c.script;
        s.throwForce = c.force;
        // The item rests on the floor; the eye is put low so that, held at
        // holdPos, it touches the floor and the throw slides it along. Without gravity
        // nothing brakes the slide, so it meets the ground at the throw's speed.
        s.itemY = "0.1";
        // Gravity is off only in the row at the limit, where any braking would bring the speed
        // under 0.1 and hide what happens at exactly that value.
        s.itemGravity = c.gravity;
        // Moving the player to -0.6 puts the eye at -0.6 + 0.7 = 0.1. That is the height of the
        // resting item, whose half size is 0.1 above a floor with its top at 0, so the ray meets
        // it and the hold point is level with it.
        RunResult r = runCarry(s, "@0 put player 0 -0.6 0\n@1 key E\n@3 mouse 0\n@40 snapshot\n", 41);
        const std::string snap = snapshotAt(r, 40);
        const std::vector<std::string> thuds = r.grep("\"clip\":\"thud\"");
        if (c.lands) {
            EXPECT_TRUE(raisedFlags(snap).empty()) << r.dump();
            // The body goes on touching the floor for many frames after the throw, yet the landing
            // must sound exactly once.
            ASSERT_EQ(thuds.size(), 1u) << r.dump();
            // The thud is played at a place in the scene, so its line carries a position.
            EXPECT_NE(thuds[0].find("\"at\":"), std::string::npos) << thuds[0];
        } else {
            // Without a landing neither effect may show: the flag stays up and no thud is heard.
            EXPECT_EQ(raisedFlags(snap), std::vector<std::string>{"RedKeyTake"}) << r.dump();
            EXPECT_TRUE(thuds.empty()) << r.dump();
        }
    }
}

TEST(InteractionPhysicsLanding, AnyLandingItemClearsTheFlagsOfToolsLyingElsewhere) {
    CarrySetup s;
    // Item_1 raises no flag when taken, so the flags cleared below belong to tools that never
    // touched the ground in this run.
    s.itemName = "Item_1";
    s.itemScript = true;
    s.itemGravity = true;
    // yellowKeyTake and RedKeyTake raised earlier, their tools elsewhere.
    s.carryFields = R"(, "yellowKeyTake": true, "RedKeyTake": true)";
    RunResult r = runCarry(s, "@1 key E\n@2 snapshot\n@3 mouse 0\n@60 snapshot\n", 61);
    // Taken before the throw, to show that picking up another item leaves earlier flags alone and
    // that the landing is what clears them.
    EXPECT_EQ(raisedFlags(snapshotAt(r, 2)), (std::vector<std::string>{"yellowKeyTake", "RedKeyTake"}));
    // Frame 60 leaves 57 frames for the item to fall from the hold point to the floor.
    EXPECT_TRUE(raisedFlags(snapshotAt(r, 60)).empty()) << r.dump();
}

// ---- Scene data and the field table -----------------------------------------------

TEST(InteractionScriptsCarry, FieldTableAndDefaults) {
    SceneFixture fx;
    fx.addScene("F", R"({ "format": 1, "name": "F", "objects": [ { "id": "o", "components": [
        { "script": "PickUpScript" }, { "script": "WallDetection" }, { "script": "Item_1" }, { "script": "crowbar" } ] } ] })");
    RunResult r = fx.run("F", "@1 snapshot\n", {"--frames", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string snap = snapshotAt(r, 1);
    std::string carry = fieldsOf(snap, "o", "PickUpScript");
    // The layer index depends on the scene's layer table (none here).
    const std::string layerNumber = fieldValue(carry, "LayerNumber");
    // 14 is the length of the key with its quotes and colon, so the replacement starts at the
    // value. Putting a letter there lets the rest of the table be compared as one text.
    carry.replace(carry.find("\"LayerNumber\":") + 14, layerNumber.size(), "L");
    // carryScene leaves pickUpRange out and relies on the 5 here to reach the item 3 units away. A
    // field added, renamed or moved in the script has to be changed here as well.
    EXPECT_EQ(carry,
              R"({"player":null,"holdPos":null,"holdPos_2":null,"holdPos_Key":null,"holdPos_Key_2":null,)"
              R"("holdPos_Shovel":null,"holdPos_Hammer":null,"throwForce":500,"pickUpRange":5,"heldObj":null,)"
              R"("heldObjRb":null,"LayerNumber":L,"audio_1":null,"clip":null,"heCanDrop":true,"usedCrowbar":null,)"
              R"("crowbarTake":false,"yellow":null,"silver":null,"yellowKeyTake":false,"SilverKeyTake":false,)"
              R"("RedKeyTake":false,"Key_2":false,"ShovelTake":false,"HammerTake":false,"itemLayerMask":0})");
    // The default radius of 0.5 is what brings the near wall of carryScene, 0.4 away, into the
    // check.
    EXPECT_EQ(fieldsOf(snap, "o", "WallDetection"), R"({"checkRadius":0.5,"wallLayer":0,"pickups":null})");
    EXPECT_EQ(fieldsOf(snap, "o", "Item_1"), R"({"fallSound":null,"isFalling":false,"rb":null,"pickUp":null})");
    EXPECT_EQ(fieldsOf(snap, "o", "crowbar"), R"({"pickUp":null,"trigger_1":null,"button":null})");
}

TEST(InteractionScriptsCarry, SceneMaySetToolFlagsButNotTheHiddenOnes) {
    struct Case {
        const char* field;
        bool accepted;
    };
    // Each hidden field has a row to itself, so that a refusal can be laid to that field alone.
    // The object named for heldObj does exist in the scene, which rules out a missing id as the
    // reason.
    const std::vector<Case> cases = {
        {R"("yellowKeyTake": true, "SilverKeyTake": true, "RedKeyTake": true, "Key_2": true, "ShovelTake": true, "HammerTake": true)", true},
        {R"("crowbarTake": true)", false},
        {R"("heCanDrop": false)", false},
        {R"("heldObj": "o")", false},
        {R"("LayerNumber": 8)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        SceneFixture fx;
        fx.addScene("F", std::string(R"({ "format": 1, "name": "F", "objects": [ { "id": "o", "components": [
            { "type": "Rigidbody" }, { "script": "PickUpScript", "fields": { )") + c.field + " } } ] } ] }");
        RunResult r = fx.run("F", "@0 snapshot\n", {"--frames", "1"});
        // A scene that sets a hidden field is refused with status 2, not run with the value
        // ignored.
        EXPECT_EQ(r.status, c.accepted ? 0 : 2) << r.err;
        if (c.accepted) {
            // The first row sets every flag in kFlags except crowbarTake, which makes six.
            EXPECT_EQ(raisedFlags(snapshotAt(r, 0), "o").size(), 6u);
        }
    }
}

TEST(InteractionScriptsCarry, CrowbarVolumeAndButtonHiddenWhileTheFlagIsDown) {
    SceneFixture fx;
    // Both objects start shown, so that hiding them writes lines. The other references of
    // PickUpScript are left null, and the run must still end with status 0.
    fx.addScene("C", R"({ "format": 1, "name": "C", "objects": [
        { "id": "cam", "components": [ { "script": "PickUpScript" },
          { "script": "crowbar", "fields": { "pickUp": "cam", "trigger_1": "trig", "button": "btn" } } ] },
        { "id": "trig" }, { "id": "btn" } ] })");
    RunResult r = fx.run("C", "", {"--frames", "3"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The list covers the whole run: both are hidden in frame 0, the volume first, and frames 1
    // and 2 add nothing.
    EXPECT_EQ(r.grep("\"ev\":\"active\""),
              (std::vector<std::string>{R"({"f":0,"ev":"active","obj":"trig","value":false})",
                                        R"({"f":0,"ev":"active","obj":"btn","value":false})"}));
}

TEST(InteractionPhysicsCarry, CrowbarVolumeFollowsTheCrowbarFlag) {
    // With the planks already broken, taking the crowbar does not raise its flag, so the volume
    // never appears and the line that hides the button is the only one expected.
    for (bool broken : {false, true}) {
        SCOPED_TRACE(broken ? "planks already broken" : "planks intact");
        CarrySetup s;
        s.itemName = "crowbar";
        s.itemScript = true;  // its landing lowers the flag again
        s.itemGravity = true;
        s.planksBroken = broken;
        RunResult r = runCarry(s, "@1 key E\n@3 mouse 0\n", 60);
        // The button starts shown and is hidden at once. The volume starts hidden, so keeping it
        // so writes no line in frame 0.
        std::vector<std::string> expected = {R"({"f":0,"ev":"active","obj":"cbBtn","value":false})"};
        if (!broken) {
            // `crowbar` comes before PickUpScript on the object, so it sees
            // the flag raised in frame 1 in the next frame.
            expected.push_back(R"({"f":2,"ev":"active","obj":"cbTrig","value":true})");
            // Needs to be an ASSERT: the next line reads the first thud and would go out of bounds
            // if there were none.
            ASSERT_EQ(r.grep("\"clip\":\"thud\"").size(), 1u) << r.dump();
            // The landing's frame depends on the physics, so it is read from the output and not
            // written down as a number. The text up to the first comma is the frame prefix that
            // the expected line needs.
            const std::string thud = r.grep("\"clip\":\"thud\"")[0];
            const std::string f = thud.substr(0, thud.find(',') + 1);  // the landing's frame
            // Unlike the raising, the lowering shows at once: the landing clears the flag before
            // crowbar acts in that frame.
            expected.push_back(f + R"("ev":"active","obj":"cbTrig","value":false})");
        }
        std::vector<std::string> lines;
        // Keeps the lines of cbBtn and cbTrig, so changes to other objects in the scene cannot
        // upset the exact list.
        for (const std::string& l : r.grep("\"ev\":\"active\""))
            if (l.find("\"obj\":\"cb") != std::string::npos) lines.push_back(l);
        EXPECT_EQ(lines, expected) << r.dump();
    }
}

}  // namespace
}  // namespace dusk::test
