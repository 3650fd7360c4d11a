// The fixed tool pick-ups and the places they are used only hide, show and
// destroy the objects in their fields, in a fixed order, and name the next
// place in the log. Every field sits on its own root object, so each action's
// lines show exactly what it touched. The crowbar chain is linked as a level
// links it: the planks' volume carries `CrowbarTrigger`, and the crowbar in
// hand is the one the planks use up.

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
using props::logged;

// Shown at the start: buttons, lying tools, the closed lock and planks, the
// tools already in hand for the lock tests. Hidden: what taking or opening shows.
constexpr const char* kScene = R"({ "format": 1, "name": "Pickups", "objects": [
  { "id": "k_btn" }, { "id": "k_drop" }, { "id": "k_fps", "active": false },
  { "id": "k_button", "active": false }, { "id": "k_vol", "active": false },
  { "id": "key", "components": [ { "script": "Key", "fields": { "Button_Key": "k_btn", "Key_Drop": "k_drop",
      "Key_FPS": "k_fps", "Button": "k_button", "KeyTrigger": "k_vol" } } ] },

  { "id": "c_btn" }, { "id": "c_drop" }, { "id": "c_fps", "active": false },
  { "id": "crowbar", "components": [ { "script": "Crowbar", "fields": { "Button_Crowbar": "c_btn",
      "Crowbar_Drop": "c_drop", "Crowbar_FPS": "c_fps", "CrowbarTrigger": "planks" } } ] },
  { "id": "wood1" }, { "id": "wood2" }, { "id": "c_door", "active": false }, { "id": "c_open" },
  { "id": "planks", "active": false, "components": [ { "script": "CrowbarTrigger", "fields": {
      "Hand_Crowbar": "c_fps", "wood1": "wood1", "wood2": "wood2", "OpenTrigger": "c_door",
      "OpenButton": "c_open", "CrowTrigger": "planks" } } ] },

  { "id": "s_btn" }, { "id": "s_drop" }, { "id": "s_fps", "active": false },
  { "id": "s_portal", "active": false }, { "id": "s_vol", "active": false },
  { "id": "shovel", "components": [ { "script": "Shovel", "fields": { "Button_Shovel": "s_btn",
      "Shovel_Drop": "s_drop", "Shovel_FPS": "s_fps", "portal": "s_portal", "ShovelTrigger": "s_vol" } } ] },

  { "id": "l_open" }, { "id": "l_closed" }, { "id": "l_door", "active": false }, { "id": "l_vol" },
  { "id": "l_hand" },
  { "id": "lock", "components": [ { "script": "KeyTrigger", "fields": { "OpenButton": "l_open",
      "locknormal": "l_closed", "OpenTrigger": "l_door", "LockTrigger": "l_vol", "HandKey": "l_hand" } } ] }
] })";

class PropsPickups : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        fx_ = new SceneFixture;
        fx_->addScene("Pickups", kScene);
    }
    static void TearDownTestSuite() {
        delete fx_;
        fx_ = nullptr;
    }
    static RunResult run(const std::string& input) { return fx_->run("Pickups", input, {"--frames", "6"}); }
    static SceneFixture* fx_;
};
SceneFixture* PropsPickups::fx_ = nullptr;

struct TakeCase {
    const char* obj;
    const char* script;
    const char* action;
    std::vector<std::string> shownHidden;  // frame-1 lines, the log line last
    const char* hint;
};

TEST_F(PropsPickups, TakingSwapsTheToolSwitchesOnItsPlaceAndNamesItAgainOnEveryTake) {
    const std::vector<TakeCase> cases = {
        {"key", "Key", "PickKey",
         {active(1, "k_btn", false), active(1, "k_drop", false), active(1, "k_fps", true),
          active(1, "k_button", true), active(1, "k_vol", true)},
         "YOU CAN OPEN THE FINAL DOOR NOW!"},
        {"crowbar", "Crowbar", "PickCrowbar",
         {active(1, "c_btn", false), active(1, "c_drop", false), active(1, "c_fps", true),
          active(1, "planks", true)},
         "YOU CAN OPEN THE LOCKED DOOR FOR SHOVEL!"},
        {"shovel", "Shovel", "PickShovel",
         {active(1, "s_btn", false), active(1, "s_drop", false), active(1, "s_fps", true),
          active(1, "s_portal", true), active(1, "s_vol", true)},
         "YOU CAN DIG THE BACKYARD!"},
    };
    for (const TakeCase& c : cases) {
        SCOPED_TRACE(c.action);
        const std::string call = std::string(" call ") + c.obj + " " + c.script + " " + c.action + "\n";
        RunResult r = run("@1" + call + "@3" + call);
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<std::string> first = c.shownHidden;
        first.push_back(logged(1, c.hint));
        EXPECT_EQ(frameLines(r, 1), first) << r.dump();
        // Taken again (the button shown again by its volume): everything is
        // already in place, so only the hint is written.
        EXPECT_EQ(frameLines(r, 3), std::vector<std::string>{logged(3, c.hint)}) << r.dump();
        EXPECT_TRUE(props::errors(r).empty()) << r.dump();
    }
}

TEST_F(PropsPickups, FinalLockOpensInItsOrder) {
    RunResult r = run("@1 call lock KeyTrigger Open\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(frameLines(r, 1),
              (std::vector<std::string>{active(1, "l_closed", false), active(1, "l_door", true),
                                        active(1, "l_vol", false), active(1, "l_open", false),
                                        active(1, "l_hand", false)}))
        << r.dump();
}

TEST_F(PropsPickups, PlanksUseUpTheCrowbarAndAnotherTakeCannotBringItBack) {
    RunResult r = run(
        "@1 call crowbar Crowbar PickCrowbar\n"
        "@2 call planks CrowbarTrigger Open\n"
        "@4 call crowbar Crowbar PickCrowbar\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(frameLines(r, 2),
              (std::vector<std::string>{active(2, "wood1", false), active(2, "wood2", false),
                                        active(2, "c_fps", false), active(2, "c_door", true),
                                        active(2, "planks", false), active(2, "c_open", false),
                                        destroyed(2, "c_fps")}))
        << r.dump();
    // The crowbar in hand is gone for good: a repeated take switches the
    // planks' volume on again and names the door, nothing more.
    EXPECT_EQ(frameLines(r, 4), (std::vector<std::string>{active(4, "planks", true),
                                                            logged(4, "YOU CAN OPEN THE LOCKED DOOR FOR SHOVEL!")}))
        << r.dump();
    EXPECT_TRUE(props::errors(r).empty()) << r.dump();
}

}  // namespace
}  // namespace dusk::test
