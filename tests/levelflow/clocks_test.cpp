// Clocks and the level end: the countdown's and the stopwatch's texts frame
// by frame (1/4 and 1/8 s frames, exact in binary), the panel keeping the
// clock's last text, its three ways on, and the lever.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/levelflow/flow_scene.h"

namespace dusk::test {
namespace {

std::string clockObject(const std::string& script, const std::string& fields) {
    return R"({ "id": "clock", "components": [ { "type": "Text", "rich": true },
      { "script": ")" + script + R"(", "fields": { )" + fields + R"( } } ] },)";
}

TEST(LevelflowTimer, CountsDownInWholeSecondsHalvesToEvenAndGoesOnPastZero) {
    FlowScene s{"Tip", R"("TipPin": "tip")", {}, {"tip"}};
    s.objects = clockObject("Timer", R"("totalTime": 2, "timerText": "clock")");
    RunResult r = runFlow(s, "", 20, {}, {"--dt", "0.25"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Left after each frame: 1.75 1.5 1.25 1 0.75 0.5 0.25 0 -0.25 -0.5 -0.75
    // ... -1.5 (f 13) ... -2.5 (f 17) -2.75 (f 18): 1.5 and -1.5 round to 2
    // and -2, 0.5, -0.5 and -2.5 to 0, 0 and -2; a zero has no sign.
    EXPECT_EQ(r.grep("\"ev\":\"text\""),
              (std::vector<std::string>{at(0, "text:clock=Time Left: 2"), at(2, "text:clock=Time Left: 1"),
                                        at(5, "text:clock=Time Left: 0"), at(10, "text:clock=Time Left: -1"),
                                        at(13, "text:clock=Time Left: -2"), at(18, "text:clock=Time Left: -3")}))
        << r.dump();
    // From the frame the time reaches zero, in every frame.
    const std::vector<std::string> up = r.grep("Time is up!");
    ASSERT_EQ(up.size(), 13u) << r.dump();
    EXPECT_EQ(up.front(), at(7, "log:Time is up!"));
}

TEST(LevelflowTimer, WithNoSceneValueItStartsAtTen) {
    FlowScene s{"Tip", R"("TipPin": "tip")", {}, {"tip"}};
    s.objects = clockObject("Timer", R"("timerText": "clock")");
    RunResult r = runFlow(s, "", 2);
    EXPECT_TRUE(r.has(at(0, "text:clock=Time Left: 10"))) << r.dump();
}

TEST(LevelflowTimer, ALongerCountdownThanAnIntegerHoldsIsWrittenInFull) {
    // 1e20 and -1e19 as 32-bit floats; a 1/60 s frame does not change them.
    FlowScene s{"Tip", R"("TipPin": "tip")", {}, {"tip"}};
    s.objects = clockObject("Timer", R"("totalTime": 1e20, "timerText": "clock")") + R"(
      { "id": "late", "components": [ { "type": "Text" }, { "script": "Timer", "fields": { "totalTime": -1e19, "timerText": "late" } } ] },)";
    RunResult r = runFlow(s, "", 1);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.grep("\"ev\":\"text\""), (std::vector<std::string>{at(0, "text:clock=Time Left: 100000002004087734272"),
                                                                    at(0, "text:late=Time Left: -9999999980506447872")}))
        << r.dump();
    EXPECT_EQ(r.grep("Time is up!").size(), 1u) << r.dump();
}

TEST(LevelflowStopwatch, ShowsTheElapsedTimeWithTwoDecimalsHalvesAwayFromZero) {
    FlowScene s{"Tip", R"("TipPin": "tip")", {}, {"tip"}};
    s.objects = clockObject("Zamanlayıcı", R"("zamanText": "clock")");
    RunResult r = runFlow(s, "", 4, {}, {"--dt", "0.125"});
    EXPECT_EQ(r.grep("\"ev\":\"text\""), (std::vector<std::string>{at(0, "text:clock=0.13"), at(1, "text:clock=0.25"),
                                                                    at(2, "text:clock=0.38"), at(3, "text:clock=0.50")}))
        << r.dump();
}

TEST(LevelflowClocks, BothClocksStandStillWhilePaused) {
    // Escape pauses through the pause menu's script (time scale 0 from the
    // next frame); its Resume gives time back.
    FlowScene s{"Tip", R"("TipPin": "tip")", {}, {"tip", "pausePanel"}};
    s.objects = clockObject("Timer", R"("totalTime": 3, "timerText": "clock")") + R"(
      { "id": "watch", "components": [ { "type": "Text" }, { "script": "Zamanlayıcı", "fields": { "zamanText": "watch" } } ] },
      { "id": "ctl", "components": [ { "script": "Pause", "fields": { "PausePanel": "pausePanel", "Menu": "Flow" } } ] },)";
    RunResult r = runFlow(s, "@2 key Escape\n@8 call ctl Pause Resume\n", 12, {}, {"--dt", "0.25"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Frames 3 to 8 run at time scale 0: no clock text changes in them.
    for (const std::string& l : r.grep("\"ev\":\"text\"")) {
        const int f = std::atoi(l.c_str() + 5);
        EXPECT_TRUE(f <= 2 || f >= 9) << l;
    }
    EXPECT_TRUE(r.inOrder({at(2, "text:watch=0.75"), at(9, "text:watch=1.00"), at(10, "text:watch=1.25")})) << r.dump();
    // 2.25 left when paused, then 2, 1.75 and 1.5: still a 2.
    EXPECT_EQ(r.grep("\"obj\":\"clock\""), (std::vector<std::string>{at(0, "text:clock=Time Left: 3"), at(1, "text:clock=Time Left: 2")}))
        << r.dump();
}

// The panel: `end` carries `thetime`; the clock shown during play is its
// `TheText`, so opening the panel also stops the clock.
FlowScene panelScene() {
    FlowScene s{"Tip",
                R"("TipPin": "tip")",
                {"js", "lk", "jp", "rn", "ps", "us", "keys"},
                {"tip", "panel", "loadMenu", "loadNext"}};
    s.objects = clockObject("Timer", R"("totalTime": 3, "timerText": "clock")") + R"(
      { "id": "last", "components": [ { "type": "Text", "text": "" } ] },
      { "id": "end", "components": [ { "script": "thetime", "fields": { "texts": "clock", "Panel": "panel",
        "TheText": "clock", "TextTheLast": "last", "joystick": "js", "look": "lk", "jump": "jp", "sprint": "rn",
        "paus": "ps", "use": "us", "LoadingScreen": "loadMenu", "LoadingScreen_1": "loadNext", "Keys": "keys" } } ] },)";
    return s;
}

TEST(LevelflowTheTime, OpeningThePanelKeepsTheClocksLastText) {
    // Opened twice: the later copy wins, and with the clock hidden it is the same.
    RunResult r = runFlow(panelScene(), "@5 call end thetime OpenPanel\n@8 call end thetime OpenPanel\n", 12, {},
                          {"--dt", "0.25"});
    ASSERT_EQ(r.status, 0) << r.err;
    // 2.5 left after frame 1 already shows 2.
    std::vector<std::string> want = {at(1, "text:clock=Time Left: 2")};
    for (const std::string& l : allAt(5, {"text:last=Time Left: 2", "panel=true", "clock=false", "js=false", "lk=false",
                                          "jp=false", "rn=false", "ps=false", "us=false"}))
        want.push_back(l);
    EXPECT_TRUE(r.inOrder(want)) << r.dump();
    // Frozen: no clock text after the panel opened.
    for (const std::string& l : r.grep("\"obj\":\"clock\",\"value\":\"Time")) EXPECT_LT(std::atoi(l.c_str() + 5), 5) << l;
}

struct WayOn {
    const char* action;
    const char* loader;
};

class LevelflowTheTimeWays : public ::testing::TestWithParam<WayOn> {};

TEST_P(LevelflowTheTimeWays, EachButtonHidesTheKeysShowsItsLoaderAndClosesThePanel) {
    const WayOn w = GetParam();
    RunResult r = runFlow(panelScene(), std::string("@1 call end thetime OpenPanel\n@2 call end thetime ") + w.action + "\n", 4);
    const std::vector<std::string> want = allAt(2, {"keys=false", std::string(w.loader) + "=true", "panel=false"});
    std::vector<std::string> got;
    for (const std::string& l : r.grep("{\"f\":2,\"ev\":\"active\"")) got.push_back(l);
    EXPECT_EQ(got, want) << r.dump();
}

// Playing again goes through the next level's loader, as the next level does.
INSTANTIATE_TEST_SUITE_P(Buttons, LevelflowTheTimeWays,
                         ::testing::Values(WayOn{"MainMenu", "loadMenu"}, WayOn{"NextLevel", "loadNext"},
                                           WayOn{"PlayAgain", "loadNext"}),
                         [](const auto& info) { return std::string(info.param.action); });

TEST(LevelflowLever, ItsButtonFollowsTheVolumeAndPullingItEndsTheRun) {
    FlowScene s{"lever",
                R"("anim": "lever", "AnimString": "pull", "useBTN": "btn", "blackscreen": "black", "joystick": "js",
                   "look": "lk", "jump": "jp", "paus": "ps", "run": "rn", "timeleft": "clockShown")",
                {"js", "lk", "jp", "ps", "rn", "clockShown"},
                {"btn", "black"}};
    s.top = R"("animations": { "still": { "length": 1, "loop": true },
      "leverMachine": { "parameters": { "pull": false }, "start": "up", "states": { "up": "still" }, "transitions": [] } },)";
    s.objects = R"({ "id": "lever", "components": [ { "type": "Animator", "controller": "leverMachine" } ] },)";
    // Leaving hides the button even with the player still inside.
    RunResult r = runFlow(s, std::string("@2 ") + kPlayerIn + "\n@3 " + kBoxIn + "\n@4 " + kBoxOut + "\n@5 " + kBoxIn +
                                 "\n@6 call vol lever LeverDown\n",
                          8);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> want = {at(2, "btn=true"), at(4, "btn=false"), at(5, "btn=true")};
    for (const std::string& l : allAt(6, {"anim:lever:pull=true", "js=false", "lk=false", "jp=false", "ps=false", "rn=false",
                                          "btn=false", "clockShown=false", "black=true", "log:LeverDownAnim is succesfully work!"}))
        want.push_back(l);
    EXPECT_TRUE(r.inOrder(want)) << r.dump();
    EXPECT_EQ(r.grep("\"obj\":\"btn\"").size(), 4u) << r.dump();
}

}  // namespace
}  // namespace dusk::test
