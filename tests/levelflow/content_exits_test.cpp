// The shipped levels' ways out, each played by an input script into the
// scene the menu expects next (the main menu, or the next space level).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace dusk::test {
namespace {

std::string loadedAsync(const std::string& scene) {
    return R"("ev":"scene","op":"loaded","name":")" + scene + R"(","async":true})";
}

struct ExitCase {
    const char* name;
    const char* scene;
    const char* input;
    int frames;
    const char* first;  // a line fragment the exit writes on its way
    const char* next;   // the scene that replaces the level
    std::vector<std::string> extra = {};
};

class LevelflowContentExit : public ::testing::TestWithParam<ExitCase> {};

TEST_P(LevelflowContentExit, LeadsThroughALoadingPanelToTheNextScene) {
    const ExitCase& c = GetParam();
    std::vector<std::string> extra = c.extra;
    extra.insert(extra.end(), {"--frames", std::to_string(c.frames)});
    RunResult r = runContent(c.scene, c.input, extra);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_FALSE(r.grep(c.first).empty()) << r.dump();
    ASSERT_EQ(r.grep(loadedAsync(c.next)).size(), 1u) << r.dump();
    EXPECT_LT(r.indexOf(r.grep(c.first).front()), r.indexOf(r.grep(loadedAsync(c.next)).front()));
    EXPECT_TRUE(r.grep("\"ev\":\"error\"").empty()) << r.dump();
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LevelflowContentExit,
    ::testing::Values(
        // The gallery's far wall: black screen, then 2.3 s later the loader.
        ExitCase{"DayHouseGallery", "DayHouse", "@5 put player 0 0.95 15.3\n", 200,
                 R"({"f":5,"ev":"active","obj":"dayHouseBlack","value":true})", "MainMenu"},
        // Past the final gate: the fence has an opening there now, so the
        // player walks through the opened gate to the way out.
        ExitCase{"DayHouseFinalGate", "DayHouse",
                 "@2 put player 28 0.95 13.5\n@3 call finalGate Door Open\n@100 move 0 1\n@180 move 0 0\n@190 click dayHouseLeaveBtn\n",
                 240, R"("obj":"dayHouseLeaveBtn","value":true)", "MainMenu"},
        ExitCase{"NightHouseFrontDoor", "NightHouse", "@5 put player -13.5 0.95 -9\n@10 click nightLeaveBtn\n", 60,
                 R"({"f":5,"ev":"active","obj":"nightLeaveBtn","value":true})", "MainMenu"},
        ExitCase{"Parkour1ExitGate", "Parkour1", "@5 put player 1.5 0.95 48.5\n@10 click btn_exit\n", 60,
                 R"({"f":5,"ev":"active","obj":"btn_exit","value":true})", "MainMenu"},
        // The story level's secret way out: the shed's button opens the portal.
        ExitCase{"Story1Portal", "Story1",
                 "@250 put player 9 0.95 19.5\n@260 click btnPortal\n@270 put player 12.5 0.95 19.5\n", 320,
                 R"("ev":"log","msg":"Please,Wait.")", "MainMenu"},
        ExitCase{"PoliceEnding", "PoliceEnding", "", 420, R"("obj":"loadMenu","value":true)", "MainMenu"},
        ExitCase{"PoliceEndingButton", "PoliceEnding", "@10 click btnEndMenu\n", 60, R"({"f":10,"ev":"active","obj":"ending","value":false})",
                 "MainMenu"},
        // The space level's panel: the menu, or the next level for both of
        // its other buttons.
        ExitCase{"Parkour2Menu", "Parkour2", "@181 click btnEndMenu\n", 190, R"({"f":179,"ev":"active","obj":"endPanel","value":true})",
                 "MainMenu", {"--dt", "0.25"}},
        ExitCase{"Parkour2Next", "Parkour2", "@181 click btnEndNext\n", 190, R"({"f":179,"ev":"active","obj":"endPanel","value":true})",
                 "Sandbox", {"--dt", "0.25"}},
        ExitCase{"Parkour2Again", "Parkour2", "@181 click btnEndAgain\n", 190, R"({"f":179,"ev":"active","obj":"endPanel","value":true})",
                 "Sandbox", {"--dt", "0.25"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelflowContentExit, Parkour2sClocksStandStillWhilePausedAndThePanelComesLater) {
    // Paused from the touch HUD in frame 8, resumed from the pause panel in
    // frame 20: twelve frames without time, so the course's end moves from
    // frame 179 to 191.
    RunResult r = runContent("Parkour2", "@8 click touchHud/pause\n@20 click pauseMenu/btn_resume\n",
                             {"--frames", "195", "--dt", "0.25"});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const std::string& l : r.grep(R"("ev":"text","obj":")")) {
        const int f = std::atoi(l.c_str() + 5);
        EXPECT_TRUE(f <= 8 || f > 20) << l;
    }
    EXPECT_TRUE(r.inOrder({R"({"f":8,"ev":"text","obj":"stopwatchText","value":"2.25"})",
                           R"({"f":21,"ev":"text","obj":"stopwatchText","value":"2.50"})",
                           R"({"f":191,"ev":"text","obj":"endTime","value":"45.00"})",
                           R"({"f":191,"ev":"active","obj":"endPanel","value":true})"}))
        << r.dump();
    EXPECT_TRUE(r.grep("\"ev\":\"error\"").empty()) << r.dump();
}

TEST(LevelflowContentExit, Parkour2sLeverEndsTheRunAndThePanelKeepsTheTimeItWasPulledAt) {
    RunResult r = runContent("Parkour2", "@20 put player 1.5 0.95 28\n@22 click btnLever\n@30 click btnEndMenu\n",
                             {"--frames", "40", "--dt", "0.25"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.inOrder({R"({"f":20,"ev":"active","obj":"btnLever","value":true})",
                           R"({"f":21,"ev":"text","obj":"stopwatchText","value":"5.50"})",
                           R"({"f":22,"ev":"anim","obj":"courseEnd","param":"pull","value":true})",
                           R"({"f":22,"ev":"active","obj":"clocks","value":false})",
                           R"({"f":22,"ev":"active","obj":"blackScreen","value":true})",
                           R"({"f":22,"ev":"log","msg":"LeverDownAnim is succesfully work!"})",
                           // The lever's swing ends a second later on the panel.
                           R"({"f":26,"ev":"text","obj":"endTime","value":"5.50"})",
                           R"({"f":26,"ev":"active","obj":"endPanel","value":true})",
                           R"({"f":30,"ev":"active","obj":"touchHud/keys","value":false})",
                           R"({"f":34,)" + loadedAsync("MainMenu")}))
        << r.dump();
    EXPECT_TRUE(r.grep("\"ev\":\"error\"").empty()) << r.dump();
}

TEST(LevelflowContentExit, Story2EndsThroughTheCodeTheEnemyLeaves) {
    // The shoot-out's own script kills the enemy, which leaves the code;
    // a wrong code opens nothing, the right one the way out, whose black
    // screen gives way to the ending and its button to the menu.
    std::ifstream demo(std::string(DUSK_SOURCE_DIR) + "/demo/story2_shootout.txt");
    std::stringstream input;
    input << demo.rdbuf() << R"(
@330 put player 2.2 0.95 -10
@340 click story2KeypadBtn
@350 type story2KeypadInput 4279
@355 click story2KeypadEnter
@360 type story2KeypadInput 4729
@370 click story2KeypadEnter
@380 put player 0 0.95 -11
@480 click story2EndMenu
)";
    RunResult r = runContent("Story2", input.str(), {"--frames", "520"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.inOrder({R"({"f":218,"ev":"active","obj":"code","value":true})",
                           R"({"f":340,"ev":"active","obj":"story2KeypadPanel","value":true})",
                           R"({"f":370,"ev":"active","obj":"story2ExitGlow","value":true})",
                           R"({"f":370,"ev":"active","obj":"story2Exit","value":true})",
                           R"({"f":370,"ev":"active","obj":"story2KeypadVolume","value":false})",
                           R"({"f":380,"ev":"active","obj":"black","value":true})",
                           R"({"f":453,"ev":"active","obj":"story2EndText","value":true})",
                           R"({"f":512,)" + loadedAsync("MainMenu")}))
        << r.dump();
    EXPECT_EQ(r.grep(R"("obj":"story2ExitGlow")").size(), 1u) << r.dump();
    EXPECT_TRUE(r.grep("\"ev\":\"error\"").empty()) << r.dump();
}

std::string readContent(const std::string& rel) {
    std::ifstream in(contentDir() + "/" + rel);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(LevelflowContentExit, DayHouseSilverPortalFadesIntoTheLoader) {
    // The portal shows once the silver lock is used; here it starts shown.
    SceneFixture fx;
    std::string day = readContent("scenes/DayHouse.json");
    const size_t at = day.find("\"active\": false", day.find("\"id\": \"silverPortal\""));
    ASSERT_NE(at, std::string::npos);
    day.replace(at, 15, "\"active\": true");
    fx.addScene("DayHouse", day);
    fx.addScene("MainMenu", readContent("scenes/MainMenu.json"));
    for (const auto& e : std::filesystem::directory_iterator(contentDir() + "/prefabs"))
        fx.addPrefab(e.path().stem().string(), readContent("prefabs/" + e.path().filename().string()));
    std::filesystem::create_directory_symlink(contentDir() + "/sounds", fx.dir() + "/sounds");
    // The day house draws the generated models: a missing one is an error,
    // and so is one reached through a link out of the content folder.
    std::filesystem::copy(contentDir() + "/models", fx.dir() + "/models", std::filesystem::copy_options::recursive);
    RunResult r = fx.run("DayHouse", "@5 put player 6 0.95 -11\n", {"--frames", "60"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.inOrder({R"({"f":5,"ev":"active","obj":"dayHouseExitLoad","value":true})",
                           R"({"f":5,"ev":"log","msg":"Please,Wait."})", R"({"f":5,"ev":"active","obj":"dayHouseFade","value":true})",
                           R"({"f":37,)" + loadedAsync("MainMenu")}))
        << r.dump();
}

}  // namespace
}  // namespace dusk::test
