// The day house played through its red-key road with the player's own
// controls (demo/red_key_road.txt): take the red key, use it on the gallery
// door's padlock, which stops the four mannequins, open the door and walk
// past its leaf. The trace shows every link of the chain. Also: the level's
// other chains reach their ends, the level validates, and the menu's Day 1
// button leads into it.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "tests/support/harness.h"
#include "tests/support/trace_check.h"

namespace dusk::test {
namespace {

// Level geometry the checks rely on (content/scenes/DayHouse.json).
constexpr double kLeafBackZ = 6.05;       // the gallery door's leaf, far face
// Turns the body's centre into its front or back edge: to be past the leaf the centre must lie
// beyond 6.05 + 0.4 = 6.45.
constexpr double kPlayerRadius = 0.4;     // PlayerRig's character body
constexpr double kKillHalfDepth = 0.6;    // a mannequin's volume, half its depth along z
// These frames must agree with the timing in demo/red_key_road.txt. The tests also look up
// snapshots at frames 13, 109, 125, 175, 200, 409 and 410, so a change to the script's timing has
// to be carried over to both.
constexpr int kKeyTaken = 10, kKeyUsed = 110, kDoorOpened = 135;

// The trailing comma closes the number, so the prefix for frame 1 cannot match a line of frame 10
// or 110.
std::string f(int frame) { return "{\"f\":" + std::to_string(frame) + ","; }

// Builds the whole trace line up to its closing brace, so the text must follow the trace's key
// order and spacing exactly.
std::string active(int frame, const std::string& obj, bool value) {
    return f(frame) + "\"ev\":\"active\",\"obj\":\"" + obj + "\",\"value\":" + (value ? "true" : "false") + "}";
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string rather than an error.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string roadScript() { return readFile(std::string(DUSK_SOURCE_DIR) + "/demo/red_key_road.txt"); }

// 420 frames reach past frame 410, the last one the tests look at.
RunResult runRoad() { return runContent("DayHouse", roadScript(), {"--frames", "420"}); }

// Skips the five characters {"f": and lets atoi stop at the comma, so a line of frame 110 gives
// 110. The line must begin with the frame number.
int frameOf(const std::string& line) { return std::atoi(line.c_str() + 5); }

/// Frame of the first line holding every fragment, or -1.
int firstFrame(const RunResult& r, std::initializer_list<std::string_view> fragments) {
    for (const std::string& l : r.trace) {
        bool all = true;
        // The fragments may stand anywhere in the line and in any order, but all of them must be
        // in the same line.
        for (std::string_view s : fragments) all = all && l.find(s) != std::string::npos;
        if (all) return frameOf(l);
    }
    // Callers pair an upper bound with a lower one, because -1 would pass a "before frame N" check
    // on its own.
    return -1;
}

// Searching backwards from position 0 makes this a test of the line's beginning. The result is
// empty when the frame has no snapshot, and the lookups below then find nothing in it.
std::string snapshotAt(const RunResult& r, int frame) {
    for (const std::string& l : r.trace)
        if (l.rfind(f(frame) + "\"ev\":\"snapshot\"", 0) == 0) return l;
    return {};
}

/// An object's record in a snapshot ({"id":...,"rot":[...]}), or "".
std::string objectIn(const std::string& snap, const std::string& id) {
    // The closing quote and comma make the id match as a whole, so "player" does not find
    // "player/cam".
    const size_t at = snap.find("{\"id\":\"" + id + "\",");
    if (at == std::string::npos) return {};
    // The record ends at the first closing brace, which holds only as long as an object's record
    // has no nested object before its end.
    return snap.substr(at, snap.find('}', at) - at + 1);
}

std::array<double, 3> posOf(const std::string& snap, const std::string& id) {
    const std::string rec = objectIn(snap, id);
    const size_t at = rec.find("\"pos\":[");
    // NaN equals nothing, itself included, and is neither less nor greater than a number. An
    // equality or ordering check on a missing object therefore fails instead of passing on a
    // made-up position.
    if (at == std::string::npos) return {NAN, NAN, NAN};
    std::array<double, 3> out{};
    // The 7 is the length of "pos":[ with its quotes, so p starts at the first digit or sign.
    const char* p = rec.c_str() + at + 7;
    for (double& d : out) {
        char* end = nullptr;
        d = std::strtod(p, &end);
        // strtod stops at the comma or bracket after the number, and the extra one steps over it
        // to the next coordinate.
        p = end + 1;
    }
    return out;
}

/// A script's record in a snapshot, up to the end of its fields (no field holds an object).
std::string scriptIn(const std::string& snap, const std::string& obj, const std::string& script) {
    // Object and script are matched together, since an object can carry more than one script and a
    // script can sit on several objects, as MovingObstacle does.
    const size_t at = snap.find("{\"obj\":\"" + obj + "\",\"script\":\"" + script + "\"");
    if (at == std::string::npos) return {};
    // The first brace of the pair closes the fields and the second closes the record; the 2 keeps
    // both in the result, so hasField can still see the end of the last field.
    return snap.substr(at, snap.find("}}", at) - at + 2);
}

// The value must be followed by a comma or a closing brace, so looking for speed 0 does not match
// a speed of 0.5. It is compared as JSON text, so a string value would need its own quotes.
bool hasField(const std::string& script, const std::string& name, const std::string& value) {
    return script.find("\"" + name + "\":" + value + ",") != std::string::npos ||
           script.find("\"" + name + "\":" + value + "}") != std::string::npos;
}

// Plays the road once and shares the result among the tests of the suite. They must only read it,
// because a change made by one would show up in the others.
class DayHouseRoad : public ::testing::Test {
protected:
    static void SetUpTestSuite() { road = std::make_unique<RunResult>(runRoad()); }
    static void TearDownTestSuite() { road.reset(); }
    // A failed assertion here keeps the test body from running, so no test goes on to read the
    // trace of a broken run.
    void SetUp() override { ASSERT_EQ(road->status, 0) << road->err; }
    static std::unique_ptr<RunResult> road;
};
// The static member needs this definition outside the class; the declaration inside reserves no
// storage.
std::unique_ptr<RunResult> DayHouseRoad::road;

TEST_F(DayHouseRoad, TakingTheKeyArmsTheRedLock) {
    const RunResult& r = *road;
    // The sound belongs to the frame of the key press, while the lock's volume and the sign switch
    // one frame later, at 11.
    EXPECT_TRUE(r.inOrder({
        f(kKeyTaken) + R"("ev":"audio","op":"oneshot","obj":"player/cam","clip":"pickup","volume":1})",
        active(kKeyTaken + 1, "redLockVolume", true),
        active(kKeyTaken + 1, "redKeySign", false),
    })) << r.dump();

    const std::string snap = snapshotAt(r, 13);
    // Without this an absent snapshot would show up below as several confusing mismatches.
    ASSERT_FALSE(snap.empty()) << r.dump();
    const std::string key = objectIn(snap, "redKey");
    // Taking the key hangs it under the player's hold point, so layer and parent are checked as
    // one piece of the record.
    EXPECT_NE(key.find("\"layer\":8,\"parent\":\"player/holdPos_Key\""), std::string::npos) << key;
    EXPECT_TRUE(hasField(scriptIn(snap, "player/cam", "PickUpScript"), "RedKeyTake", "true")) << snap;
    // While the key is carried the hall's spawn point stands at the lock.
    EXPECT_EQ(posOf(snap, "hallSpawn"), posOf(snap, "hallSpawnAtLock"));
}

TEST_F(DayHouseRoad, UsingTheKeyStopsTheMannequinsAndStartsTheWhisper) {
    const RunResult& r = *road;
    // The lock's volume offers the use button once the walk reaches it.
    const int offered = firstFrame(r, {R"("ev":"active","obj":"redLockUse","value":true)"});
    // The lower bound also catches an offer that never came, since firstFrame then returns -1.
    EXPECT_GT(offered, 15) << r.dump();
    EXPECT_LT(offered, kKeyUsed) << r.dump();

    const int u = kKeyUsed;
    // All of these belong to frame 110, and their order within the frame is checked too: the lock
    // closes first, then the four kill volumes, then the whisper.
    EXPECT_TRUE(r.inOrder({
        active(u, "redLockUse", false),
        active(u, "redLockVolume", false),
        active(u, "mannequin1Kill", false),
        active(u, "mannequin2Kill", false),
        active(u, "mannequin3Kill", false),
        active(u, "mannequin4Kill", false),
        active(u, "whisper", true),
        f(u) + R"("ev":"audio","op":"play","obj":"whisper","clip":"whisper","volume":1})",
        f(u) + R"("ev":"destroy","obj":"redLockUse"})",
    })) << r.dump();

    // Two snapshots come from before the use at frame 110 and three from after it. The later ones
    // span 75 frames, long enough for a mannequin that still moves to show it.
    const std::string before = snapshotAt(r, 13), atLock = snapshotAt(r, 109);
    const std::string stopped = snapshotAt(r, 125), later = snapshotAt(r, 175), last = snapshotAt(r, 200);
    for (int i = 1; i <= 4; ++i) {
        const std::string m = "mannequin" + std::to_string(i);
        SCOPED_TRACE(m);
        EXPECT_NE(posOf(before, m), posOf(atLock, m)) << "shuttling before the key is used";
        // Exact comparison is right here: an object at rest prints the same digits each time, so
        // even a small drift counts as movement.
        EXPECT_EQ(posOf(stopped, m), posOf(later, m));
        EXPECT_EQ(posOf(stopped, m), posOf(last, m));
        EXPECT_TRUE(hasField(scriptIn(stopped, m, "MovingObstacle"), "speed", "0")) << stopped;
    }
    const std::string lock = scriptIn(stopped, "redLock", "RedLock");
    EXPECT_TRUE(hasField(lock, "isUsed", "true")) << lock;
    // Using the key also clears the player's flag for carrying it, which was true in the snapshot
    // at frame 13.
    EXPECT_TRUE(hasField(scriptIn(stopped, "player/cam", "PickUpScript"), "RedKeyTake", "false")) << stopped;
    // RedLock switches itself off 5 s (300 frames) after the key was used.
    EXPECT_NE(scriptIn(snapshotAt(r, u + 299), "redLock", "RedLock").find("\"enabled\":true"), std::string::npos);
    // 110 + 300 = 410 is the first frame with the script off; the check above pins 409 as the last
    // one with it on.
    EXPECT_NE(scriptIn(snapshotAt(r, u + 300), "redLock", "RedLock").find("\"enabled\":false"), std::string::npos);
}

TEST_F(DayHouseRoad, TheDoorBehindTheLockOpensAndThePlayerWalksPastItsLeaf) {
    const RunResult& r = *road;
    // The door's first two volumes wake in the very frame the key is used, so the door cannot be
    // offered before the lock is open.
    EXPECT_TRUE(r.inOrder({active(kKeyUsed, "galleryDoor_t1", true), active(kKeyUsed, "galleryDoor_t2", true)}))
        << r.dump();
    const int offered = firstFrame(r, {R"("ev":"active","obj":"galleryDoor_btnOpen","value":true)"});
    // Subtracting 1 admits an offer in the frame of the key's use itself, and still rejects the -1
    // of a missing line.
    EXPECT_GT(offered, kKeyUsed - 1) << r.dump();
    EXPECT_LT(offered, kDoorOpened) << r.dump();

    const int o = kDoorOpened;
    // Opening swaps the door's volumes: t1 and t2 go off and t3 and t4 come on, all in the frame
    // of the click and before the opening animation is played.
    EXPECT_TRUE(r.inOrder({
        f(o) + R"("ev":"anim","obj":"galleryDoor_hinge","param":"open","value":true})",
        active(o, "galleryDoor_t1", false),
        active(o, "galleryDoor_t2", false),
        active(o, "galleryDoor_t3", true),
        active(o, "galleryDoor_t4", true),
        active(o, "galleryDoor_btnOpen", false),
        f(o) + R"("ev":"audio","op":"oneshot","obj":"galleryDoor","clip":"doorOpen","volume":1})",
        f(o) + R"("ev":"anim","obj":"galleryDoor_hinge","play":"opening"})",
    })) << r.dump();

    const std::array<double, 3> end = posOf(snapshotAt(r, 200), "player");
    // Adding the radius asks for the whole body to be clear of the leaf, not just its centre.
    EXPECT_GT(end[2], kLeafBackZ + kPlayerRadius) << "past the leaf";
    EXPECT_LT(std::abs(end[0]), 0.3) << "straight through the doorway";
}

TEST_F(DayHouseRoad, TheWalkKeepsClearOfTheMannequinsWhileTheyMove) {
    const RunResult& r = *road;
    // Both frames lie before the key is used, when the mannequins still shuttle and their volumes
    // are active.
    for (int frame : {13, 109}) {
        const std::string snap = snapshotAt(r, frame);
        ASSERT_FALSE(snap.empty()) << frame;
        // The player walks towards +z, so the front edge is the centre plus the radius. It must
        // stay short of each mannequin's near face, which is the mannequin's centre minus half its
        // depth.
        const double front = posOf(snap, "player")[2] + kPlayerRadius;
        for (int i = 1; i <= 4; ++i)
            EXPECT_LT(front, posOf(snap, "mannequin" + std::to_string(i))[2] - kKillHalfDepth) << frame;
    }
}

TEST_F(DayHouseRoad, TraceIsCleanAndRepeats) {
    const RunResult& a = *road;
    EXPECT_TRUE(a.grep("\"ev\":\"error\"").empty()) << a.dump();
    // Plays the road a second time and compares every line, so anything that varies between runs
    // fails here.
    EXPECT_EQ(a.trace, runRoad().trace);

    // Comparing with an empty list, rather than asking for emptiness, makes a failure print what
    // checkTrace returned.
    EXPECT_EQ(checkTrace(a.trace), std::vector<std::string>{});
}

/// Every fragment appears, each in a later line than the one before.
bool fragmentsInOrder(const RunResult& r, const std::vector<std::string>& fragments) {
    size_t next = 0;
    // A line moves the search on by one fragment at most, so two fragments found in the same line
    // do not both count.
    for (const std::string& l : r.trace)
        if (next < fragments.size() && l.find(fragments[next]) != std::string::npos) ++next;
    // An empty list of fragments passes.
    return next == fragments.size();
}

// One scripted run and the trace fragments that prove its steps worked. A fragment that begins
// with a frame number also fixes when the step takes effect; one without it, like the thud, may
// come at whatever frame the fall ends.
struct Chain {
    const char* name;
    const char* input;  // the player put next to each step, aiming with `look`
    std::vector<std::string> outcome;
};

// The level's other chains, each to its end: the player is put where a step
// happens, as a tester would, and takes, uses and opens with the real controls.
TEST(ContentDayHouse, EveryOtherChainIsWiredToItsEnd) {
    // Each look is followed by one of equal size and opposite sign before the next aim, so the
    // tilt does not add up from step to step. Keep the pairs together when editing a script, and
    // move the frames in the outcome along with the input.
    const std::vector<Chain> chains = {
        {"storeroom and silver room", R"(
@2 put player -6 0.9 -0.6
@3 look 0 -30
@5 key E
@6 look 0 30
@8 put player -6 0.9 -6.2
@12 click yellowLockUse
@14 key E
@16 put player -2 0.9 -5.4
@16 turn player 0 180 0
@17 look 0 -30.5
@19 key E
@20 look 0 30.5
@22 put player -6 0.9 -6.2
@26 click crowbarUse
@28 key E
@45 click storeroomDoor_btnOpen
@110 put player -6 0.9 -9.8
@111 look 0 -52
@113 key E
@114 look 0 52
@116 put player 6 0.9 -6.2
@118 click silverLockUse
@122 click silverDoor_btnOpen
)",
         {R"({"f":5,"ev":"audio","op":"oneshot","obj":"player/cam","clip":"pickup")",
          R"({"f":12,"ev":"active","obj":"storeLockVolume","value":false})",
          R"({"f":19,"ev":"audio","op":"oneshot","obj":"player/cam","clip":"pickup")",
          R"({"f":26,"ev":"active","obj":"storeroomDoor_t1","value":true})",
          R"({"f":45,"ev":"audio","op":"oneshot","obj":"storeroomDoor","clip":"doorOpen")",
          R"({"f":113,"ev":"audio","op":"oneshot","obj":"player/cam","clip":"pickup")",
          R"({"f":118,"ev":"active","obj":"silverPortal","value":true})",
          R"({"f":122,"ev":"audio","op":"oneshot","obj":"silverDoor","clip":"doorOpen")"}},
        {"living room and kitchen", R"(
@2 put player 4 0.9 -0.5
@2 turn player 0 270 0
@3 look 0 -6.2
@6 click barrierBtn
@8 look 0 6.2
@8 put player 5 0.9 -0.6
@8 turn player 0 180 0
@9 look 0 -25.6
@11 key E
@12 look 0 25.6
@14 put player 8.5 0.9 -5
@18 click hammerUse
@20 key E
@22 put player -6 0.9 2.6
@22 turn player 0 0 0
@23 look 0 -44
@25 key E
@27 key E
@28 look 0 44
@60 put player -8.1 0.9 4.5
@64 click fridgeBtnOpen
@65 click fridgeLowerBtnOpen
@70 click fridgeBtnClose
@71 click fridgeLowerBtnClose
@80 put player 8 0.9 4.5
@84 click tvBtnOpen
@90 put player 6 0.9 3
@91 look 0 -33
@93 click couchBtn
@94 look 0 33
@100 put player 8.5 0.9 0.4
@100 turn player 0 90 0
@101 look 0 -8.4
@103 click switchBtn
@106 keyboard f
)",
         {R"({"f":6,"ev":"log","msg":"HIM"})", R"({"f":18,"ev":"active","obj":"hammerWallBroken","value":true})",
          R"({"f":18,"ev":"audio","op":"oneshot","obj":"hammerWallLock","clip":"wallBreak")",
          R"("ev":"audio","op":"oneshot","clip":"thud")",
          R"({"f":64,"ev":"anim","obj":"fridgeTopDoor","param":"openDoor","value":true})",
          R"({"f":65,"ev":"anim","obj":"fridgeDownDoor","param":"openDoor","value":true})",
          R"({"f":71,"ev":"active","obj":"fridgeLowerOpenVolume","value":true})",
          R"({"f":84,"ev":"active","obj":"tvOn","value":true})",
          R"({"f":93,"ev":"anim","obj":"couch","param":"slide","value":true})",
          R"({"f":103,"ev":"active","obj":"yardPanelOpen","value":true})",
          R"({"f":106,"ev":"spawn","obj":"brokenWall#1","template":"brokenWall"})",
          R"({"f":106,"ev":"destroy","obj":"crackedWall"})"}},
        {"yard and annex", R"(
@2 put player 14 0.9 10.6
@3 look 0 -33
@5 key E
@6 look 0 33
@8 put player 16 0.9 4.4
@12 click shovelUse
@14 key E
@15 look 0 -44
@17 key E
@18 look 0 44
@20 put player 22.5 0.9 -5
@24 click key2Use
@28 click lotGate_btnOpen
@30 key E
@40 put player 13 0.9 -0.9
@44 click annexCrowbarBtn
@46 put player 14 0.9 -3.2
@50 click shedPlanksBtn
@54 click shedDoor_btnOpen
@120 put player 14 0.9 -7
@124 click shedShovelBtn
@126 put player 19 0.9 1
@132 click oldGraveKeyBtn
@134 put player 28 0.9 14.5
@138 click finalGateLockBtn
@142 click finalGate_btnOpen
@150 put player 12.5 0.9 6.5
@151 look 0 -24
@153 click touchHud/interact
@154 look 0 24
@156 put player 12.5 0.9 2.8
@157 look 0 -53.6
@160 click brickPickBtn
@164 click brickDropBtn
)",
         {R"({"f":12,"ev":"active","obj":"graveKey","value":true})",
          R"({"f":24,"ev":"active","obj":"lotGate_t1","value":true})",
          R"({"f":28,"ev":"audio","op":"oneshot","obj":"lotGate","clip":"doorOpen")",
          R"({"f":44,"ev":"log","msg":"YOU CAN OPEN THE LOCKED DOOR FOR SHOVEL!"})",
          R"({"f":54,"ev":"audio","op":"oneshot","obj":"shedDoor","clip":"doorOpen")",
          R"({"f":124,"ev":"log","msg":"YOU CAN DIG THE BACKYARD!"})",
          R"({"f":127,"ev":"active","obj":"oldGraveKey","value":true})",
          R"({"f":132,"ev":"log","msg":"YOU CAN OPEN THE FINAL DOOR NOW!"})",
          R"({"f":142,"ev":"audio","op":"oneshot","obj":"finalGate","clip":"doorOpen")",
          R"({"f":153,"ev":"log","msg":"YOU NOW CAN OPEN THE FINAL DOOR.."})",
          R"({"f":160,"ev":"audio","op":"oneshot","obj":"brick","clip":"keyTake")",
          R"({"f":164,"ev":"audio","op":"oneshot","obj":"brick","clip":"keyDrop")"}},
    };
    for (const Chain& c : chains) {
        SCOPED_TRACE(c.name);
        // Every chain starts the level afresh, so none relies on items taken in another. 170
        // frames leave a few after the last input, the click at frame 164.
        RunResult r = runContent("DayHouse", c.input, {"--frames", "170"});
        ASSERT_EQ(r.status, 0) << r.err;
        // The order matters as well as the presence, because each step needs what the one before
        // it unlocked.
        EXPECT_TRUE(fragmentsInOrder(r, c.outcome)) << r.dump();
        EXPECT_TRUE(r.grep("\"ev\":\"error\"").empty()) << r.dump();
    }
}

TEST(ContentDayHouse, CheckFindsNoErrorsOrWarnings) {
    const std::string file = contentDir() + "/scenes/DayHouse.json";
    // Names one scene file, so the result speaks for this level against the content folder.
    RunResult r = runCli({"check", file, "--content", contentDir()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("error"), std::string::npos) << r.err;
    // The messages are searched besides the status, so a warning fails the test whatever the exit
    // code is.
    EXPECT_EQ(r.err.find("warning"), std::string::npos) << r.err;
}

TEST(ContentDayHouse, DayOneButtonOfTheMenuLoadsTheDayHouse) {
    // The clicks are two frames apart and follow the menu's pages down to the day button at frame
    // 8.
    const std::string input = "@2 click btn_start\n@4 click btn_storyMode\n@6 click btn_chapter1\n@8 click btn_day\n";
    // The delay of 0.5 s is 30 frames, so loading starts at 8 + 30 = 38 and the panel is gone at
    // 42, within the 50 frames.
    RunResult r = runContent("MainMenu", input, {"--frames", "50"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The loader waits 0.5 s, then loads over three frames.
    EXPECT_TRUE(r.inOrder({active(8, "load1", true), f(38) + R"("ev":"scene","op":"load","name":"DayHouse","async":true})",
                           f(40) + R"("ev":"scene","op":"loaded","name":"DayHouse","async":true})",
                           f(42) + R"("ev":"destroy","obj":"load1"})"}))
        << r.dump();
    EXPECT_TRUE(r.grep("\"ev\":\"error\"").empty()) << r.dump();
}

}  // namespace
}  // namespace dusk::test
