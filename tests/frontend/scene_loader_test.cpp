// The loader on a loading panel: dressed when first shown, waits its delay in
// game time, counts the background load up, keeps its object across the
// switch and removes it afterwards only once its intro has ended.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace dusk::test {
namespace {

struct LoaderSetup {
    std::string sceneToLoad = "Next";
    std::string delay = "0.5";
    std::string animId = "\"Anim2\"";
    std::optional<double> introEnd = 0.1;  // when the intro calls DoneAnim; none: never
};

// `ctl` shows the panel through Night.BetaTest, as a play button would. The
// progress clip moves `bar` 100 units along x over its length, so snapshots
// show where the loader put it.
std::string startScene(const LoaderSetup& s) {
    const std::string events =
        s.introEnd ? R"(, "events": [ { "time": )" + std::to_string(*s.introEnd) +
                         R"(, "script": "SceneLoader", "action": "DoneAnim" } ])"
                   : std::string();
    // The clip lasts at least until its event.
    const std::string length = std::to_string(s.introEnd ? std::max(0.2, *s.introEnd) : 0.2);
    std::string intro;
    for (const char* n : {"1", "2", "3"})
        intro += std::string(R"("intro)") + n + R"(": { "length": )" + length + R"(, "tracks": [ { "property": "scale",
            "keys": [[0, 0.5, 0.5, 1], [0.2, 1, 1, 1]] } ])" + events + " },";
    return R"({ "format": 1, "name": "Start",
      "animations": { )" + intro + R"(
        "idle": { "length": 1, "loop": true },
        "panelIntro": { "parameters": {}, "start": "idle",
          "states": { "idle": "idle", "anim1": "intro1", "anim2": "intro2", "anim3": "intro3" }, "transitions": [] },
        "fill": { "length": 1, "tracks": [ { "property": "position", "keys": [[0, 0, 0, 0], [1, 100, 0, 0]] } ] } },
      "objects": [
        { "id": "ctl", "components": [ { "script": "Night", "fields": { "LoadingUI": "panel", "MenuUI": "menuPanel" } } ] },
        { "id": "menuPanel" },
        { "id": "panel", "active": false, "components": [
          { "type": "Image", "color": [0, 0, 0, 1] },
          { "script": "SceneLoader", "fields": { "delayLoading": )" + s.delay + R"(, "sceneToLoad": ")" +
           s.sceneToLoad + R"(", "bgColor": [0.1, 0.2, 0.3, 1], "titlestring": "Cellar", "animID": )" + s.animId + R"(,
            "_anim": "panel", "loader": "bar", "percText": "pct", "titleText": "title", "bgImg": "panel" } },
          { "type": "Animator", "controller": "panelIntro" } ],
          "children": [
            { "id": "bar", "components": [ { "type": "ClipAnimation", "clips": ["fill"], "default": "fill" } ] },
            { "id": "pct", "components": [ { "type": "Text", "text": "init" } ] },
            { "id": "title", "components": [ { "type": "Text" } ] } ] } ] })";
}

constexpr const char* kNextScene = R"({ "format": 1, "name": "Next", "objects": [ { "id": "nextThing" } ] })";

RunResult runLoader(const LoaderSetup& s, const std::string& input, std::vector<std::string> extra = {}) {
    SceneFixture fx;
    fx.addScene("Start", startScene(s));
    fx.addScene("Next", kNextScene);
    if (extra.empty() || std::find(extra.begin(), extra.end(), "--frames") == extra.end())
        extra.insert(extra.end(), {"--frames", "45"});
    return fx.run("Start", input, extra);
}

std::string f(int frame) { return "{\"f\":" + std::to_string(frame) + ","; }

std::string pct(int frame, const char* value) {
    return f(frame) + R"("ev":"text","obj":"pct","value":")" + value + "\"}";
}

/// The loader's own story: percentages, scene lines and removals, in order.
std::vector<std::string> loaderLines(const RunResult& r) {
    std::vector<std::string> out;
    for (const std::string& l : r.trace)
        if (l.find("\"obj\":\"pct\"") != std::string::npos || l.find("\"ev\":\"scene\"") != std::string::npos ||
            l.find("\"ev\":\"destroy\"") != std::string::npos)
            out.push_back(l);
    return out;
}

std::string snapshotAt(const RunResult& r, int frame) {
    for (const std::string& l : r.trace)
        if (l.rfind(f(frame) + "\"ev\":\"snapshot\"", 0) == 0) return l;
    return {};
}

TEST(FrontendSceneLoader, FollowsTheBackgroundLoadFrameByFrame) {
    // Shown in frame 1, the 0.5 s delay ends in frame 31 (R): 33.3% in R,
    // 66.7% in R+1, 100.0% in R+2 with the switch at its end, the done poll
    // in R+3 and the removal at the end of R+4.
    RunResult r = runLoader({}, "@1 call ctl Night BetaTest\n@30 snapshot\n@31 snapshot\n@34 snapshot\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(loaderLines(r),
              (std::vector<std::string>{
                  R"({"f":0,"ev":"scene","op":"loaded","name":"Start","async":false})",
                  R"({"f":31,"ev":"scene","op":"load","name":"Next","async":true})",
                  pct(31, "33.3%"), pct(32, "66.7%"), pct(33, "100.0%"),
                  R"({"f":33,"ev":"scene","op":"loaded","name":"Next","async":true})",
                  R"({"f":35,"ev":"destroy","obj":"panel"})"}))
        << r.dump();

    // Dressed inside the call that shows it: title, then the intro state.
    EXPECT_TRUE(r.inOrder({R"({"f":1,"ev":"active","obj":"panel","value":true})",
                           R"({"f":1,"ev":"text","obj":"title","value":"Cellar"})",
                           R"({"f":1,"ev":"anim","obj":"panel","play":"anim2"})"}))
        << r.dump();
    // The progress clip is started once, at the end of the delay, and then
    // only placed by the progress: it stands where the load is.
    EXPECT_EQ(r.grep(R"("ev":"anim","obj":"bar")"),
              (std::vector<std::string>{f(31) + R"("ev":"anim","obj":"bar","play":"fill"})"}))
        << r.dump();
    EXPECT_NE(snapshotAt(r, 30).find(R"({"id":"bar","active":true,"layer":0,"parent":"panel","pos":[0,0,0])"),
              std::string::npos)
        << snapshotAt(r, 30);
    EXPECT_NE(snapshotAt(r, 31).find(R"({"id":"bar","active":true,"layer":0,"parent":"panel","pos":[33.3333,0,0])"),
              std::string::npos)
        << snapshotAt(r, 31);

    // Between the switch and the removal the panel is in the new scene, ahead
    // of its objects; the old scene is gone.
    const std::string after = snapshotAt(r, 34);
    ASSERT_FALSE(after.empty()) << r.dump();
    EXPECT_EQ(after.find(R"("id":"ctl")"), std::string::npos) << after;
    EXPECT_LT(after.find(R"("id":"panel")"), after.find(R"("id":"nextThing")")) << after;
    EXPECT_NE(after.find(R"("id":"pct")"), std::string::npos) << after;
    EXPECT_NE(after.find(R"("animDone":true)"), std::string::npos) << after;
    EXPECT_TRUE(r.grep("\"ev\":\"error\"").empty()) << r.dump();
}

TEST(FrontendSceneLoader, DelayIsCountedInGameTime) {
    struct Case {
        const char* delay;
        const char* dt;  // null: the default 1/60 s
        int loadFrame;   // shown in frame 1
    };
    const std::vector<Case> cases = {{"0.5", nullptr, 31}, {"0.25", nullptr, 16}, {"0.5", "0.1", 6},
                                     {"0", nullptr, 2},    {"-1", nullptr, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("delay ") + c.delay + " dt " + (c.dt ? c.dt : "1/60"));
        LoaderSetup s;
        s.delay = c.delay;
        std::vector<std::string> extra;
        if (c.dt) extra = {"--dt", c.dt};
        RunResult r = runLoader(s, "@1 call ctl Night BetaTest\n", extra);
        ASSERT_EQ(r.status, 0) << r.err;
        const auto loads = r.grep(R"("op":"load")");
        ASSERT_EQ(loads.size(), 1u) << r.dump();
        EXPECT_EQ(loads[0], f(c.loadFrame) + R"("ev":"scene","op":"load","name":"Next","async":true})") << r.dump();
        EXPECT_TRUE(r.has(pct(c.loadFrame, "33.3%"))) << r.dump();
    }
}

TEST(FrontendSceneLoader, LoadDoneBeforeTheFirstPollWritesNoPercentage) {
    RunResult r = runLoader({}, "@1 call ctl Night BetaTest\n@32 snapshot\n", {"--load-frames", "0"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.grep(R"("obj":"pct")").empty()) << r.dump();
    EXPECT_TRUE(r.has(R"({"f":31,"ev":"scene","op":"load","name":"Next","async":true})")) << r.dump();
    EXPECT_TRUE(r.has(R"({"f":31,"ev":"scene","op":"loaded","name":"Next","async":true})")) << r.dump();
    // Its end-of-frame wait resumes in the same frame, before the switch.
    EXPECT_TRUE(r.inOrder({R"({"f":31,"ev":"destroy","obj":"panel"})",
                           R"({"f":31,"ev":"scene","op":"loaded","name":"Next","async":true})"}))
        << r.dump();
    EXPECT_EQ(snapshotAt(r, 32).find(R"("id":"panel")"), std::string::npos) << snapshotAt(r, 32);
}

TEST(FrontendSceneLoader, RemovesItselfOnlyIfTheIntroEndedByTheFrameAfterTheSwitch) {
    // The switch is at the end of frame 33; the loader looks at its flag at
    // the end of frame 35.
    struct Case {
        const char* name;
        std::optional<double> introEnd;
        std::string input;
        bool removed;
        const char* animDone;  // in the snapshot of frame 40 when it stays
    };
    const std::vector<Case> cases = {
        {"intro ends during the delay", 0.1, "", true, nullptr},
        {"DoneAnim called in the deciding frame", std::nullopt, "@35 call panel SceneLoader DoneAnim\n", true,
         nullptr},
        {"DoneAnim called one frame late", std::nullopt, "@36 call panel SceneLoader DoneAnim\n", false,
         "\"animDone\":true"},
        {"intro ends after the switch", 0.6, "", false, "\"animDone\":true"},
        {"intro never ends", std::nullopt, "", false, "\"animDone\":false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoaderSetup s;
        s.introEnd = c.introEnd;
        RunResult r = runLoader(s, "@1 call ctl Night BetaTest\n" + c.input + "@40 snapshot\n");
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_TRUE(r.has(R"({"f":33,"ev":"scene","op":"loaded","name":"Next","async":true})")) << r.dump();
        const std::string snap = snapshotAt(r, 40);
        if (c.removed) {
            EXPECT_EQ(r.grep("\"ev\":\"destroy\""), (std::vector<std::string>{R"({"f":35,"ev":"destroy","obj":"panel"})"}))
                << r.dump();
            EXPECT_EQ(snap.find(R"("id":"panel")"), std::string::npos) << snap;
        } else {
            EXPECT_TRUE(r.grep("\"ev\":\"destroy\"").empty()) << r.dump();
            // It stays over the new scene, the progress clip at its end.
            EXPECT_NE(snap.find(R"({"id":"bar","active":true,"layer":0,"parent":"panel","pos":[100,0,0])"),
                      std::string::npos)
                << snap;
            EXPECT_NE(snap.find(c.animDone), std::string::npos) << snap;
            EXPECT_NE(snap.find(R"("id":"nextThing")"), std::string::npos) << snap;
        }
    }
}

TEST(FrontendSceneLoader, IntroStateIsNamedAfterAnimId) {
    struct Case {
        const char* animId;
        const char* state;
    };
    for (const Case& c : {Case{"\"Anim1\"", "anim1"}, Case{"\"Anim3\"", "anim3"}, Case{"2", "anim2"}}) {
        SCOPED_TRACE(c.animId);
        LoaderSetup s;
        s.animId = c.animId;
        RunResult r = runLoader(s, "@2 call ctl Night BetaTest\n", {"--frames", "4"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.grep(R"("ev":"anim","obj":"panel")"),
                  (std::vector<std::string>{f(2) + R"("ev":"anim","obj":"panel","play":")" + c.state + "\"}"}))
            << r.dump();
    }
}

TEST(FrontendSceneLoader, HiddenPanelNeverLoads) {
    RunResult r = runLoader({}, "@60 snapshot\n", {"--frames", "61"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(loaderLines(r),
              (std::vector<std::string>{R"({"f":0,"ev":"scene","op":"loaded","name":"Start","async":false})"}))
        << r.dump();
    EXPECT_TRUE(r.grep(R"("obj":"title")").empty()) << r.dump();
}

TEST(FrontendSceneLoader, UnknownSceneNameWritesAnErrorAndNeverCompletes) {
    LoaderSetup s;
    s.sceneToLoad = "Nowhere";
    RunResult r = runLoader(s, "@1 call ctl Night BetaTest\n@119 snapshot\n", {"--frames", "120"});
    ASSERT_EQ(r.status, 0) << r.err;
    const int load = r.indexOf(R"({"f":31,"ev":"scene","op":"load","name":"Nowhere","async":true})");
    ASSERT_GE(load, 0) << r.dump();
    ASSERT_LT(static_cast<size_t>(load + 1), r.trace.size());
    EXPECT_EQ(r.trace[load + 1].rfind(R"({"f":31,"ev":"error",)", 0), 0u) << r.dump();
    // A dropped load reports no progress, for good.
    EXPECT_EQ(r.grep(R"("obj":"pct")"), (std::vector<std::string>{pct(31, "0.0%")})) << r.dump();
    EXPECT_TRUE(r.grep(R"("op":"loaded","name":"Nowhere")").empty()) << r.dump();
    EXPECT_TRUE(r.grep("\"ev\":\"destroy\"").empty()) << r.dump();
    const std::string snap = snapshotAt(r, 119);
    EXPECT_NE(snap.find(R"("id":"ctl")"), std::string::npos) << snap;
    EXPECT_NE(snap.find(R"("id":"panel")"), std::string::npos) << snap;
}

}  // namespace
}  // namespace dusk::test
