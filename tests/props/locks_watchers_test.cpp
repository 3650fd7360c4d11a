// The unlock watchers show the volumes of the doors behind their locks once,
// in the first frame their locks are used; the breakable wall gives way to a
// copy of its broken version. Locks here are used by their actions, as their
// buttons would, and the carry controller sits switched off on `pu`.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/props/locks_trace.h"
#include "tests/support/harness.h"

namespace dusk::test {
namespace {

using props::active;
using props::destroyed;
using props::frameLines;

// Each lock's object is named like its class, its watch switched off (only
// its use action matters here); every door volume starts hidden. The wall's
// world pose differs from its local one in both position and rotation.
// `again` is a door volume of DoorisOpen_Red and also the hammer's wall, so
// the hammer hides it after the watcher has shown it.
constexpr const char* kScene = R"({ "format": 1, "name": "Watchers", "objects": [
  { "id": "pu", "components": [ { "script": "PickUpScript", "enabled": false } ] },
  { "id": "YellowLock", "components": [ { "script": "YellowLock", "enabled": false, "fields": { "pickUp": "pu" } } ] },
  { "id": "SilverLock", "components": [ { "script": "SilverLock", "enabled": false, "fields": { "pickUp": "pu" } } ] },
  { "id": "UseRedLock", "components": [ { "script": "UseRedLock", "enabled": false, "fields": { "pickUp": "pu" } } ] },
  { "id": "RedLock", "components": [ { "script": "RedLock", "enabled": false, "fields": { "pickUp": "pu" } } ] },
  { "id": "UsedCrowbar", "components": [ { "script": "UsedCrowbar", "fields": { "pickUp": "pu" } } ] },
  { "id": "UseHammer", "components": [ { "script": "UseHammer", "enabled": false, "fields": { "pickUp": "pu", "hammerWall": "again" } } ] },
  { "id": "y1", "active": false }, { "id": "y2", "active": false },
  { "id": "s1", "active": false }, { "id": "s2", "active": false }, { "id": "s_portal", "active": false },
  { "id": "m1", "active": false }, { "id": "m2", "active": false },
  { "id": "again", "active": false }, { "id": "r2", "active": false },
  { "id": "w_yellow", "components": [ { "script": "DoorisOpen", "fields": { "yellowLock": "YellowLock",
      "usedCrowbar": "UsedCrowbar", "Trigger1": "y1", "Trigger2": "y2" } } ] },
  { "id": "w_silver", "components": [ { "script": "DoorisOpen_2", "fields": { "Silverlock": "SilverLock",
      "Trigger1": "s1", "Trigger2": "s2", "portal": "s_portal" } } ] },
  { "id": "w_mannequin", "components": [ { "script": "DoorisOpen_Mannequin", "fields": { "redLock": "RedLock",
      "Trigger1": "m1", "Trigger2": "m2" } } ] },
  { "id": "w_red", "components": [ { "script": "DoorisOpen_Red", "fields": { "Lock_2": "UseRedLock",
      "Trigger1": "again", "Trigger2": "r2" } } ] },
  { "id": "parent", "position": [10, 0, 0], "rotation": [0, 90, 0], "children": [
    { "id": "wall", "components": [ { "script": "DestroyTheWall", "fields": { "fractured": "broken" } } ] } ] }
], "templates": [ { "id": "broken", "children": [ { "id": "piece" } ] } ] })";

class PropsLocksWatchers : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        fx_ = new SceneFixture;
        fx_->addScene("Watchers", kScene);
    }
    static void TearDownTestSuite() {
        delete fx_;
        fx_ = nullptr;
    }
    static RunResult run(const std::string& input) { return fx_->run("Watchers", input, {"--frames", "6"}); }
    static SceneFixture* fx_;
};
SceneFixture* PropsLocksWatchers::fx_ = nullptr;

/// The `active` lines of frame f.
std::vector<std::string> activesAt(const RunResult& r, int f) {
    std::vector<std::string> out;
    for (const auto& line : frameLines(r, f))
        if (line.find("\"ev\":\"active\"") != std::string::npos) out.push_back(line);
    return out;
}

struct WatchCase {
    const char* name;
    std::string input;
    int frame;  // when the door volumes come on; nothing of them before
    std::vector<std::string> shown;
};

TEST_F(PropsLocksWatchers, EachWatcherShowsItsDoorVolumesInTheFrameItsLocksAreUsed) {
    const std::vector<WatchCase> cases = {
        {"yellow, then planks", "@1 call YellowLock YellowLock UsedKey\n@3 call UsedCrowbar UsedCrowbar Break_1\n", 3,
         {active(3, "y1", true), active(3, "y2", true)}},
        {"planks, then yellow", "@1 call UsedCrowbar UsedCrowbar Break_1\n@3 call YellowLock YellowLock UsedKey\n", 3,
         {active(3, "y1", true), active(3, "y2", true)}},
        {"silver", "@2 call SilverLock SilverLock UsedKey\n", 2,
         {active(2, "s1", true), active(2, "s2", true), active(2, "s_portal", true)}},
        {"red key", "@2 call RedLock RedLock UsedKey\n", 2, {active(2, "m1", true), active(2, "m2", true)}},
        {"Key_2", "@2 call UseRedLock UseRedLock UsedKey\n", 2, {active(2, "again", true), active(2, "r2", true)}},
    };
    for (const WatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        RunResult r = run(c.input);
        ASSERT_EQ(r.status, 0) << r.err;
        for (int f = 0; f < c.frame; ++f) EXPECT_TRUE(activesAt(r, f).empty()) << r.dump();
        EXPECT_EQ(activesAt(r, c.frame), c.shown) << r.dump();
        for (int f = c.frame + 1; f < 6; ++f) EXPECT_TRUE(activesAt(r, f).empty()) << r.dump();
        // The locks here leave most fields unset; the watchers set all of theirs.
        for (const auto& e : props::errors(r)) EXPECT_EQ(e.find("DoorisOpen"), std::string::npos) << e;
    }
}

TEST_F(PropsLocksWatchers, AWatcherThatHasOpenedNeverShowsItsVolumesAgain) {
    RunResult r = run("@1 call UseRedLock UseRedLock UsedKey\n@3 call UseHammer UseHammer UsedHammer\n@5 snapshot\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(activesAt(r, 3), std::vector<std::string>{active(3, "again", false)}) << r.dump();
    EXPECT_TRUE(activesAt(r, 4).empty()) << r.dump();
    EXPECT_NE(props::fieldsOf(r, 5, "w_red", "DoorisOpen_Red").find("\"hasOpened\":true"), std::string::npos);
    EXPECT_NE(props::fieldsOf(r, 5, "w_yellow", "DoorisOpen").find("\"hasOpened\":false"), std::string::npos);
}

TEST_F(PropsLocksWatchers, TheWallBreaksIntoACopyAtItsWorldPoseByKeyboardFOrByButton) {
    for (const char* how : {"@2 keyboard f\n", "@2 call wall DestroyTheWall BreakTheThing\n"}) {
        SCOPED_TRACE(how);
        RunResult r = run(std::string("@1 keyboard g\n") + how + "@2 snapshot\n");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(frameLines(r, 1).empty()) << r.dump();
        EXPECT_EQ(frameLines(r, 2),
                  (std::vector<std::string>{R"({"f":2,"ev":"spawn","obj":"broken#1","template":"broken"})",
                                            destroyed(2, "wall")}))
            << r.dump();
        EXPECT_EQ(props::objectOf(r, 2, "broken#1"),
                  R"({"id":"broken#1","active":true,"layer":0,"parent":null,"pos":[10,0,0],"rot":[0,90,0]})");
        EXPECT_EQ(props::objectOf(r, 2, "wall"), "");
    }
}

}  // namespace
}  // namespace dusk::test
