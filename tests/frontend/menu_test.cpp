// The menu scripts and their companions only hide and show the objects in
// their fields, in a fixed order. One small scene holds every script with each
// field on its own root object, so each action's `active` lines show exactly
// what it touched and in which order.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/harness.h"

namespace dusk::test {
namespace {

// Each test runs input lines of the form "@frame command" against one JSON scene built in memory,
// then compares the lines of the run's trace with strings built here. The scene is written once
// per suite and every run names it again, so the tests rely on a run starting from the scene's own
// initial state. Expected lines are matched as text, so key order and spacing must equal what the
// trace writes. Most checks compare whole lists, which makes an extra, missing or reordered line
// fail as well as a wrong one.
std::string active(int f, const std::string& obj, bool value) {
    return "{\"f\":" + std::to_string(f) + ",\"ev\":\"active\",\"obj\":\"" + obj + "\",\"value\":" +
           (value ? "true" : "false") + "}";
}

/// The lines of one kind written in frame f, in trace order.
std::vector<std::string> linesAt(const RunResult& r, int f, const std::string& ev) {
    // The search text holds the comma after the frame number and the closing quote after the kind.
    // Frame 2 with "active" looks for {"f":2,"ev":"active" and so cannot pick up frame 20 or a
    // longer kind name. It depends on f and ev being written first and in that order.
    return r.grep("{\"f\":" + std::to_string(f) + ",\"ev\":\"" + ev + "\"");
}

// Objects that start hidden: what the actions show. Everything else starts shown.
const std::vector<std::string> kStartHidden = {
    "select", "options", "load1", "load1_a", "load1_s", "load1_b", "load2", "load2_a", "load2_s", "load2_b",
    "load3_a", "load3_b", "load3_c", "load4_a", "load4_b", "load4_s", "load_3space",
    "OptionsPanel", "LoadingPanel", "OnButton", "parkour_PNL", "story_PNL", "pnl", "pnl_1", "pnl_2", "pnl_3",
    "LevelSelection", "openedpanel", "LoadingUI",
};
// An object belongs here when the first action a test runs on it hides it. The exception is
// "select", which starts hidden because StartGame has to show it before a level button can hide
// it.
const std::vector<std::string> kStartShown = {
    "menuday", "select_1", "select_2", "select_3", "select_4", "select_5", "keyCounter", "selects", "selectsa",
    "selectsas", "MenuPanel", "FPSCounter", "OffButton", "Closed_1", "Closed_2", "pns", "Select", "closedpanel",
    "MenuUI",
};

// `menu` fields that are named like their objects, in declared order.
const std::vector<std::string> kMenuFields = {
    "menuday", "select", "select_1", "select_2", "select_3", "select_4", "select_5",
    "load1", "load1_a", "load1_s", "load1_b", "load2", "load2_a", "load2_s", "load2_b",
    "load3_a", "load3_b", "load3_c", "load4_a", "load4_b", "load4_s", "load_3space", "options",
    "selects", "selectsa", "selectsas",
};

// Each name serves twice in frontScene: as the action to call and, after "b_", as the button's id.
// A row of the level test clicks "b_" plus its action, so a new row needs its name here too.
const std::vector<std::string> kLevelActions = {
    "Day", "Day_1", "Day_2", "Day_3", "Night", "Night_1", "Night_2", "Night_3",
    "Space_1", "Space_2", "Space_3", "Space_4", "Story_1", "Story_2", "Story_3",
};

// The JSON is glued from pieces, and the commas are shared out between them: the objects end with
// one, the buttons start with one. Changing the order of the pieces means moving those commas. All
// the scripts sit on the one object "ctl", where "menu" and "Menu" are two different scripts told
// apart by case alone.
std::string frontScene() {
    std::string objects;
    // The trailing comma is valid even after the last entry, because more objects always follow in
    // the final text.
    for (const auto& id : kStartHidden) objects += R"({ "id": ")" + id + R"(", "active": false },)";
    for (const auto& id : kStartShown) objects += R"({ "id": ")" + id + R"(" },)";

    std::string menuFields;
    for (const auto& f : kMenuFields) menuFields += "\"" + f + "\": \"" + f + "\", ";
    // This field is bound to an object with a different name, so it can't come from the
    // kMenuFields loop. It goes last and carries no comma, which closes the list correctly.
    menuFields += R"("Key": "keyCounter")";

    // One button per level action, each bound to the menu, as the scene data does it.
    std::string buttons;
    // In the raw strings, the quote just before a closing parenthesis belongs to the JSON and the
    // one after it ends the literal. "Day" thus becomes an object with id "b_Day" whose click
    // calls the action "Day" on ctl's menu script.
    for (const auto& a : kLevelActions)
        buttons += R"(,{ "id": "b_)" + a + R"(", "components": [ { "type": "Button", "onClick": [
            { "target": "ctl", "script": "menu", "action": ")" + a + R"(" } ] } ] })";

    return R"({ "format": 1, "name": "Front", "objects": [ )" + objects + R"(
      { "id": "ctl", "components": [
        { "script": "menu", "fields": { )" + menuFields + R"( } },
        { "script": "Menu", "fields": { "MenuPanel": "MenuPanel", "OptionsPanel": "OptionsPanel",
          "LoadingPanel": "LoadingPanel", "FPSCounter": "FPSCounter", "OffButton": "OffButton",
          "OnButton": "OnButton" } },
        { "script": "modes", "fields": { "parkour_PNL": "parkour_PNL", "story_PNL": "story_PNL",
          "Closed_1": "Closed_1", "Closed_2": "Closed_2" } },
        { "script": "selection", "fields": { "pnl": "pnl", "pnl_1": "pnl_1", "pnl_2": "pnl_2",
          "pnl_3": "pnl_3", "pns": "pns" } },
        { "script": "BackScript", "fields": { "LevelSelection": "LevelSelection", "Select": "Select" } },
        { "script": "Back", "fields": { "closedpanel": "closedpanel", "openedpanel": "openedpanel" } },
        { "script": "Night", "fields": { "LoadingUI": "LoadingUI", "MenuUI": "MenuUI" } },
        { "script": "url" } ] },
      { "id": "b_start", "components": [ { "type": "Button", "onClick": [
        { "target": "ctl", "script": "menu", "action": "StartGame" } ] } ] },
      { "id": "b_low", "components": [ { "type": "Button", "onClick": [
        { "target": "ctl", "script": "Menu", "action": "Graphics", "arg": 0 } ] } ] },
      { "id": "b_store", "components": [ { "type": "Button", "onClick": [
        { "target": "ctl", "script": "url", "action": "Url" } ] } ] }
      )" + buttons + R"( ] })";
}

class FrontendMenu : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so run() may use fx_ without a check. The
    // fixture is owned here and released in TearDownTestSuite.
    static void SetUpTestSuite() { fx_ = new SceneFixture; fx_->addScene("Front", frontScene()); }
    static void TearDownTestSuite() { delete fx_; fx_ = nullptr; }
    // Six frames are numbered 0 to 5, so input has to be placed at frame 5 or earlier to take
    // effect.
    static RunResult run(const std::string& input) { return fx_->run("Front", input, {"--frames", "6"}); }
    static SceneFixture* fx_;
};
SceneFixture* FrontendMenu::fx_ = nullptr;

// The three objects are listed in the order the trace must show them: two hidden, then the panel
// shown. The hiding of keyCounter is the same for every action, so the test adds it itself.
struct LevelRow {
    const char* action;
    const char* first;
    const char* second;
    const char* panel;
};

TEST_F(FrontendMenu, EachLevelButtonHidesItsRowShowsItsPanelAndHidesKey) {
    // Day and Night actions hide the select entry one above their suffix, so Day_2 hides select_3.
    // The Space rows all hide select_4 and the Story rows select_5. Space_3 and Space_4 hide the
    // same pair and differ only in their panel.
    const std::vector<LevelRow> rows = {
        {"Day", "select", "select_1", "load1"},          {"Day_1", "select", "select_2", "load1_a"},
        {"Day_2", "select", "select_3", "load1_s"},      {"Day_3", "select", "select_4", "load1_b"},
        {"Night", "select", "select_1", "load2"},        {"Night_1", "select", "select_2", "load2_a"},
        {"Night_2", "select", "select_3", "load2_s"},    {"Night_3", "select", "select_4", "load2_b"},
        {"Space_1", "selects", "select_4", "load3_a"},   {"Space_2", "selectsa", "select_4", "load3_b"},
        {"Space_3", "selectsas", "select_4", "load3_c"}, {"Space_4", "selectsas", "select_4", "load_3space"},
        {"Story_1", "selectsa", "select_5", "load4_a"},  {"Story_2", "selectsa", "select_5", "load4_b"},
        {"Story_3", "selectsa", "select_5", "load4_s"},
    };
    for (const LevelRow& row : rows) {
        SCOPED_TRACE(row.action);
        // The selection screen is opened first, as a player would, so that
        // hiding it is a real change.
        RunResult r = run(std::string("@1 click b_start\n@2 click b_") + row.action + "\n");
        // A failed assertion leaves the whole test, so later rows are not tried. The trace of a
        // failed run would only add misleading mismatches.
        ASSERT_EQ(r.status, 0) << r.err;
        // Only frame 2 is read, which leaves out the lines StartGame wrote in frame 1. For Day the
        // list is select off, select_1 off, load1 on, keyCounter off.
        EXPECT_EQ(linesAt(r, 2, "active"),
                  (std::vector<std::string>{active(2, row.first, false), active(2, row.second, false),
                                            active(2, row.panel, true), active(2, "keyCounter", false)}))
            << r.dump();
        EXPECT_TRUE(r.grep("\"ev\":\"error\"").empty()) << r.dump();
        // Nothing else moves afterwards: the panels here carry no loader.
        for (int f = 3; f < 6; ++f) EXPECT_TRUE(linesAt(r, f, "active").empty()) << r.dump();
    }
}

struct ActionCase {
    const char* name;
    std::string input;
    // Each listed frame must match its full list of active lines; frames that are not listed are
    // not compared.
    std::vector<std::pair<int, std::vector<std::string>>> expected;  // frame -> its active lines
};

TEST_F(FrontendMenu, PanelActionsHideAndShowInTheirOrder) {
    // In the two-step cases the second action works on the state the first left behind. Options
    // hides menuday and shows options in frame 1, so OptionsBack in frame 2 must write the
    // opposite values.
    const std::vector<ActionCase> cases = {
        {"menu.StartGame", "@1 call ctl menu StartGame\n",
         {{1, {active(1, "menuday", false), active(1, "select", true)}}}},
        {"menu.Options then OptionsBack", "@1 call ctl menu Options\n@2 call ctl menu OptionsBack\n",
         {{1, {active(1, "menuday", false), active(1, "options", true)}},
          {2, {active(2, "menuday", true), active(2, "options", false)}}}},
        {"Menu.Play", "@1 call ctl Menu Play\n",
         {{1, {active(1, "MenuPanel", false), active(1, "LoadingPanel", true)}}}},
        {"Menu.Options then Back", "@1 call ctl Menu Options\n@2 call ctl Menu Back\n",
         {{1, {active(1, "OptionsPanel", true), active(1, "MenuPanel", false)}},
          {2, {active(2, "OptionsPanel", false), active(2, "MenuPanel", true)}}}},
        {"Menu.Options then BackOptions", "@1 call ctl Menu Options\n@2 call ctl Menu BackOptions\n",
         {{1, {active(1, "OptionsPanel", true), active(1, "MenuPanel", false)}},
          {2, {active(2, "OptionsPanel", false), active(2, "MenuPanel", true)}}}},
        // Exactly one of the two switch buttons is shown after each.
        {"Menu.OffFPS then OnFPS", "@1 call ctl Menu OffFPS\n@2 call ctl Menu OnFPS\n",
         {{1, {active(1, "FPSCounter", false), active(1, "OffButton", false), active(1, "OnButton", true)}},
          {2, {active(2, "FPSCounter", true), active(2, "OffButton", true), active(2, "OnButton", false)}}}},
        {"modes.parkourmode", "@1 call ctl modes parkourmode\n",
         {{1, {active(1, "parkour_PNL", true), active(1, "Closed_1", false)}}}},
        {"modes.storymode", "@1 call ctl modes storymode\n",
         {{1, {active(1, "story_PNL", true), active(1, "Closed_2", false)}}}},
        {"selection.slct", "@1 call ctl selection slct\n", {{1, {active(1, "pnl", true), active(1, "pns", false)}}}},
        {"selection.slct_1", "@1 call ctl selection slct_1\n",
         {{1, {active(1, "pnl_1", true), active(1, "pns", false)}}}},
        {"selection.slct_2", "@1 call ctl selection slct_2\n",
         {{1, {active(1, "pnl_2", true), active(1, "pns", false)}}}},
        {"selection.slct_3", "@1 call ctl selection slct_3\n",
         {{1, {active(1, "pnl_3", true), active(1, "pns", false)}}}},
        // BackScript shows before it hides; Back hides before it shows.
        {"BackScript.BackButton", "@1 call ctl BackScript BackButton\n",
         {{1, {active(1, "LevelSelection", true), active(1, "Select", false)}}}},
        {"Back.BackPanel", "@1 call ctl Back BackPanel\n",
         {{1, {active(1, "closedpanel", false), active(1, "openedpanel", true)}}}},
        {"Night.BetaTest", "@1 call ctl Night BetaTest\n",
         {{1, {active(1, "LoadingUI", true), active(1, "MenuUI", false)}}}},
    };
    for (const ActionCase& c : cases) {
        SCOPED_TRACE(c.name);
        RunResult r = run(c.input);
        ASSERT_EQ(r.status, 0) << r.err;
        for (const auto& [frame, lines] : c.expected) EXPECT_EQ(linesAt(r, frame, "active"), lines) << r.dump();
        EXPECT_TRUE(r.grep("\"ev\":\"error\"").empty()) << r.dump();
    }
}

TEST_F(FrontendMenu, QuitEndsTheRunAfterItsFrame) {
    // menu.Quit only asks; Menu.Exit asks first and logs afterwards. Either
    // way the rest of the frame runs and nothing of a later frame does.
    for (const char* call : {"menu Quit", "Menu Exit"}) {
        SCOPED_TRACE(call);
        // OffFPS shares the quit's frame and comes after it, so its line proves that the frame was
        // finished. StartGame would write lines in frame 2 if that frame were run.
        RunResult r = run(std::string("@1 call ctl ") + call + "\n@1 call ctl Menu OffFPS\n@2 call ctl menu StartGame\n");
        EXPECT_EQ(r.status, 0) << r.err;
        ASSERT_TRUE(r.has(R"({"f":1,"ev":"quit"})")) << r.dump();
        EXPECT_TRUE(r.has(active(1, "FPSCounter", false))) << r.dump();
        EXPECT_TRUE(r.grep("{\"f\":2,").empty()) << r.dump();
        const bool exit = std::string(call) == "Menu Exit";
        // The result is compared with exit, so the check works both ways: Menu Exit must log after
        // the quit line, and menu Quit must not produce that sequence.
        EXPECT_EQ(r.inOrder({R"({"f":1,"ev":"quit"})", R"({"f":1,"ev":"log","msg":"Exit"})"}), exit) << r.dump();
        EXPECT_EQ(r.grep("\"ev\":\"log\"").size(), exit ? 1u : 0u) << r.dump();
    }
}

TEST_F(FrontendMenu, GraphicsSetsTheQualityLevelItIsGiven) {
    // The first level comes from the button's own "arg" in the scene, the others from the text of
    // the call, so both ways of passing the number are covered.
    RunResult r = run("@1 click b_low\n@2 call ctl Menu Graphics 3\n@3 call ctl Menu Graphics 1\n"
                      "@4 call ctl Menu Graphics 4\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // The search spans all frames, so the list of three also shows that the call with 4 wrote no
    // quality line.
    EXPECT_EQ(r.grep("\"ev\":\"quality\""),
              (std::vector<std::string>{R"({"f":1,"ev":"quality","level":0})", R"({"f":2,"ev":"quality","level":3})",
                                        R"({"f":3,"ev":"quality","level":1})"}))
        << r.dump();
    // A level the engine does not have is refused with an error and nothing else.
    EXPECT_EQ(linesAt(r, 4, "error").size(), 1u) << r.dump();
    // A refused level must not be applied in part, so frame 4 may hold no anti-aliasing or shadow
    // line either.
    EXPECT_TRUE(r.grep("{\"f\":4,\"ev\":\"aa\"").empty() && r.grep("{\"f\":4,\"ev\":\"shadows\"").empty())
        << r.dump();
}

TEST_F(FrontendMenu, UrlOpensTheStorePageEachTime) {
    // One press goes through the button and one calls the action directly, two frames apart. Both
    // must write a line, so an action that worked only once would fail here.
    RunResult r = run("@1 click b_store\n@3 call ctl url Url\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.grep("\"ev\":\"url\""),
              (std::vector<std::string>{
                  R"({"f":1,"ev":"url","address":"market://details?id=com.duskhouse.game"})",
                  R"({"f":3,"ev":"url","address":"market://details?id=com.duskhouse.game"})"}))
        << r.dump();
}

}  // namespace
}  // namespace dusk::test
