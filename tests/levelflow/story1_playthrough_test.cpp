// The first story level played from waking up to its ending and back to the
// menu by the demo's input script: the bed, night falling, the book page by
// page, a wrong and a right code, the control panel, the officer's dialog
// and a choice, the portal button, the car and the police ending. Each choice
// leads on; the day and night volumes flip both ways, a thrown cushion too.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/harness.h"
#include "tests/support/trace_check.h"

namespace dusk::test {
namespace {

std::string demo() {
    std::ifstream in(std::string(DUSK_SOURCE_DIR) + "/demo/story1_playthrough.txt");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string at(int f, const std::string& rest) { return "{\"f\":" + std::to_string(f) + "," + rest; }
std::string active(int f, const std::string& obj, bool v) {
    return at(f, R"("ev":"active","obj":")" + obj + R"(","value":)" + (v ? "true}" : "false}"));
}

struct ChoiceCase {
    const char* button;
    const char* answer;
};

class LevelflowStory1 : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(LevelflowStory1, PlaysFromTheBedroomToThePoliceEndingAndTheMenu) {
    std::string input = demo();
    const std::string from = "click choiceGo";
    input.replace(input.find(from), from.size(), std::string("click ") + GetParam().button);
    RunResult r = runContent("Story1", input, {"--frames", "2200"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.inOrder({
        active(240, "storyIntro", false), active(260, "cantSleepText", true), at(280, R"("ev":"skybox","material":"sky_night"})"),
        at(280, R"("ev":"light","obj":"sun","intensity":0})"),
        // The book: forwards, past the end, back, past the start, forwards.
        active(310, "bookPanel", true), active(320, "page2", true), active(340, "page1", true), active(360, "page2", true),
        active(370, "bookPanel", false),
        // The code: with a trailing space it is wrong, without it right.
        active(390, "keypadPanel", true), at(400, R"("ev":"text","obj":"keypadInput","value":"gravelmoonpike "})"),
        active(430, "controlVolume", true), active(430, "keypadPanel", false), at(430, R"("ev":"destroy","obj":"btnKeypad"})"),
        at(450, R"("ev":"anim","obj":"exitDoorHinge","enabled":true})"),
        // Out through the opened door: texts, the fade, the dialog.
        active(572, "outsideText1", true), active(622, "fade", true), active(802, "dialogPanel", true), active(953, "line1", false),
        active(1283, "choiceGo", true), active(1380, GetParam().answer, true), active(1530, "dialogPanel", false),
        active(1537, "officerDone", false), active(1600, "horror", true), active(1630, "portal", true),
        active(1651, "carButtons", true), active(1660, "cantDriveText", true), active(1670, "fade", true),
        at(1791, R"("ev":"scene","op":"load","name":"PoliceEnding","async":false})"), at(1791, R"("ev":"log","msg":"LOADED"})"),
        at(2184, R"("ev":"scene","op":"loaded","name":"MainMenu","async":true})")}))
        << r.dump();
    // Nothing answered wrongly: no second answer, the wrong code opened nothing.
    EXPECT_EQ(r.grep(R"("obj":"controlVolume","value":true)").size(), 1u);
    EXPECT_EQ(r.grep(R"("ev":"text","obj":"answer)").size(), 0u);
    EXPECT_TRUE(r.grep("\"ev\":\"error\"").empty()) << r.dump();
    EXPECT_EQ(checkTrace(r.trace), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Choices, LevelflowStory1,
                         ::testing::Values(ChoiceCase{"choiceGo", "answerGoText"}, ChoiceCase{"choiceAsk", "answerAskText"}));

TEST(LevelflowStory1Ambience, DayAndNightFlipBothWaysAlsoForAThrownCushion) {
    RunResult r = runContent("Story1", "@5 put player 0 0.95 8.5\n@10 put player 0 0.95 0\n@20 put cushion 0 1 5\n@30 put cushion 0 1 8.5\n",
                             {"--frames", "40"});
    ASSERT_EQ(r.status, 0) << r.err;
    // A moved cushion is found in a volume at the next physics step.
    EXPECT_EQ(r.grep(R"("ev":"skybox")"), (std::vector<std::string>{at(5, R"("ev":"skybox","material":"sky_night"})"),
                                                                     at(20, R"("ev":"skybox","material":"sky_day"})"),
                                                                     at(31, R"("ev":"skybox","material":"sky_night"})")}))
        << r.dump();
    EXPECT_TRUE(r.inOrder({at(5, R"("ev":"audio","op":"stop","obj":"birds","clip":"birdsong","volume":0.6})"),
                           at(20, R"("ev":"light","obj":"sun","intensity":1.3})"),
                           at(20, R"("ev":"audio","op":"play","obj":"birds","clip":"birdsong","volume":0.6})")}))
        << r.dump();
}

TEST(LevelflowStory1Pause, APauseHoldsTheOpeningPanelBack) {
    // A second of pause at the start: the controls come a second later.
    RunResult r = runContent("Story1", "@100 click touchHud/pause\n@160 click pauseMenu/btn_resume\n", {"--frames", "320"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.has(active(300, "storyIntro", false))) << r.dump();
    EXPECT_TRUE(r.grep("\"ev\":\"error\"").empty()) << r.dump();
}

}  // namespace
}  // namespace dusk::test
