// Every shipped level pauses from its touch HUD's pause button and resumes
// from its pause panel; the sandbox's menu also pauses on Escape; each pause
// menu's way back reaches the main menu with the clock running; and the main
// menu's options button reaches the settings panels.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace dusk::test {
namespace {

std::string f(int frame) { return "{\"f\":" + std::to_string(frame) + ","; }
std::string active(int frame, const std::string& obj, bool value) {
    return f(frame) + R"("ev":"active","obj":")" + obj + R"(","value":)" + (value ? "true" : "false") + "}";
}
std::string timescale(int frame, int value) {
    return f(frame) + R"("ev":"timescale","value":)" + std::to_string(value) + "}";
}
std::string sceneLine(int frame, const char* op, const std::string& name, bool async) {
    return f(frame) + R"("ev":"scene","op":")" + op + R"(","name":")" + name + R"(","async":)" +
           (async ? "true" : "false") + "}";
}

/// The position written for `id` in the snapshot of `frame`.
std::string posIn(const RunResult& r, int frame, const std::string& id) {
    for (const std::string& l : r.trace) {
        if (l.rfind(f(frame) + "\"ev\":\"snapshot\"", 0) != 0) continue;
        const size_t at = l.find("{\"id\":\"" + id + "\",");
        if (at == std::string::npos) return {};
        const size_t pos = l.find("\"pos\":", at);
        return l.substr(pos, l.find(']', pos) - pos);
    }
    return {};
}

struct Level {
    const char* scene;
    const char* script;
    // What the pause hides and the resume shows, in the menu's order; left
    // empty for the levels that start with some of the HUD hidden (the
    // resume shows those too, as the menus are written).
    std::vector<std::string> hud;
    const char* mover;             // something the level moves by itself
};

const std::vector<Level> kLevels = {
    {"DayHouse", "PauseScript",
     {"touchHud/joystick", "touchHud/look", "touchHud/jump", "touchHud/interact", "touchHud/run", "touchHud/aim",
      "touchHud/pause"},
     "saw"},
    {"Parkour1", "PauseS",
     {"touchHud/joystick", "touchHud/look", "touchHud/jump", "touchHud/pause", "touchHud/run"}, "mover"},
    {"Sandbox", "Pause",
     {"touchHud/joystick", "touchHud/look", "touchHud/jump", "touchHud/settings", "touchHud/run", "touchHud/pause"},
     nullptr},
    {"NightHouse", "PauseScript", {}, nullptr},
    {"Story1", "pause", {}, nullptr},
    {"Story2", "pause", {}, nullptr},
    {"Parkour2", "PauseS", {}, nullptr},
};

TEST(ContentPause, EveryLevelPausesFromItsButtonAndResumesFromItsPanel) {
    for (const Level& lv : kLevels) {
        SCOPED_TRACE(lv.scene);
        // Paused from frame 6 to 40; snapshots in the pause and after it.
        RunResult r = runContent(lv.scene,
                                 "@5 click touchHud/pause\n@10 snapshot\n@30 snapshot\n@40 click pauseMenu/btn_resume\n"
                                 "@41 snapshot\n@50 snapshot\n",
                                 {"--frames", "51"});
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<std::string> paused = r.grep(f(5) + "\"ev\":\"active\",\"obj\":\"touchHud/");
        std::vector<std::string> resumed = r.grep(f(40) + "\"ev\":\"active\",\"obj\":\"touchHud/");
        std::vector<std::string> wantPaused, wantResumed;
        for (const std::string& id : lv.hud) {
            wantPaused.push_back(active(5, id, false));
            wantResumed.push_back(active(40, id, true));
        }
        if (!lv.hud.empty()) {
            EXPECT_EQ(paused, wantPaused) << r.dump();
            EXPECT_EQ(resumed, wantResumed) << r.dump();
        }
        EXPECT_TRUE(r.has(active(5, "touchHud/pause", false))) << r.dump();
        EXPECT_TRUE(r.has(active(40, "touchHud/pause", true))) << r.dump();
        // Which comes first is each menu's own order, pinned by the script tests.
        for (const std::string& line : {active(5, "pauseMenu/pausePanel", true), timescale(5, 0),
                                        active(40, "pauseMenu/pausePanel", false), timescale(40, 1)})
            EXPECT_TRUE(r.has(line)) << line << "\n" << r.dump();
        EXPECT_EQ(r.grep("\"ev\":\"timescale\"").size(), 2u) << r.dump();
        if (lv.mover) {
            // Nothing moves while paused; it moves again afterwards.
            EXPECT_FALSE(posIn(r, 10, lv.mover).empty()) << r.dump();
            EXPECT_EQ(posIn(r, 10, lv.mover), posIn(r, 30, lv.mover));
            EXPECT_NE(posIn(r, 41, lv.mover), posIn(r, 50, lv.mover));
        }
        EXPECT_TRUE(r.grep("\"ev\":\"error\"").empty()) << r.dump();
    }
}

TEST(ContentPause, EachWayBackReachesTheMainMenuWithTheClockRunning) {
    // The house menu's loading panel waits its 0.5 s once the clock runs
    // again; the enemy is not in the house yet, so its field writes its one
    // error. The parkour course's waits the same; the sandbox loads the menu
    // at once.
    RunResult house = runContent("DayHouse", "@5 click touchHud/pause\n@20 click pauseMenu/btn_mainMenu\n",
                                 {"--frames", "60"});
    ASSERT_EQ(house.status, 0) << house.err;
    EXPECT_TRUE(house.inOrder({active(20, "pauseMenu/loadMenu", true), timescale(20, 1),
                               f(20) + R"("ev":"error","msg":"PauseScript on pauseMenu: field Winston is not set"})",
                               sceneLine(50, "load", "MainMenu", true), sceneLine(52, "loaded", "MainMenu", true)}))
        << house.dump();
    EXPECT_EQ(house.grep("\"ev\":\"error\"").size(), 1u) << house.dump();

    RunResult parkour = runContent("Parkour1", "@5 click touchHud/pause\n@20 click pauseMenu/btn_mainMenu\n",
                                   {"--frames", "60"});
    ASSERT_EQ(parkour.status, 0) << parkour.err;
    EXPECT_TRUE(parkour.inOrder({active(20, "pauseMenu/loadMenu", true), timescale(20, 1),
                                 sceneLine(50, "load", "MainMenu", true), sceneLine(52, "loaded", "MainMenu", true)}))
        << parkour.dump();
    EXPECT_TRUE(parkour.grep("\"ev\":\"error\"").empty()) << parkour.dump();

    RunResult sandbox = runContent("Sandbox", "@5 click touchHud/pause\n@8 click pauseMenu/btn_mainMenu\n",
                                   {"--frames", "10"});
    ASSERT_EQ(sandbox.status, 0) << sandbox.err;
    EXPECT_TRUE(sandbox.inOrder({sceneLine(8, "load", "MainMenu", false), timescale(8, 1),
                                 f(8) + R"("ev":"cursor","lock":"confined","visible":true,"by":"touch"})",
                                 sceneLine(8, "loaded", "MainMenu", false)}))
        << sandbox.dump();
    EXPECT_TRUE(sandbox.grep("\"ev\":\"error\"").empty()) << sandbox.dump();
}

TEST(ContentPause, SandboxPausesOnEscapeAndItsOptionsGoBackToThePausePanel) {
    RunResult r = runContent("Sandbox",
                             "@3 key Escape\n@5 click pauseMenu/btn_resume\n@7 click touchHud/settings\n"
                             "@9 click pauseMenu/btn_optionsBack\n@11 click pauseMenu/btn_resume\n",
                             {"--frames", "12"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Escape: the panel and the clock only, the HUD untouched.
    EXPECT_EQ(r.grep(f(3)), (std::vector<std::string>{active(3, "pauseMenu/pausePanel", true), timescale(3, 0)}))
        << r.dump();
    EXPECT_EQ(r.grep(f(5)), (std::vector<std::string>{active(5, "pauseMenu/pausePanel", false), timescale(5, 1)}))
        << r.dump();
    // The HUD's settings button pauses and opens the options in one press.
    EXPECT_TRUE(r.inOrder({timescale(7, 0), active(7, "pauseMenu/pauseBackdrop", true),
                           active(7, "pauseMenu/optionsPanel", true), active(7, "pauseMenu/pausePanel", false)}))
        << r.dump();
    EXPECT_EQ(r.grep(f(9)), (std::vector<std::string>{active(9, "pauseMenu/pausePanel", true),
                                                      active(9, "pauseMenu/optionsPanel", false)}))
        << r.dump();
    EXPECT_TRUE(r.inOrder({active(11, "pauseMenu/pausePanel", false), timescale(11, 1),
                           active(11, "pauseMenu/pauseBackdrop", false), active(11, "touchHud/pause", true)}))
        << r.dump();
}

TEST(ContentPause, MenuOptionsAndEveryPauseMenuReachTheSettings) {
    // The same panels in each: a quality button, the advanced page with its
    // anti-aliasing cycle, the post-processing switch on the scene's own
    // cameras, and the volume slider on the scene's own sources.
    struct Road {
        const char* scene;
        std::string open;      // input that shows the settings, ending by frame 6
        std::string settings;  // the settings instance's id
        std::string camera, postCamera;
        size_t sources;        // audio sources the slider sets
    };
    const std::vector<Road> roads = {
        {"MainMenu", "@2 click btn_options\n", "optionsSettings", "menuCamera", "menuPostCamera", 0},
        {"DayHouse", "@2 click touchHud/pause\n@4 click pauseMenu/btn_options\n", "pauseMenu/settings",
         "player/cam", "player/postCam", 11},
        {"Parkour1", "@2 click touchHud/pause\n@4 click pauseMenu/btn_options\n", "pauseMenu/settings",
         "player/cam", "player/postCam", 1},
        {"Sandbox", "@2 click touchHud/pause\n@4 click pauseMenu/btn_options\n", "pauseMenu/settings", "mainCamera",
         "postCamera", 0},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.scene);
        const std::string s = road.settings + "/";
        RunResult r = runContent(road.scene,
                                 road.open + "@8 click " + s + "btn_ultra\n@10 click " + s + "btn_advanced\n@12 click " +
                                     s + "aa4\n@14 click " + s + "postOn\n@16 click " + s + "btn_postYes\n@18 click " +
                                     s + "btn_advancedBack\n@20 slide " + s + "volumeSlider 0.4\n",
                                 {"--frames", "22"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(r.inOrder({f(8) + R"("ev":"quality","level":3})", active(10, s + "advanced", true),
                               f(12) + R"("ev":"aa","samples":2})", active(14, s + "postWarning", true),
                               f(16) + R"("ev":"camera","obj":")" + road.camera + R"(","enabled":false})",
                               active(16, road.postCamera, true), active(18, s + "page", true)}))
            << r.dump();
        EXPECT_EQ(r.grep(f(20) + R"("ev":"audio","op":"volume")").size(), road.sources) << r.dump();
        EXPECT_TRUE(r.grep("\"ev\":\"error\"").empty()) << r.dump();
    }
}


std::string shippedPrefab(const std::string& name) {
    std::ifstream in(contentDir() + "/prefabs/" + name + ".json", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ContentPause, ParkourAndStoryPrefabsPauseResumeAndLeaveThroughTheirLoadingPanel) {
    // The parkour and story pause prefabs, each in a small level with the
    // touch HUD, wired as the docs say: the whole way from pause to the
    // loading panel, without the rest of a level around it.
    struct Prefab {
        const char* name;
        const char* script;
        const char* pauseAction;
        std::string hudFields;
        std::vector<std::string> hidden;  // what the pause hides, in its order
    };
    const std::vector<Prefab> prefabs = {
        {"ParkourPause", "PauseS", "PauseGame",
         R"("joystick": "touchHud/joystick", "look": "touchHud/look", "jump": "touchHud/jump",
            "paus": "touchHud/pause", "run": "touchHud/run")",
         {"touchHud/joystick", "touchHud/look", "touchHud/jump", "touchHud/pause", "touchHud/run"}},
        {"StoryPause", "pause", "Pause",
         R"("joystick": "touchHud/joystick", "look": "touchHud/look", "jump": "touchHud/jump",
            "sprint": "touchHud/run", "paus": "touchHud/pause", "tipPanel": "tip", "Key": "touchHud/keys",
            "Times": "clock", "Shoot": "touchHud/shoot", "Trigger": "exitVolume")",
         {"touchHud/joystick", "touchHud/look", "touchHud/jump", "touchHud/run", "touchHud/pause", "tip", "clock",
          "touchHud/shoot", "touchHud/keys"}},
    };
    for (const Prefab& p : prefabs) {
        SCOPED_TRACE(p.name);
        SceneFixture fx;
        for (const char* name : {"TouchHud", "SettingsPanels", p.name}) fx.addPrefab(name, shippedPrefab(name));
        fx.addScene("MainMenu", R"({ "format": 1, "name": "MainMenu", "objects": [ { "id": "menuThing" } ] })");
        fx.addScene("Level", std::string(R"({ "format": 1, "name": "Level", "objects": [
          { "id": "tip" }, { "id": "clock" }, { "id": "exitVolume" },
          { "id": "touchHud", "prefab": "TouchHud", "overrides": { "pause": { "components": { "Button": { "onClick": [
            { "target": "pauseMenu", "script": ")") + p.script + R"(", "action": ")" + p.pauseAction + R"(" } ] } } } } },
          { "id": "pauseMenu", "prefab": ")" + p.name + R"(", "overrides": { "pauseMenu": { "components": { ")" +
                                  p.script + R"(": { "fields": { )" + p.hudFields + R"( } } } } } } ] })");
        RunResult r = fx.run("Level",
                             "@2 click touchHud/pause\n@4 click pauseMenu/btn_options\n@6 click pauseMenu/btn_optionsBack\n"
                             "@8 click pauseMenu/btn_resume\n@10 click touchHud/pause\n@12 click pauseMenu/btn_mainMenu\n",
                             {"--frames", "50"});
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<std::string> want;
        for (const std::string& id : p.hidden) want.push_back(active(2, id, false));
        std::vector<std::string> got;
        for (const std::string& l : r.grep(f(2) + R"("ev":"active")"))
            if (l.find("pauseMenu/") == std::string::npos) got.push_back(l);
        EXPECT_EQ(got, want) << r.dump();
        EXPECT_TRUE(r.inOrder({timescale(2, 0), active(4, "pauseMenu/optionsPanel", true),
                               active(6, "pauseMenu/pausePanel", true), timescale(8, 1), timescale(10, 0),
                               active(12, "pauseMenu/loadMenu", true),
                               sceneLine(42, "load", "MainMenu", true), sceneLine(44, "loaded", "MainMenu", true)}))
            << r.dump();
        // The two menus run the clock again before and after showing the panel.
        EXPECT_TRUE(r.has(timescale(12, 1))) << r.dump();
        EXPECT_TRUE(r.grep("\"ev\":\"error\"").empty()) << r.dump();
    }
}


std::string tap(int frame, double x, double y) {
    return "@" + std::to_string(frame) + " touch 0 down " + std::to_string(x) + " " + std::to_string(y) + "\n@" +
           std::to_string(frame + 1) + " touch 0 up " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

TEST(ContentPause, ThePanelsTakeTheFingersOfAPlayer) {
    // Touches at the buttons' places on the 1280x720 screen (y up): a panel
    // drawn over its own buttons would swallow them.
    RunResult house = runContent("DayHouse",
                                 tap(2, 70, 650) +         // the HUD's pause button
                                     tap(5, 640, 382) +    // Options
                                     tap(8, 909, 432) +    // Ultra
                                     tap(11, 640, 101) +   // Back
                                     tap(14, 640, 461),    // Resume
                                 {"--frames", "17"});
    ASSERT_EQ(house.status, 0) << house.err;
    EXPECT_TRUE(house.inOrder({active(3, "pauseMenu/pausePanel", true), active(6, "pauseMenu/optionsPanel", true),
                               f(9) + R"("ev":"quality","level":3})", active(12, "pauseMenu/pausePanel", true),
                               active(15, "pauseMenu/pausePanel", false), timescale(15, 1)}))
        << house.dump();

    // In the menu the advanced page covers the options panel's own back
    // button: the same place now runs the page's back.
    RunResult menu = runContent("MainMenu", tap(2, 640, 331) + tap(5, 640, 180) + tap(8, 640, 101), {"--frames", "11"});
    ASSERT_EQ(menu.status, 0) << menu.err;
    EXPECT_TRUE(menu.inOrder({active(3, "options", true), active(6, "optionsSettings/advanced", true),
                              active(9, "optionsSettings/page", true), active(9, "optionsSettings/advanced", false)}))
        << menu.dump();
    EXPECT_FALSE(menu.has(active(9, "options", false))) << menu.dump();
}

}  // namespace
}  // namespace dusk::test
