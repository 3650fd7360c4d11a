// Timed texts, dialogs and hints: countdowns in game time (1/4 s frames, so
// the sums are exact), the zero tests that do not wait for their countdown,
// a dialog's lines and both of its choices.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/levelflow/flow_scene.h"

namespace dusk::test {
namespace {

const std::vector<std::string> kDt = {"--dt", "0.25"};

class LevelflowTriggerTexter : public ::testing::TestWithParam<const char*> {};

// Entered in frame 2, the first text stays 2 s (frames 2-9), the second 4 s
// (frames 9-24); then the six controls come back.
TEST_P(LevelflowTriggerTexter, TwoTextsInTurnThenTheControls) {
    const FlowScene s{"TriggerTexter",
                      R"("Text_1": "t1", "Text_2": "t2", "Joystick": "js", "Panel": "hud", "Run": "rn", "Jump": "jp",
                         "Pause": "ps", "Shoot": "sh")",
                      {"js", "hud", "rn", "jp", "ps", "sh"},
                      {"t1", "t2"}};
    RunResult r = runFlow(s, std::string("@2 ") + GetParam() + "\n", 30, {}, kDt);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> want = allAt(2, {"js=false", "hud=false", "rn=false", "jp=false", "ps=false", "sh=false", "t1=true"});
    for (const std::string& l : allAt(9, {"t1=false", "t2=true"})) want.push_back(l);
    for (const std::string& l : allAt(24, {"js=true", "hud=true", "rn=true", "jp=true", "ps=true", "sh=true", "t2=false"}))
        want.push_back(l);
    // Afterwards both steps run in every frame: the second text flickers on
    // and off within each frame and the controls are given back again.
    want.push_back(at(25, "t2=true"));
    want.push_back(at(25, "t2=false"));
    EXPECT_TRUE(r.inOrder(want)) << r.dump();
}

INSTANTIATE_TEST_SUITE_P(EnteredBy, LevelflowTriggerTexter, ::testing::Values(kPlayerIn, kBoxIn));

// Three lines of half a second, then the choices; each answer is a Choice on
// its own object that the choice buttons' bindings reach.
std::string choiceObject(const std::string& id, const std::string& answer, const std::string& end) {
    return R"({ "id": ")" + id + R"(", "components": [ { "script": "Choice", "fields": { "ChoicePanel": ")" + answer +
           R"(", "Choice1": "c1", "Choice2": "c2", "Choice3": "c3", "toendsecond": 0.5, "ToEnd": ")" + end +
           R"(", "DialogPanel": "dialogPanel" } } ] },)";
}
std::string choiceButton(const std::string& id, const std::string& answer) {
    return R"({ "id": ")" + id + R"(", "active": false, "components": [ { "type": "Button", "onClick": [
      { "target": ")" + answer + R"(", "script": "Choice", "action": "Select" } ] } ] },)";
}

struct ChoiceCase {
    const char* button;
    const char* answer;  // the answer's object, shown on the choice
    const char* end;     // what its end shows
};

class LevelflowDialog : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(LevelflowDialog, LinesInTurnThenEachChoiceLeadsToItsEnd) {
    const ChoiceCase c = GetParam();
    FlowScene s{"Dialog",
                R"("Text1": "l1", "Text2": "l2", "Text3": "l3", "Choice1": "c1", "Choice2": "c2", "Choice3": "c3",
                   "secondone": 0.5, "secondtwo": 0.5, "secondthree": 0.5)",
                {"l1", "dialogPanel"},
                {"l2", "l3", "yes", "no", "endYes", "endNo"}};
    s.objects = choiceObject("answerYes", "yes", "endYes") + choiceObject("answerNo", "no", "endNo") +
                choiceButton("c1", "answerYes") + choiceButton("c2", "answerNo") + choiceButton("c3", "answerNo");
    RunResult r = runFlow(s, std::string("@5 click ") + c.button + "\n", 12, {}, kDt);
    ASSERT_EQ(r.status, 0) << r.err;
    // The answer hides the buttons and the dialog, having reached its
    // choices, shows them again in its next every-frame step (the click is
    // that frame's input); half a second after the choice the end comes and
    // the dialog's panel goes.
    EXPECT_TRUE(r.inOrder({at(1, "l1=false"), at(1, "l2=true"), at(2, "l2=false"), at(2, "l3=true"), at(3, "l3=false"),
                           at(3, "c1=true"), at(3, "c2=true"), at(3, "c3=true"), at(5, std::string(c.answer) + "=true"),
                           at(5, "c1=false"), at(5, "c2=false"), at(5, "c3=false"), at(5, "c1=true"), at(5, "c2=true"),
                           at(5, "c3=true"), at(6, std::string(c.end) + "=true"), at(6, "dialogPanel=false")}))
        << r.dump();
    const std::string other = std::string(c.end) == "endYes" ? "endNo" : "endYes";
    EXPECT_TRUE(r.grep("\"obj\":\"" + other + "\"").empty()) << r.dump();
}

INSTANTIATE_TEST_SUITE_P(Choices, LevelflowDialog,
                         ::testing::Values(ChoiceCase{"c1", "yes", "endYes"}, ChoiceCase{"c2", "no", "endNo"}));

TEST(LevelflowDialog, ALineWithNoTimeIsPassedInTheFirstFrame) {
    // The third line shows at once, before the first has gone.
    const FlowScene s{"Dialog",
                      R"("Text1": "l1", "Text2": "l2", "Text3": "l3", "Choice1": "c1", "Choice2": "c2", "Choice3": "c3",
                         "secondone": 1, "secondtwo": 0, "secondthree": 2)",
                      {"l1"},
                      {"l2", "l3", "c1", "c2", "c3"}};
    RunResult r = runFlow(s, "", 6, {}, kDt);
    EXPECT_TRUE(r.inOrder({at(0, "l3=true"), at(3, "l1=false"), at(3, "l2=true"), at(3, "l2=false")})) << r.dump();
}

TEST(LevelflowTextDeleter, TheTextGoesTheThingOpensThenTheNextSceneAtQualityTwo) {
    const FlowScene s{"TextDeleter",
                      R"("TXT": "txt", "DestroyTime": 0, "level3": "Next", "asking": true, "askingone": true,
                         "OpenableThing": "thing", "second": 0.5, "otherSecond": 0.75)",
                      {"txt"},
                      {"thing"}};
    RunResult r = runFlow(s, "", 6, {{"Next", R"({ "format": 1, "name": "Next", "objects": [] })"}}, kDt);
    EXPECT_TRUE(r.inOrder({at(0, "destroy:txt"), at(1, "thing=true"), at(2, "load:Next"), at(2, "quality:2"),
                           R"({"f":2,"ev":"scene","op":"loaded","name":"Next","async":false})"}))
        << r.dump();
    FlowScene idle = s;
    idle.fields = R"("TXT": "txt", "DestroyTime": 1, "level3": "Next", "asking": false, "askingone": false,
                     "OpenableThing": "thing", "second": 0.5, "otherSecond": 0.75)";
    RunResult q = runFlow(idle, "", 12, {{"Next", R"({ "format": 1, "name": "Next", "objects": [] })"}}, kDt);
    EXPECT_TRUE(q.grep("\"ev\":\"scene\",\"op\":\"load\"").empty()) << q.dump();
    EXPECT_TRUE(q.grep("\"obj\":\"thing\"").empty()) << q.dump();
    EXPECT_TRUE(q.has(at(4, "destroy:txt"))) << q.dump();
}

class LevelflowTextVisibler : public ::testing::TestWithParam<const char*> {};

// Every half second the thing takes `visible` again: a volume that shows it
// in between (frame 2) is undone at the next period (frame 3).
TEST_P(LevelflowTextVisibler, SetsTheVisibilityEveryPeriodWhileAsked) {
    for (const bool asking : {true, false}) {
        FlowScene s{"TriggerOpen", R"("OpenableThing": "thing", "Fall_1": "fall", "AfterDestroy": false, "OwnTrigger": "vol")",
                    {"thing"},
                    {"fall"}};
        s.objects = std::string(R"({ "id": "ctl", "components": [ { "script": ")") + GetParam() +
                    R"(", "fields": { "second": 0.5, "Samesecond": 0.5, "asking": )" + (asking ? "true" : "false") +
                    R"(, "OpenableThing": "thing", "visible": false } } ] },)";
        RunResult r = runFlow(s, std::string("@2 ") + kBoxIn + "\n", 6, {}, kDt);
        if (asking)
            EXPECT_EQ(r.grep("\"obj\":\"thing\""), (std::vector<std::string>{at(1, "thing=false"), at(2, "thing=true"),
                                                                              at(3, "thing=false")}))
                << r.dump();
        else
            EXPECT_EQ(r.grep("\"obj\":\"thing\""), (std::vector<std::string>{})) << r.dump();
    }
}

INSTANTIATE_TEST_SUITE_P(Both, LevelflowTextVisibler, ::testing::Values("TextVisibler", "CarTextVisibler"));

TEST(LevelflowUiOpen, TheControlsComeFourSecondsAfterTheOpeningPanel) {
    // The opening panel is the script's own object, which ends the repetition.
    const FlowScene s{"UIOpen", R"("Joystick": "js", "Panel": "hud", "Run": "rn", "Jump": "jp", "Pause": "ps", "UIOpener": "vol")",
                      {},
                      {"js", "hud", "rn", "jp", "ps"}};
    RunResult r = runFlow(s, "", 20, {}, kDt);
    EXPECT_EQ(r.grep("\"ev\":\"active\""),
              allAt(15, {"js=true", "hud=true", "rn=true", "jp=true", "ps=true", "vol=false"}))
        << r.dump();
}

TEST(LevelflowTip, AnyLeavingHidesTheHint) {
    const FlowScene s{"Tip", R"("TipPin": "tip")", {}, {"tip"}};
    RunResult r = runFlow(s, std::string("@2 ") + kPlayerIn + "\n@3 " + kBoxIn + "\n@4 " + kBoxOut + "\n", 6);
    EXPECT_EQ(r.grep("\"obj\":\"tip\""), (std::vector<std::string>{at(2, "tip=true"), at(4, "tip=false")})) << r.dump();
}

TEST(LevelflowTriggerOpen, ShowsBothAndSwitchesItselfOffOnlyWhenAsked) {
    for (const bool after : {true, false}) {
        const FlowScene s{"TriggerOpen",
                          std::string(R"("OpenableThing": "thing", "Fall_1": "fall", "OwnTrigger": "vol", "AfterDestroy": )") +
                              (after ? "true" : "false"),
                          {},
                          {"thing", "fall"}};
        RunResult r = runFlow(s, std::string("@2 ") + kBoxIn + "\n", 4);
        std::vector<std::string> want = allAt(2, {"thing=true", "fall=true"});
        if (after) want.push_back(at(2, "vol=false"));
        EXPECT_EQ(r.grep("\"ev\":\"active\""), want) << r.dump();
    }
}

TEST(LevelflowDestroyAfterAWhile, RemovesItsObjectAfterFiveSecondsOfGameTime) {
    FlowScene s{"Tip", R"("TipPin": "tip")", {}, {"tip"}};
    s.objects = R"({ "id": "smoke", "components": [ { "script": "DestroyAfterAWhile" } ] },)";
    RunResult r = runFlow(s, "", 30, {}, kDt);
    EXPECT_EQ(r.grep("\"ev\":\"destroy\""), (std::vector<std::string>{at(20, "destroy:smoke")})) << r.dump();
}

}  // namespace
}  // namespace dusk::test
