// Level exits: which entries count, what each exit hides and shows and in
// which order, the delayed endings and the cars' countdowns.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/levelflow/flow_scene.h"

namespace dusk::test {
namespace {

// Plays the level's exit scripts on the small stage and compares the trace with the steps
// expected, frame by frame. An EntryCase row holds one script's fields, its starting objects and
// the steps it must cause; the parameterized test turns the row into a FlowScene, makes the same
// box and player moves for each row and builds the wanted lines with `allAt` and `at`. The
// separate tests below take the scripts that need a fade countdown or a method called from the
// input script. Where a delay is timed, a frame is set to 1/4 s, so that seconds can be counted in
// whole frames.
struct EntryCase {
    const char* script;
    const char* fields;
    // These lists create the plain objects, so an id used in `fields` has to stand in one of them.
    // What a step hides starts in `shown`, what a step brings up starts in `hidden`.
    std::vector<std::string> shown, hidden;
    bool playerOnly;                 // a box entering does nothing
    std::vector<std::string> steps;  // in the frame of the entry, in order
    std::vector<std::string> later;  // after the delay, in order
    int delayFrames;                 // at 1/4 s a frame
};

class LevelflowExitEntry : public ::testing::TestWithParam<EntryCase> {};

// The box enters at 2 and leaves at 3, the player enters at 6. If the box counts, the level ends
// at 2 and the player's later entry must leave no active line; if it does not, the box must leave
// none. The 30 frames reach past the longest delay, which ends at 6 + 10 = 16.
TEST_P(LevelflowExitEntry, EntryEndsTheLevelInOrder) {
    const EntryCase& c = GetParam();
    const FlowScene s{c.script, c.fields, c.shown, c.hidden};
    // The box goes in first; only where anything counts does it end the level.
    RunResult r = runFlow(s, std::string("@2 ") + kBoxIn + "\n@3 " + kBoxOut + "\n@6 " + kPlayerIn + "\n", 30, {},
                          {"--dt", "0.25"});
    ASSERT_EQ(r.status, 0) << r.err;
    const int f = c.playerOnly ? 6 : 2;
    std::vector<std::string> want = allAt(f, c.steps);
    // Delays count from the entry that ended the level: PortalTrigger acts at 6 and shows its text
    // at 6 + 5 = 11. With an empty `later` the loop adds nothing and `delayFrames` plays no part.
    for (const std::string& step : c.later) want.push_back(at(f + c.delayFrames, step));
    EXPECT_TRUE(r.inOrder(want)) << r.dump();
    // Nothing before the entry that counts, and nothing shown again afterwards.
    for (const std::string& l : r.grep("\"ev\":\"active\"")) {
        // `rfind(prefix, 0) == 0` asks whether the line starts with the prefix, and the comma
        // keeps frame 2 from matching frame 20. This looks at the frame alone; values and order
        // are left to `inOrder` above.
        EXPECT_EQ(l.rfind("{\"f\":" + std::to_string(f) + ",", 0) == 0 ||
                      (!c.later.empty() && l.rfind("{\"f\":" + std::to_string(f + c.delayFrames) + ",", 0) == 0),
                  true)
            << l;
    }
    EXPECT_EQ(r.grep("\"ev\":\"error\"").size(), 0u) << r.dump();
}

// Keys are the script's field names, values are object ids on the stage. Two rows, PortalTrigger
// and PortalEnter_2, share this and the two lists below, so a change here alters what both must
// do.
const char* kPortalTriggerFields =
    R"("BlackScreen": "black", "Joystick": "js", "LookAround": "lk", "Jump": "jp", "Take": "tk", "Aim": "am",
       "Run": "rn", "Pause": "ps", "Text": "ending", "audios": "snd", "tvSound": "tv", "Winston": "winston")";
const std::vector<std::string> kPortalTriggerShown = {"js", "lk", "jp", "tk", "am", "rn", "ps", "snd", "tv", "winston"};
// `ending` is not in this list: it comes five frames later, through the row's `later`.
const std::vector<std::string> kPortalTriggerSteps = {"black=true", "js=false", "lk=false", "jp=false", "tk=false",
                                                      "am=false",   "rn=false", "ps=false", "snd=false", "tv=false",
                                                      "winston=false"};

// The lambda at the end names each test after its script, so a script can have only one row:
// GoogleTest refuses duplicate names. The order within `steps` differs between scripts and is
// checked: EnterPortal brings up its loader and fade before it hides the controls, while
// EndInTrigger shows the fade after them and hides `winston` last.
INSTANTIATE_TEST_SUITE_P(
    Exits, LevelflowExitEntry,
    ::testing::Values(
        EntryCase{"EnterPortal",
                  R"("Loader": "loader", "Joystick": "js", "LookPad": "lk", "Jump_BTN": "jp", "Run_BTN": "rn",
                     "Pause_BTN": "ps", "FADE": "fade")",
                  {"js", "lk", "jp", "rn", "ps"},
                  {"loader", "fade"},
                  false,
                  {"loader=true", "log:Please,Wait.", "fade=true", "js=false", "lk=false", "jp=false", "rn=false",
                   "ps=false"},
                  {},
                  0},
        EntryCase{"Portal",
                  R"("EndScreen": "end", "Joystick": "js", "LookPad": "lk", "Jump_BTN": "jp", "Run_BTN": "rn",
                     "Pause_BTN": "ps")",
                  {"js", "lk", "jp", "rn", "ps"},
                  {"end"},
                  false,
                  {"end=true", "js=false", "lk=false", "jp=false", "rn=false", "ps=false"},
                  {},
                  0},
        // 1.2 s is the fifth frame boundary at 1/4 s a frame.
        EntryCase{"PortalTrigger", kPortalTriggerFields, kPortalTriggerShown, {"black", "ending"}, true,
                  kPortalTriggerSteps, {"ending=true"}, 5},
        EntryCase{"PortalEnter_2", kPortalTriggerFields, kPortalTriggerShown, {"black", "ending"}, true,
                  kPortalTriggerSteps, {"ending=true"}, 5},
        // 2.3 s: the tenth; the black screen goes and the panel comes in one step.
        EntryCase{"PortalTrigger_2",
                  R"("BlackScreen": "black", "Joystick": "js", "LookAround": "lk", "Jump": "jp", "Take": "tk",
                     "Aim": "am", "Run": "rn", "Pause": "ps", "audios": "snd", "Loader": "loader")",
                  {"js", "lk", "jp", "tk", "am", "rn", "ps", "snd"},
                  {"black", "loader"},
                  true,
                  {"black=true", "js=false", "lk=false", "jp=false", "tk=false", "am=false", "rn=false", "ps=false",
                   "snd=false"},
                  {"black=false", "loader=true"},
                  10},
        EntryCase{"EndInTrigger",
                  R"("joystick": "js", "look": "lk", "jump": "jp", "sprint": "rn", "paus": "ps", "FadeIn": "fade",
                     "Enemy": "winston")",
                  {"js", "lk", "jp", "rn", "ps", "winston"},
                  {"fade"},
                  true,
                  {"js=false", "lk=false", "jp=false", "rn=false", "ps=false", "fade=true", "winston=false"},
                  {},
                  0}),
    [](const auto& info) { return std::string(info.param.script); });

// `Collider` names `vol` itself, so the ending also switches off the volume that carries the
// script.
constexpr const char* kFinishFields =
    R"("Joystick": "js", "LookPad": "lk", "Jump_BTN": "jp", "Run_BTN": "rn", "Pause_BTN": "ps", "Fade": "fade",
       "Dialog": "dialog", "DialogThing": "thing", "BRDSOUND": "birds", "DIALOGSND": "talk", "Collider": "vol")";

// The entry at 2 ends the fade at 13, as 2 to 13 are 12 frames. A fade restarted by the entry at 6
// would end at 17, still within the 30 frames of the run, so it would show up here.
TEST(LevelflowFinishTrigger, AThrownObjectEndsOnTheDialogAfterThreeSecondsOfFade) {
    const FlowScene s{"FinishTrigger", kFinishFields, {"js", "lk", "jp", "rn", "ps", "birds"}, {"fade", "dialog", "thing", "talk"}};
    // A second entry does not restart the fade.
    RunResult r = runFlow(s, std::string("@2 ") + kBoxIn + "\n@4 " + kBoxOut + "\n@6 " + kBoxIn + "\n", 30, {},
                          {"--dt", "0.25"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Entries are seen before the frame's every-frame hooks: the fade counts
    // 12 frames of 1/4 s from the entry's own frame.
    std::vector<std::string> want = allAt(2, {"js=false", "lk=false", "jp=false", "rn=false", "ps=false", "fade=true"});
    for (const std::string& l : allAt(13, {"fade=false", "dialog=true", "thing=true", "birds=false", "talk=true", "vol=false"}))
        want.push_back(l);
    EXPECT_TRUE(r.inOrder(want)) << r.dump();
    // A single `dialog` line in the whole run means that the ending came once and that nothing
    // closed the dialog again.
    EXPECT_EQ(r.grep("\"obj\":\"dialog\"").size(), 1u) << r.dump();
}

// The cars: `second` of fade after the button, then the end panel (the test
// after the subtraction) or the police scene (the test before it).
constexpr const char* kPolice = R"({ "format": 1, "name": "Police", "objects": [ { "id": "arrived" } ] })";

// With `second` at 1 the fade takes 1/4 s in each of frames 3, 4, 5 and 6, and the panel comes at
// 6. The player's leaving at 4 hides the button without stopping the countdown. The second call at
// 5 must not restart it, which would move the panel to 8.
TEST(LevelflowCars, ToStationShowsItsPanelInTheFrameTheFadeEnds) {
    const FlowScene s{"ToStation", R"("Button": "btn", "Fade": "fade", "second": 1, "EndPanel": "panel")", {}, {"btn", "fade", "panel"}};
    RunResult r = runFlow(s, std::string("@2 ") + kPlayerIn + "\n@3 call vol ToStation GetInCar1\n@4 " + kPlayerOut +
                                 "\n@5 call vol ToStation GetInCar1\n",
                          20, {}, {"--dt", "0.25"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.inOrder({at(2, "btn=true"), at(3, "fade=true"), at(4, "btn=false"), at(6, "panel=true"), at(6, "fade=false")}))
        << r.dump();
    EXPECT_EQ(r.grep("\"ev\":\"active\"").size(), 5u) << r.dump();
}

// The same second runs out in frame 6, but this script tests before it subtracts and so notices it
// in frame 7. Both calls fall in frame 3 and run in the order of the input, which puts the `cant`
// text before the fade.
TEST(LevelflowCars, GetInCarLoadsThePoliceSceneOneFrameAfterTheFade) {
    const FlowScene s{"GetInCar",
                      R"("Button": "btn", "Fade": "fade", "second": 1, "PoliceScene": "Police", "Text_CantDrive": "cant")",
                      {},
                      {"btn", "fade", "cant"}};
    RunResult r = runFlow(s, std::string("@2 ") + kPlayerIn + "\n@3 call vol GetInCar GetInCar2\n@3 call vol GetInCar GetInCar1\n",
                          20, {{"Police", kPolice}}, {"--dt", "0.25"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The log line stands between the request for the scene and the report that it is loaded, all
    // within frame 7.
    EXPECT_TRUE(r.inOrder({at(2, "btn=true"), at(3, "cant=true"), at(3, "fade=true"), at(7, "load:Police"), at(7, "log:LOADED"),
                           R"({"f":7,"ev":"scene","op":"loaded","name":"Police","async":false})"}))
        << r.dump();
    // The capitals match the log text and not the `loaded` scene line. A countdown that fired
    // again in a later frame would add a second match.
    EXPECT_EQ(r.grep("LOADED").size(), 1u) << r.dump();
}

// The input is empty, so nothing enters and no method is called: a countdown that starts at zero
// is enough to act in frame 0.
TEST(LevelflowCars, ACarWithNoTimeLeftActsInItsFirstFrame) {
    const FlowScene toStation{"ToStation", R"("Button": "btn", "Fade": "fade", "second": 0, "EndPanel": "panel")", {}, {"btn", "fade", "panel"}};
    RunResult a = runFlow(toStation, "", 5);
    EXPECT_TRUE(a.has(at(0, "panel=true"))) << a.dump();
    // `second` is left out here rather than set to 0, so this also pins down that an unset value
    // loads the scene at once.
    const FlowScene getInCar{"GetInCar", R"("Button": "btn", "Fade": "fade", "PoliceScene": "Police", "Text_CantDrive": "cant")", {}, {"btn", "fade", "cant"}};
    RunResult b = runFlow(getInCar, "", 5, {{"Police", kPolice}});
    EXPECT_TRUE(b.inOrder({at(0, "load:Police"), at(0, "log:LOADED")})) << b.dump();
}

// This exit acts on a call and not on the entry: the box or the player entering shows the button,
// leaving hides it, and `Use` ends the level.
TEST(LevelflowTrigger, TheExitButtonShowsTheLoaderAndTakesTheRestAway) {
    const FlowScene s{"trigger",
                      R"("btn": "btn", "loader": "loader", "triggerself": "vol", "ambient": "amb", "joystick": "js",
                         "look": "lk", "pause": "ps", "run": "rn", "jump": "jp")",
                      {"amb", "js", "lk", "ps", "rn", "jp"},
                      {"btn", "loader"}};
    RunResult r = runFlow(s, std::string("@2 ") + kBoxIn + "\n@3 " + kBoxOut + "\n@4 " + kPlayerIn + "\n@5 call vol trigger Use\n", 10);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> want = {at(2, "btn=true"), at(3, "btn=false"), at(4, "btn=true")};
    // `triggerself` is `vol`, the object that carries the script. It is hidden second and six more
    // steps must follow in the same frame, so `Use` has to run on after switching off its own
    // object.
    for (const std::string& l :
         allAt(5, {"loader=true", "vol=false", "amb=false", "js=false", "lk=false", "ps=false", "rn=false", "jp=false"}))
        want.push_back(l);
    EXPECT_TRUE(r.inOrder(want)) << r.dump();
}

}  // namespace
}  // namespace dusk::test
