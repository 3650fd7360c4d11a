// The four pause menus. Each only switches the objects in its fields, sets the
// time scale and, in two of them, the quality level, in a fixed order; the
// order is what the tests pin. A second group shows what time scale 0 does to
// the game's timed things: countdowns, delayed calls and the loader's delay
// wait for as many frames as the game was paused, and the Escape key is
// still read.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/harness.h"

namespace dusk::test {
namespace {

std::string f(int frame) { return "{\"f\":" + std::to_string(frame) + ","; }
std::string on(int frame, const std::string& obj) {
    return f(frame) + R"("ev":"active","obj":")" + obj + R"(","value":true})";
}
std::string off(int frame, const std::string& obj) {
    return f(frame) + R"("ev":"active","obj":")" + obj + R"(","value":false})";
}
std::string timescale(int frame, int value) {
    return f(frame) + R"("ev":"timescale","value":)" + std::to_string(value) + "}";
}
std::string quality(int frame, int level) {
    return f(frame) + R"("ev":"quality","level":)" + std::to_string(level) + "}";
}

/// What a pause action may touch, in trace order, for one frame.
std::vector<std::string> effectsAt(const RunResult& r, int frame) {
    std::vector<std::string> out;
    for (const std::string& l : r.grep(f(frame)))
        for (const char* ev : {"active", "timescale", "quality", "scene", "cursor", "error"})
            if (l.find(std::string("\"ev\":\"") + ev + "\"") != std::string::npos) out.push_back(l);
    return out;
}

struct PauseClass {
    const char* script;
    std::vector<std::string> hidden;  // fields whose objects start hidden: panels and loaders
    std::vector<std::string> shown;   // the touch HUD and the level's objects
    std::string extraFields;          // fields that are not objects named like themselves
};

const std::vector<PauseClass> kClasses = {
    {"Pause", {"PausePanel", "OptionsPanel", "Pause_BG"},
     {"Joystick", "LookPad", "Jump_BTN", "Settings_BTN", "Run_BTN", "Pause_BTN"}, R"("Menu": "Menu")"},
    {"pause", {"pausePNL", "optionsPNL", "loader"},
     {"joystick", "look", "jump", "sprint", "paus", "tipPanel", "Key", "Times", "Shoot", "Trigger"}, ""},
    {"PauseS", {"PauseUI", "OptionsUI", "Loader"}, {"joystick", "look", "jump", "paus", "run"}, ""},
    {"PauseScript", {"PausePanel", "OptionsPanel", "LoadingPanel"},
     {"Joystick", "LookAround", "Jump", "Interact", "Run", "Aim", "PauseButton", "Winston"}, ""},
};

// One scene per class, named after it, each field's object named like the field.
std::string sceneFor(const PauseClass& c) {
    std::string objects, fields;
    for (const auto& id : c.hidden) {
        objects += R"({ "id": ")" + id + R"(", "active": false },)";
        fields += "\"" + id + "\": \"" + id + "\", ";
    }
    for (const auto& id : c.shown) {
        objects += R"({ "id": ")" + id + R"(" },)";
        fields += "\"" + id + "\": \"" + id + "\", ";
    }
    fields += c.extraFields;
    if (fields.size() >= 2 && fields.substr(fields.size() - 2) == ", ") fields.resize(fields.size() - 2);
    return std::string(R"({ "format": 1, "name": ")") + c.script + R"(", "objects": [ )" + objects +
           R"( { "id": "ctl", "components": [ { "script": ")" + c.script + R"(", "fields": { )" + fields +
           " } } ] } ] }";
}

class PauseMenus : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        fx_ = new SceneFixture;
        for (const PauseClass& c : kClasses) fx_->addScene(c.script, sceneFor(c));
        fx_->addScene("Menu", R"({ "format": 1, "name": "Menu", "objects": [ { "id": "menuThing" } ] })");
    }
    static void TearDownTestSuite() { delete fx_; fx_ = nullptr; }
    static SceneFixture* fx_;
};
SceneFixture* PauseMenus::fx_ = nullptr;

struct StepCase {
    const char* name;
    const char* scene;
    std::string input;
    std::vector<std::pair<int, std::vector<std::string>>> expected;  // frame -> what it changed
};

TEST_F(PauseMenus, EachActionTakesItsStepsInOrder) {
    const std::vector<StepCase> cases = {
        // Pause: the backdrop comes last on the way in, the HUD last on the way out.
        {"Pause.PauseGame then Resume", "Pause", "@1 call ctl Pause PauseGame\n@2 call ctl Pause Resume\n",
         {{1, {on(1, "PausePanel"), timescale(1, 0), off(1, "Joystick"), off(1, "LookPad"), off(1, "Jump_BTN"),
               off(1, "Settings_BTN"), off(1, "Run_BTN"), off(1, "Pause_BTN"), on(1, "Pause_BG")}},
          {2, {off(2, "PausePanel"), timescale(2, 1), off(2, "Pause_BG"), on(2, "Joystick"), on(2, "LookPad"),
               on(2, "Jump_BTN"), on(2, "Settings_BTN"), on(2, "Run_BTN"), on(2, "Pause_BTN")}}}},
        {"Pause.Options", "Pause", "@1 call ctl Pause Options\n",
         {{1, {on(1, "OptionsPanel"), on(1, "Pause_BG")}}}},
        // The load switches in at the end of the frame, after the later steps.
        {"Pause.MainMenu while paused", "Pause", "@1 call ctl Pause PauseGame\n@2 call ctl Pause MainMenu\n",
         {{2, {f(2) + R"("ev":"scene","op":"load","name":"Menu","async":false})", timescale(2, 1),
               f(2) + R"("ev":"cursor","lock":"confined","visible":true,"by":"touch"})",
               f(2) + R"("ev":"scene","op":"loaded","name":"Menu","async":false})"}}}},

        // pause: time stops first; the hint panel is hidden but never shown again.
        {"pause.Pause then Resume", "pause", "@1 call ctl pause Pause\n@2 call ctl pause Resume\n",
         {{1, {timescale(1, 0), on(1, "pausePNL"), off(1, "joystick"), off(1, "look"), off(1, "jump"),
               off(1, "sprint"), off(1, "paus"), off(1, "tipPanel"), off(1, "Times"), off(1, "Shoot"),
               off(1, "Key")}},
          {2, {timescale(2, 1), off(2, "pausePNL"), on(2, "joystick"), on(2, "look"), on(2, "jump"),
               on(2, "sprint"), on(2, "paus"), on(2, "Times"), on(2, "Shoot"), on(2, "Key")}}}},
        {"pause.Options then OptionsBack", "pause",
         "@1 call ctl pause Pause\n@2 call ctl pause Options\n@3 call ctl pause OptionsBack\n",
         {{2, {on(2, "optionsPNL"), off(2, "pausePNL")}}, {3, {off(3, "optionsPNL"), on(3, "pausePNL")}}}},
        {"pause.MainMenu unpaused", "pause", "@1 call ctl pause MainMenu\n",
         {{1, {on(1, "loader"), off(1, "Key"), off(1, "Trigger")}}}},
        {"pause.MainMenu while paused", "pause", "@1 call ctl pause Pause\n@2 call ctl pause MainMenu\n",
         {{2, {timescale(2, 1), on(2, "loader"), off(2, "Trigger")}}}},

        {"PauseS.PauseGame then Resume", "PauseS", "@1 call ctl PauseS PauseGame\n@2 call ctl PauseS Resume\n",
         {{1, {timescale(1, 0), on(1, "PauseUI"), off(1, "joystick"), off(1, "look"), off(1, "jump"),
               off(1, "paus"), off(1, "run")}},
          {2, {timescale(2, 1), off(2, "PauseUI"), on(2, "joystick"), on(2, "look"), on(2, "jump"), on(2, "paus"),
               on(2, "run")}}}},
        {"PauseS.Options then OptionsBack", "PauseS",
         "@1 call ctl PauseS PauseGame\n@2 call ctl PauseS Options\n@3 call ctl PauseS OptionsBack\n",
         {{2, {on(2, "OptionsUI"), off(2, "PauseUI")}}, {3, {off(3, "OptionsUI"), on(3, "PauseUI")}}}},
        {"PauseS.Back while paused", "PauseS", "@1 call ctl PauseS PauseGame\n@2 call ctl PauseS Back\n",
         {{2, {on(2, "Loader"), timescale(2, 1)}}}},
        // Quality changes at once, paused or not.
        {"PauseS quality buttons while paused", "PauseS",
         "@1 call ctl PauseS PauseGame\n@2 call ctl PauseS Low\n@3 call ctl PauseS Medium\n@4 call ctl PauseS High\n",
         {{2, {quality(2, 0)}}, {3, {quality(3, 1)}}, {4, {quality(4, 2)}}}},

        // PauseScript: time stops last on the way in and on the way out.
        {"PauseScript.PauseMenu then ResumeGame", "PauseScript",
         "@1 call ctl PauseScript PauseMenu\n@2 call ctl PauseScript ResumeGame\n",
         {{1, {on(1, "PausePanel"), off(1, "Joystick"), off(1, "LookAround"), off(1, "Jump"), off(1, "Interact"),
               off(1, "Run"), off(1, "Aim"), off(1, "PauseButton"), timescale(1, 0)}},
          {2, {off(2, "PausePanel"), on(2, "Joystick"), on(2, "LookAround"), on(2, "Jump"), on(2, "Interact"),
               on(2, "Run"), on(2, "Aim"), on(2, "PauseButton"), timescale(2, 1)}}}},
        {"PauseScript.Options then OptionsBack", "PauseScript",
         "@1 call ctl PauseScript PauseMenu\n@2 call ctl PauseScript Options\n@3 call ctl PauseScript OptionsBack\n",
         {{2, {off(2, "PausePanel"), on(2, "OptionsPanel")}}, {3, {on(3, "PausePanel"), off(3, "OptionsPanel")}}}},
        // The enemy goes at once, in the action that shows the loading panel.
        {"PauseScript.MainMenu while paused", "PauseScript",
         "@1 call ctl PauseScript PauseMenu\n@2 call ctl PauseScript MainMenu\n",
         {{2, {on(2, "LoadingPanel"), timescale(2, 1), off(2, "Winston")}}}},
        {"PauseScript quality buttons while paused", "PauseScript",
         "@1 call ctl PauseScript PauseMenu\n@2 call ctl PauseScript Ultra\n@3 call ctl PauseScript High\n"
         "@4 call ctl PauseScript Medium\n@5 call ctl PauseScript Low\n",
         {{2, {quality(2, 3)}}, {3, {quality(3, 2)}}, {4, {quality(4, 1)}}, {5, {quality(5, 0)}}}},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        RunResult r = fx_->run(c.scene, c.input, {"--frames", "7"});
        ASSERT_EQ(r.status, 0) << r.err;
        for (const auto& [frame, lines] : c.expected) EXPECT_EQ(effectsAt(r, frame), lines) << r.dump();
        EXPECT_TRUE(r.grep("\"ev\":\"error\"").empty()) << r.dump();
    }
}

TEST_F(PauseMenus, PausingTwiceRepeatsAndResumingUnpausedShowsWhatIsShown) {
    // No state of their own: the second pause changes nothing that shows in
    // the trace, and a resume without a pause has nothing to show.
    for (const PauseClass& c : kClasses) {
        SCOPED_TRACE(c.script);
        const std::string s = c.script;
        const std::string pauseAction = s == "Pause" || s == "PauseS" ? "PauseGame" : s == "pause" ? "Pause" : "PauseMenu";
        const std::string resumeAction = s == "PauseScript" ? "ResumeGame" : "Resume";
        RunResult r = fx_->run(c.script, "@1 call ctl " + s + " " + resumeAction + "\n@2 call ctl " + s + " " +
                                             pauseAction + "\n@3 call ctl " + s + " " + pauseAction +
                                             "\n@4 snapshot\n",
                               {"--frames", "5"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(effectsAt(r, 1).empty()) << r.dump();
        EXPECT_FALSE(effectsAt(r, 2).empty()) << r.dump();
        EXPECT_TRUE(effectsAt(r, 3).empty()) << r.dump();
        ASSERT_FALSE(r.grep("\"ev\":\"snapshot\"").empty());
        EXPECT_NE(r.grep("\"ev\":\"snapshot\"").back().find("\"timescale\":0"), std::string::npos);
    }
}

TEST_F(PauseMenus, EscapeStopsTimeAndShowsOnlyThePausePanel) {
    // Read every frame, paused or not. The HUD stays; a later Resume finds
    // it shown already and the backdrop never shown.
    RunResult r = fx_->run("Pause", "@2 key Escape\n@4 call ctl Pause Resume\n", {"--frames", "6"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(effectsAt(r, 2), (std::vector<std::string>{on(2, "PausePanel"), timescale(2, 0)})) << r.dump();
    EXPECT_EQ(effectsAt(r, 4), (std::vector<std::string>{off(4, "PausePanel"), timescale(4, 1)})) << r.dump();

    // With the options panel open (paused already), Escape shows the pause
    // panel as well and leaves the options panel where it is.
    RunResult o = fx_->run("Pause", "@1 call ctl Pause PauseGame\n@2 call ctl Pause Options\n@3 key Escape\n",
                           {"--frames", "5"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(effectsAt(o, 3), (std::vector<std::string>{on(3, "PausePanel")})) << o.dump();

    // The other three menus do not listen to Escape.
    for (const char* s : {"pause", "PauseS", "PauseScript"}) {
        SCOPED_TRACE(s);
        RunResult n = fx_->run(s, "@2 key Escape\n", {"--frames", "4"});
        ASSERT_EQ(n.status, 0) << n.err;
        EXPECT_TRUE(effectsAt(n, 2).empty()) << n.dump();
    }
}

// ---- What a stopped clock holds back ------------------------------------------

/// The frame of the first line containing `fragment`, or -1.
int frameOf(const RunResult& r, const std::string& fragment) {
    for (const std::string& l : r.trace)
        if (l.find(fragment) != std::string::npos) return std::stoi(l.substr(5));
    return -1;
}

// A level clock of 1 s (shown to start it), a grave whose use schedules a delayed call 5 s later (it destroys the use
// volume), a loading panel with a 0.5 s delay, and the house pause menu.
constexpr const char* kTimedScene = R"({ "format": 1, "name": "Timed",
  "animations": { "still": { "length": 1, "loop": true },
    "intro": { "parameters": {}, "start": "still", "states": { "still": "still" }, "transitions": [] } },
  "objects": [
    { "id": "graveVolume" }, { "id": "useBtn" }, { "id": "grave" }, { "id": "key", "active": false },
    { "id": "dig", "components": [ { "script": "UseShovel", "fields": { "pickUp": null,
      "GraveTrigger": "graveVolume", "button": "useBtn", "GraveObject": "grave", "Key_2": "key" } } ] },
    { "id": "loadMenu", "active": false, "components": [
      { "script": "SceneLoader", "fields": { "delayLoading": 0.5, "sceneToLoad": "Menu", "_anim": "loadMenu" } },
      { "type": "Animator", "controller": "intro" } ] },
    { "id": "clockText", "components": [ { "type": "Text" } ] },
    { "id": "clock", "active": false, "components": [ { "script": "Timer", "fields": { "totalTime": 1, "timerText": "clockText" } } ] },
    { "id": "clockSwitch", "components": [ { "script": "Night", "fields": { "LoadingUI": "clock", "MenuUI": "hud" } } ] },
    { "id": "pausePanel", "active": false }, { "id": "hud" },
    { "id": "ctl", "components": [ { "script": "PauseScript", "fields": { "PausePanel": "pausePanel",
      "OptionsPanel": null, "Joystick": "hud", "LookAround": "hud", "Jump": "hud", "Interact": "hud", "Run": "hud",
      "Aim": "hud", "LoadingPanel": null, "PauseButton": "hud", "Winston": null } },
      { "script": "Night", "fields": { "LoadingUI": "loadMenu", "MenuUI": null } } ] } ] })";

TEST_F(PauseMenus, PausedFramesHoldBackCountdownsDelayedCallsAndTheLoadersDelay) {
    fx_->addScene("Timed", kTimedScene);
    // A pause asked in frame 10 stops frame 11 on; the resume in frame 40 lets
    // frame 41 run again: 30 frames held back. The loader's load replaces the
    // scene, so each timed thing is measured in runs of its own.
    const std::string paused = "@10 call ctl PauseScript PauseMenu\n@40 call ctl PauseScript ResumeGame\n";
    struct Timed {
        const char* name;
        std::string start;
        std::string fragment;
        int plainFrame;  // 0.5 s at 1/60 s is due 30 frames after the request; 5 s, 300
    };
    // The clock starts in the frame it is shown and its 60th delta, summed in
    // 32 bits, takes it to zero or just below.
    const std::vector<Timed> cases = {
        {"the loader's delay", "@1 call ctl Night BetaTest\n", R"("ev":"scene","op":"load","name":"Menu")", 31},
        {"a delayed call", "@1 call dig UseShovel UsedShovel\n", R"("ev":"destroy","obj":"graveVolume")", 301},
        {"a countdown", "@1 call clockSwitch Night BetaTest\n", R"("ev":"log","msg":"Time is up!")", 61},
    };
    for (const Timed& c : cases) {
        SCOPED_TRACE(c.name);
        RunResult plain = fx_->run("Timed", c.start, {"--frames", "340"});
        RunResult held = fx_->run("Timed", c.start + paused, {"--frames", "340"});
        ASSERT_EQ(plain.status, 0) << plain.err;
        ASSERT_EQ(held.status, 0) << held.err;
        EXPECT_EQ(frameOf(plain, c.fragment), c.plainFrame) << plain.dump();
        EXPECT_EQ(frameOf(held, c.fragment), c.plainFrame + 30) << held.dump();
    }
}

}  // namespace
}  // namespace dusk::test
