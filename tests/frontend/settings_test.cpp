// The settings scripts. Every cycle is pressed through its buttons as a
// player would: a click on a hidden button runs nothing, so a cycle that
// showed the wrong button would stall and fail the next step.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/harness.h"

namespace dusk::test {
namespace {

// The comma after the number closes it: f(1) gives {"f":1, and so does not match a line of frame
// 10 or 12.
std::string f(int frame) { return "{\"f\":" + std::to_string(frame) + ","; }
// Builds the whole trace line, closing brace included. The tests compare lines as plain text, so
// key order and spacing here must match what the trace writes.
std::string on(int frame, const std::string& obj) {
    return f(frame) + R"("ev":"active","obj":")" + obj + R"(","value":true})";
}
std::string off(int frame, const std::string& obj) {
    return f(frame) + R"("ev":"active","obj":")" + obj + R"(","value":false})";
}

/// Every line of one frame but snapshots, in trace order.
std::vector<std::string> at(const RunResult& r, int frame) {
    std::vector<std::string> out;
    // The frame prefix picks the lines and snapshots are dropped, because the tests ask for those
    // themselves. Everything else stays in, so one unexpected extra line in a frame fails the
    // comparison, and an empty result means the frame wrote nothing else.
    for (const std::string& l : r.grep(f(frame)))
        if (l.find("\"ev\":\"snapshot\"") == std::string::npos) out.push_back(l);
    return out;
}

// Makes one scene object whose click calls `action` of `script` on `ctl`, so a script driven this
// way has to sit on that object. `shown` decides whether the button can be clicked at the start.
std::string button(const std::string& id, bool shown, const std::string& script, const std::string& action) {
    // The text ends in a comma, so another object has to follow it in the list or the JSON is
    // malformed.
    return R"({ "id": ")" + id + R"(", "active": )" + (shown ? "true" : "false") +
           R"(, "components": [ { "type": "Button", "onClick": [ { "target": "ctl", "script": ")" + script +
           R"(", "action": ")" + action + R"(" } ] } ] },)";
}

// Which button of each cycle shows at the start is the scene's choice: here
// TWO, Off_BTN, High and ON_BTN (post-processing off).
std::string settingsScene() {
    std::string objects;
    objects += button("TWO", true, "AntiAliasing", "TWOX") + button("FOUR", false, "AntiAliasing", "FOURX") +
               button("EIGHT", false, "AntiAliasing", "EIGHTX");
    objects += button("Off_BTN", true, "Shadows", "Off") + button("Hard_BTN", false, "Shadows", "Hard") +
               button("Soft_BTN", false, "Shadows", "Soft");
    objects += button("High", true, "GraphicSelect", "HighSelect") +
               button("Medium", false, "GraphicSelect", "MediumSelect") +
               button("Low", false, "GraphicSelect", "LowSelect");
    // The q prefix keeps these ids apart from the High, Medium and Low buttons of the
    // GraphicSelect cycle just above; qHigh calls High on graphic, while High calls HighSelect on
    // GraphicSelect.
    for (const char* a : {"Ultra", "High", "Medium", "Low"})
        objects += button(std::string("q") + a, true, "graphic", a);
    objects += button("ON_BTN", true, "PostOnOff", "On") + button("OFF_BTN", false, "PostOnOff", "Off");
    // Both answers start shown and are not children of `warning`, so they can be clicked whether
    // or not the panel is up. That the question comes first is up to a test's input.
    objects += button("yes", true, "PostProcess", "YES") + button("no", true, "PostProcess", "NO");
    objects += button("adv", true, "Advanced", "ADV") + button("advBack", true, "BackADV", "Back");
    // The fixed objects follow the generated buttons and take up their last comma. ON_BTN and
    // OFF_BTN are given to both PostProcess and PostOnOff, since YES swaps them one way and Off
    // swaps them back. `sesler` names steps before music, the reverse of their order in the scene,
    // so the trace shows which order is followed. `wind` is in no list, so a volume line for it
    // would fail the test. `volume2` drives a second SoundSlider whose list is empty.
    return R"({ "format": 1, "name": "Settings",
      "clips": { "hum": "hum.wav" },
      "objects": [ )" + objects + R"(
        { "id": "warning", "active": false }, { "id": "optionsPanel" }, { "id": "advPanel", "active": false },
        { "id": "normalCam", "components": [ { "type": "Camera" } ] },
        { "id": "postCam", "active": false, "components": [ { "type": "Camera", "post": { "vignette": 0.5 } } ] },
        { "id": "music", "components": [ { "type": "AudioSource", "clip": "hum", "volume": 0.8 } ] },
        { "id": "steps", "components": [ { "type": "AudioSource", "volume": 0.6 } ] },
        { "id": "wind", "components": [ { "type": "AudioSource", "volume": 0.7 } ] },
        { "id": "volume", "components": [ { "type": "Slider", "value": 1, "onValueChanged": [
          { "target": "ctl", "script": "SoundSlider", "action": "SesSeviyesiniGuncelle" } ] } ] },
        { "id": "volume2", "components": [ { "type": "Slider", "value": 1, "onValueChanged": [
          { "target": "ctl2", "script": "SoundSlider", "action": "SesSeviyesiniGuncelle" } ] } ] },
        { "id": "ctl", "components": [
          { "script": "graphic" },
          { "script": "GraphicSelect", "fields": { "Low": "Low", "Medium": "Medium", "High": "High" } },
          { "script": "AntiAliasing", "fields": { "TWO": "TWO", "FOUR": "FOUR", "EIGHT": "EIGHT" } },
          { "script": "Shadows", "fields": { "Off_BTN": "Off_BTN", "Hard_BTN": "Hard_BTN", "Soft_BTN": "Soft_BTN" } },
          { "script": "PostProcess", "fields": { "Panel": "warning", "OFF_BTN": "OFF_BTN", "ON_BTN": "ON_BTN",
            "NormalCamera": "normalCam", "PostCamera": "postCam" } },
          { "script": "PostOnOff", "fields": { "WarningPanel": "warning", "NormalCamera": "normalCam",
            "PostCamera": "postCam", "ON_BTN": "ON_BTN", "OFF_BTN": "OFF_BTN" } },
          { "script": "Advanced", "fields": { "ADV_Panel": "advPanel", "OptionsPanel": "optionsPanel" } },
          { "script": "BackADV", "fields": { "Options": "optionsPanel", "Advanced": "advPanel" } },
          { "script": "SoundSlider", "fields": { "sesSlider": "volume", "sesler": ["steps", "music"] } } ] },
        { "id": "ctl2", "components": [ { "script": "SoundSlider", "fields": { "sesSlider": "volume2", "sesler": [] } } ] }
      ] })";
}

// The tests of this suite share one fixture holding one scene. They rely on a run starting from
// the scene as written: several cases begin by clicking ON_BTN or TWO, which an earlier case has
// hidden by its end.
class Settings : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so the scene text is built a single time.
    static void SetUpTestSuite() {
        fx_ = new SceneFixture;
        fx_->addScene("Settings", settingsScene());
    }
    // The suite owns the fixture through a raw pointer; clearing it after the delete leaves
    // nothing dangling.
    static void TearDownTestSuite() { delete fx_; fx_ = nullptr; }
    static SceneFixture* fx_;
};
SceneFixture* Settings::fx_ = nullptr;

struct Case {
    const char* name;
    std::string input;
    // A frame missing from this list is not compared, whereas a frame listed with no lines must
    // have written nothing.
    std::vector<std::pair<int, std::vector<std::string>>> expected;  // frame -> everything it wrote
};

TEST_F(Settings, EachCycleAndSwitchTakesItsStepsInOrder) {
    // The order inside a frame is part of what is checked, and it differs between scripts.
    // Clicking TWO sets 8 samples, shows EIGHT, then hides TWO; clicking High hides it first,
    // shows Medium and sets level 1 last. The shadow cycle even changes order between its steps:
    // the second hides Soft_BTN before showing Hard_BTN. In the post-processing case the normal
    // camera is disabled as a component, hence a camera line, while the other camera's object is
    // switched, hence an active line.
    const std::vector<Case> cases = {
        {"anti-aliasing 8, 4, 2 from TWO", "@1 click TWO\n@2 click EIGHT\n@3 click FOUR\n",
         {{1, {f(1) + R"("ev":"aa","samples":8})", on(1, "EIGHT"), off(1, "TWO")}},
          {2, {f(2) + R"("ev":"aa","samples":4})", on(2, "FOUR"), off(2, "EIGHT")}},
          {3, {f(3) + R"("ev":"aa","samples":2})", on(3, "TWO"), off(3, "FOUR")}}}},
        {"shadows soft, hard, none from Off_BTN", "@1 click Off_BTN\n@2 click Soft_BTN\n@3 click Hard_BTN\n",
         {{1, {f(1) + R"("ev":"shadows","value":"soft"})", on(1, "Soft_BTN"), off(1, "Off_BTN")}},
          {2, {f(2) + R"("ev":"shadows","value":"hard"})", off(2, "Soft_BTN"), on(2, "Hard_BTN")}},
          {3, {f(3) + R"("ev":"shadows","value":"none"})", on(3, "Off_BTN"), off(3, "Hard_BTN")}}}},
        {"quality cycle 1, 0, 2 from High", "@1 click High\n@2 click Medium\n@3 click Low\n",
         {{1, {off(1, "High"), on(1, "Medium"), f(1) + R"("ev":"quality","level":1})"}},
          {2, {off(2, "Medium"), on(2, "Low"), f(2) + R"("ev":"quality","level":0})"}},
          {3, {off(3, "Low"), on(3, "High"), f(3) + R"("ev":"quality","level":2})"}}}},
        {"quality buttons", "@1 click qUltra\n@2 click qHigh\n@3 click qMedium\n@4 click qLow\n",
         {{1, {f(1) + R"("ev":"quality","level":3})"}}, {2, {f(2) + R"("ev":"quality","level":2})"}},
          {3, {f(3) + R"("ev":"quality","level":1})"}}, {4, {f(4) + R"("ev":"quality","level":0})"}}}},
        // Asking, then saying no, leaves cameras and buttons as they were.
        {"post-processing asked and refused", "@1 click ON_BTN\n@2 click no\n",
         {{1, {on(1, "warning")}}, {2, {off(2, "warning")}}}},
        {"post-processing on, then off", "@1 click ON_BTN\n@2 click yes\n@3 click OFF_BTN\n",
         {{1, {on(1, "warning")}},
          {2, {off(2, "warning"), on(2, "OFF_BTN"), off(2, "ON_BTN"),
               f(2) + R"("ev":"camera","obj":"normalCam","enabled":false})", on(2, "postCam")}},
          {3, {f(3) + R"("ev":"camera","obj":"normalCam","enabled":true})", off(3, "postCam"), on(3, "ON_BTN"),
               off(3, "OFF_BTN")}}}},
        {"advanced and back", "@1 click adv\n@2 click advBack\n",
         {{1, {on(1, "advPanel"), off(1, "optionsPanel")}}, {2, {on(2, "optionsPanel"), off(2, "advPanel")}}}},
        // Listed sources only, in list order; the value goes through as it is.
        {"volume to 0", "@1 slide volume 0\n@2 slide volume 0.25\n",
         {{1, {f(1) + R"("ev":"audio","op":"volume","obj":"steps","clip":null,"volume":0})",
               f(1) + R"("ev":"audio","op":"volume","obj":"music","clip":"hum","volume":0})"}},
          {2, {f(2) + R"("ev":"audio","op":"volume","obj":"steps","clip":null,"volume":0.25})",
               f(2) + R"("ev":"audio","op":"volume","obj":"music","clip":"hum","volume":0.25})"}}}},
        {"an empty list changes nothing", "@1 slide volume2 0\n", {{1, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The latest input is in frame 4, so six frames, 0 to 5, cover every case.
        RunResult r = fx_->run("Settings", c.input, {"--frames", "6"});
        // A failed ASSERT leaves the whole test function, so the remaining cases do not run; the
        // EXPECT checks below let the loop go on.
        ASSERT_EQ(r.status, 0) << r.err;
        for (const auto& [frame, lines] : c.expected) EXPECT_EQ(at(r, frame), lines) << r.dump();
        // Searches the whole run, so an error in a frame the table does not list is caught too.
        EXPECT_TRUE(r.grep("\"ev\":\"error\"").empty()) << r.dump();
    }
}

TEST_F(Settings, AQualityLevelReplacesAntiAliasingAndShadowsButNoButton) {
    // The cycle buttons are the only record of a choice: after Low the
    // anti-aliasing button still says TWO although the level set none.
    RunResult r = fx_->run("Settings", "@1 click TWO\n@2 click qLow\n@3 snapshot\n", {"--frames", "4"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The level change is the frame's one line: no separate anti-aliasing or shadow line, and no
    // button switched.
    EXPECT_EQ(at(r, 2), (std::vector<std::string>{f(2) + R"("ev":"quality","level":0})"})) << r.dump();
    // at(0) throws if no snapshot was written, which fails the test instead of reading past an
    // empty list.
    const std::string snap = r.grep("\"ev\":\"snapshot\"").at(0);
    // The click in frame 1 swapped TWO for EIGHT, and the level set in frame 2 leaves EIGHT
    // showing in frame 3.
    EXPECT_NE(snap.find(R"({"id":"EIGHT","active":true)"), std::string::npos) << snap;
}

TEST(SettingsAtStart, AutomaticGraphicThenDenemegrafik) {
    // In scene order: the chosen level, then 60 frames a second and High
    // over it, whatever came before.
    struct StartCase {
        const char* name;
        // Pasted between the brackets of the object list, so several objects need commas between
        // them and none after the last.
        std::string objects;
        std::vector<std::string> want;
    };
    // In the second case both scripts act in frame 0, level 0 first and level 2 last, so the later
    // object's choice is the one that stands.
    const std::vector<StartCase> cases = {
        {"AutomaticGraphic 3", R"({ "id": "a", "components": [ { "script": "AutomaticGraphic", "fields": { "selected": 3 } } ] })",
         {R"({"f":0,"ev":"quality","level":3})"}},
        {"AutomaticGraphic 0 then denemegrafik",
         R"({ "id": "a", "components": [ { "script": "AutomaticGraphic", "fields": { "selected": 0 } } ] },
            { "id": "d", "components": [ { "script": "denemegrafik" } ] })",
         {R"({"f":0,"ev":"quality","level":0})", R"({"f":0,"ev":"framerate","value":60})",
          R"({"f":0,"ev":"quality","level":2})"}},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case defines its own scene under the same name S, so it gets a fixture of its own.
        SceneFixture fx;
        fx.addScene("S", R"({ "format": 1, "name": "S", "objects": [ )" + c.objects + " ] }");
        // No input is needed, as the scripts act on their own at the start. The two frames after
        // frame 0 would reveal a script that set its value again.
        RunResult r = fx.run("S", "", {"--frames", "3"});
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<std::string> got;
        // Filters by event rather than by frame: the scene's own lines drop out, while a late
        // quality or framerate line would still be collected and break the match.
        for (const std::string& l : r.trace)
            if (l.find("\"ev\":\"quality\"") != std::string::npos || l.find("\"ev\":\"framerate\"") != std::string::npos)
                got.push_back(l);
        EXPECT_EQ(got, c.want) << r.dump();
    }
}

}  // namespace
}  // namespace dusk::test
