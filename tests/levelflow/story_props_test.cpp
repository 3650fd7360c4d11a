// The story props: the code panel (wrong codes, the right one, letter case
// and trailing spaces), the book's pages at both ends, the control panel,
// the bed and the portal button.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/levelflow/flow_scene.h"

namespace dusk::test {
namespace {

// `vol` opens the panel (`passtrigger`); `pad` checks the code typed into `code`.
FlowScene codePanel(const std::string& checker, const std::string& more = "") {
    // `passtrigger` on `vol` and the checker on `pad` work on the same panel, button and controls:
    // the first hides the controls when the panel opens, the second brings them back when the code
    // is right. `success` starts active, so that the first wrong code shows in the trace by hiding
    // it. `mono` and `esom` start in opposite states for the checker that swaps them.
    FlowScene s{"passtrigger",
                R"("btn_openpass": "btn", "Panel_Password": "panel", "joystick": "js", "look": "lk", "jump": "jp",
                   "paus": "ps", "run": "rn", "Shoot": "sh")",
                {"js", "lk", "jp", "ps", "rn", "sh", "success", "mono"},
                {"btn", "panel", "esom"}};
    // `more` lands inside the checker's `fields` right after `run`, so it has to be empty or begin
    // with a comma. The whole string ends with a comma because flowSceneJson puts the floor
    // directly behind it.
    s.objects = R"({ "id": "code", "components": [ { "type": "TextInput" } ] },
      { "id": "pad", "components": [ { "script": ")" + checker + R"(", "fields": { "passwordInput": "code",
        "successObject": "success", "Panel": "panel", "btn": "btn", "joystick": "js", "look": "lk", "jump": "jp",
        "paus": "ps", "run": "rn")" + more + " } } ] },";
    return s;
}

// The wrong codes are checked at 5, 7 and 9, the right one at 11. The player then leaves at 13 and
// returns at 14, an entry that would show the button if it still existed.
TEST(LevelflowCodePanel, OnlyTheExactCodeOpensAndTheRightOneClosesThePanelForGood) {
    // Wrong: another letter case, a trailing space, nothing at all.
    RunResult r = runFlow(codePanel("PasswordController"), std::string("@2 ") + kPlayerIn + R"(
@3 call vol passtrigger OpenPass
@4 type code Gravelmoonpike
@5 call pad PasswordController Check
@6 type code "gravelmoonpike "
@7 call pad PasswordController Check
@8 type code ""
@9 call pad PasswordController Check
@10 type code gravelmoonpike
@11 call pad PasswordController Check
@13 )" + kPlayerOut + "\n@14 " + kPlayerIn + "\n",
                          16);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> want = {at(2, "btn=true")};
    for (const std::string& l :
         allAt(3, {"panel=true", "btn=false", "js=false", "lk=false", "jp=false", "ps=false", "rn=false", "sh=false"}))
        want.push_back(l);
    // Only the first wrong code leaves a line, since `success` is already hidden when the checks
    // at 7 and 9 come.
    want.push_back(at(5, "success=false"));
    // This checker is given no `Shoot` field, so it returns five of the six controls that OpenPass
    // hid. The button is destroyed last, after the panel and the controls are done.
    for (const std::string& l :
         allAt(11, {"success=true", "panel=false", "js=true", "lk=true", "jp=true", "ps=true", "rn=true", "destroy:btn"}))
        want.push_back(l);
    EXPECT_TRUE(r.inOrder(want)) << r.dump();
    // A wrong code changes nothing else and leaves the text as typed; the
    // shoot button stays hidden; the destroyed button never comes back.
    EXPECT_TRUE(r.grep("\"obj\":\"success\"").size() == 2 && r.grep("\"obj\":\"sh\"").size() == 1) << r.dump();
    // The value is expected with its space in place, which shows that typing does not trim it and
    // that the check at 7 really gets a code with a trailing space.
    EXPECT_TRUE(r.has(R"({"f":6,"ev":"text","obj":"code","value":"gravelmoonpike "})")) << r.dump();
    // The three are on at 2, off at 3 and destroyed at 11; a fourth would come from the entry at
    // 14.
    EXPECT_EQ(r.grep("\"obj\":\"btn\"").size(), 3u) << r.dump();
}

// OpenPass is called with nobody in the volume, which is enough to hide the controls first, so
// that each `=true` at 3 is a real change. The volumes swap last, after the panel and the
// controls.
TEST(LevelflowCodePanel, TheSecondPanelAlsoGivesTheShootButtonAndSwapsTheVolumes) {
    RunResult r = runFlow(codePanel("PasswordController1", R"(, "Shoot": "sh", "Trigger_Esom": "esom", "Trig_Mono": "mono")"),
                          "@1 call vol passtrigger OpenPass\n@2 type code 7316\n@3 call pad PasswordController1 Check\n", 5);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.inOrder(allAt(3, {"panel=false", "js=true", "lk=true", "jp=true", "ps=true", "rn=true", "sh=true",
                                    "esom=true", "mono=false"})))
        << r.dump();
}

// ClosePass gives back the controls but not the button, although the player still stands in the
// volume; it takes a new entry to show it. The box supplies that entry: it is put in at 6 and the
// button is expected at 7, one frame after the put.
TEST(LevelflowCodePanel, ClosingLeavesTheButtonHiddenUntilSomethingEntersAgain) {
    RunResult r = runFlow(codePanel("PasswordController"), std::string("@2 ") + kPlayerIn +
                                                               "\n@3 call vol passtrigger OpenPass\n@4 call vol passtrigger ClosePass\n@6 " +
                                                               kBoxIn + "\n",
                          8);
    EXPECT_TRUE(r.inOrder({at(2, "btn=true"), at(3, "btn=false"), at(4, "panel=false"), at(4, "js=true"), at(4, "sh=true"),
                           at(7, "btn=true")}))
        << r.dump();
    // On at 2, off at 3, on at 7: one more line at 4 would mean that closing had restored the
    // button.
    EXPECT_EQ(r.grep("\"obj\":\"btn\"").size(), 3u) << r.dump();
}

// The book starts on page 1, so RePage at 4 does nothing. NextPage turns to page 2 at 5 and does
// nothing at 6; RePage goes back at 7 and does nothing at 8; NextPage at 9 leaves the book on page
// 2, where it is closed at 10 and opened again at 11.
TEST(LevelflowBook, PagesForwardAndBackStopAtBothEndsAndTheBookKeepsItsPage) {
    const FlowScene s{"booktrigger",
                      R"("btn_openbook": "btn", "pagePanel": "book", "joystick": "js", "look": "lk", "jump": "jp",
                         "paus": "ps", "run": "rn", "Page_1": "p1", "Page_2": "p2")",
                      {"js", "lk", "jp", "ps", "rn", "p1"},
                      {"btn", "book", "p2"}};
    RunResult r = runFlow(s, std::string("@2 ") + kPlayerIn + R"(
@3 call vol booktrigger openbook
@4 call vol booktrigger RePage
@5 call vol booktrigger NextPage
@6 call vol booktrigger NextPage
@7 call vol booktrigger RePage
@8 call vol booktrigger RePage
@9 call vol booktrigger NextPage
@10 call vol booktrigger exitbook
@11 call vol booktrigger openbook
)",
                          13);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> want = {at(2, "btn=true")};
    for (const std::string& l : allAt(3, {"btn=false", "book=true", "js=false", "lk=false", "jp=false", "ps=false", "rn=false"}))
        want.push_back(l);
    // `p1` switches before `p2` in both directions, so going back shows page 1 before page 2 is
    // hidden.
    for (const std::string& l : {at(5, "p1=false"), at(5, "p2=true"), at(7, "p1=true"), at(7, "p2=false"), at(9, "p1=false"),
                                 at(9, "p2=true"), at(10, "book=false"), at(10, "js=true"), at(11, "book=true")})
        want.push_back(l);
    EXPECT_TRUE(r.inOrder(want)) << r.dump();
    // Turning past either end and opening again change no page.
    EXPECT_EQ(r.grep("\"obj\":\"p1\"").size(), 3u) << r.dump();
    // Each page changes at 5, 7 and 9. A reset to page 1 on opening at 11 would add a fourth line
    // to both counts.
    EXPECT_EQ(r.grep("\"obj\":\"p2\"").size(), 3u) << r.dump();
}

TEST(LevelflowControlPanel, SwitchesTheExitDoorsMachineOn) {
    FlowScene s{"ControlPanel", R"("ExitDoor": "door", "OPN_BTN": "btn", "Trigger": "near")", {"btn", "near"}, {}};
    // One state without transitions is enough, since only the switching on is tested and no
    // movement. `top` and `objects` both end in a comma, as flowSceneJson puts more keys and
    // objects behind them.
    s.top = R"("animations": { "shut": { "length": 1 }, "doorMachine": { "parameters": {}, "start": "shut",
      "states": { "shut": "shut" }, "transitions": [] } },)";
    // The Animator starts disabled, so that switching it on is a change the trace can show as
    // `animon:door`.
    s.objects = R"({ "id": "door", "components": [ { "type": "Animator", "controller": "doorMachine", "enabled": false } ] },)";
    RunResult r = runFlow(s, "@2 call vol ControlPanel ControlThePanel\n", 4);
    EXPECT_TRUE(r.inOrder(allAt(2, {"btn=false", "near=false", "animon:door"}))) << r.dump();
}

TEST(LevelflowBed, TheBedOnlySaysNoAndTheTextStays) {
    const FlowScene s{"TrySleep", R"("Sleep_BTN": "btn", "CannotText": "cant")", {}, {"btn", "cant"}};
    RunResult r = runFlow(s, std::string("@2 ") + kBoxIn + "\n@3 call vol TrySleep Sleep\n@4 " + kBoxOut + "\n", 8);
    // Comparing the full list, and not just an order, is what proves that the text stays: a
    // `cant=false` in any of the 8 frames would break the equality.
    EXPECT_EQ(r.grep("\"ev\":\"active\""), (std::vector<std::string>{at(2, "btn=true"), at(3, "cant=true"), at(4, "btn=false")}))
        << r.dump();
}

TEST(LevelflowPortalButton, OpensThePortalOnceAndTheVolumeHasNothingLeftToShow) {
    // `lampOpen` starts active and `lampClosed` hidden because PortalOpen shows the object in
    // `closedbtnstatus` and hides the one in `openedbtnstatus`.
    const FlowScene s{"openportalwithbtn",
                      R"("btnopen": "btn", "closedbtnstatus": "lampClosed", "openedbtnstatus": "lampOpen", "portal": "portal")",
                      {"lampOpen"},
                      {"btn", "lampClosed", "portal"}};
    RunResult r = runFlow(s, std::string("@2 ") + kPlayerIn + "\n@3 call vol openportalwithbtn PortalOpen\n@5 " + kPlayerOut +
                                 "\n@7 " + kPlayerIn + "\n",
                          9);
    ASSERT_EQ(r.status, 0) << r.err;
    // The search takes in each line that names an object, not only active changes, and the list
    // must match exactly. After the button is destroyed at 3, neither the player's leaving at 5
    // nor the return at 7 may add a line.
    EXPECT_EQ(r.grep("\"obj\":"), (std::vector<std::string>{at(2, "btn=true"), at(3, "lampClosed=true"), at(3, "lampOpen=false"),
                                                             at(3, "portal=true"), at(3, "destroy:btn")}))
        << r.dump();
}

}  // namespace
}  // namespace dusk::test
