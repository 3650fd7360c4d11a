// The engine's global settings and services as the trace shows them: quality,
// cursors, time scale, the store, random numbers and the application-paused
// hook.

#include <gtest/gtest.h>

#include <set>

#include "tests/engine/core/engine_fixture.h"

namespace dusk::test {
namespace {

// Three probes that differ in one thing each: a is enabled and shown, off is a disabled script,
// hidden sits on an inactive object. None sets logUpdate, so the tests can compare the lines of a
// frame as a complete list.
const char* kOne = R"({ "format": 1, "name": "One", "objects": [
  { "id": "a", "components": [ { "script": "Probe", "fields": { "tag": "a" } } ] },
  { "id": "off", "components": [ { "script": "Probe", "enabled": false, "fields": { "tag": "off" } } ] },
  { "id": "hidden", "active": false, "components": [ { "script": "Probe", "fields": { "tag": "hidden" } } ] } ] })";

// Each test gets an engine with frame 0 already run, so the first call of frame() writes lines
// with "f":1 and the second with "f":2.
struct Services : ::testing::Test {
    EngineFixture fx;
    void SetUp() override {
        fx.scenes.add("One", kOne);
        fx.open("One");
        fx.run(1);  // the start hooks, out of the way
    }
    /// Runs one frame with `body` as its input and returns the lines it wrote.
    std::vector<std::string> frame(const std::function<void(engine::Engine&)>& body) {
        // Remembers how long the trace was, so that only the lines written by this one frame are
        // returned.
        size_t before = fx.lines().size();
        fx.run(1, [&](int64_t) { body(*fx.engine); });
        return {fx.lines().begin() + static_cast<long>(before), fx.lines().end()};
    }
};

TEST_F(Services, QualityLevelsReplaceTheirSettingsAndRejectOutOfRange) {
    auto lines = frame([](engine::Engine& e) {
        e.settings().setQuality(1);
        e.settings().setQuality(4);
        e.settings().setAntiAliasing(8);
        e.settings().setShadows(ShadowQuality::None);
        e.settings().setTargetFrameRate(30);
    });
    // Five calls, five lines: the refused level writes an error in place of a quality line.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], R"({"f":1,"ev":"quality","level":1})");
    EXPECT_EQ(lines[1], R"({"f":1,"ev":"error","msg":"quality level 4 is outside 0-3"})");
    EXPECT_EQ(lines[2], R"({"f":1,"ev":"aa","samples":8})");
    EXPECT_EQ(lines[3], R"({"f":1,"ev":"shadows","value":"none"})");
    EXPECT_EQ(lines[4], R"({"f":1,"ev":"framerate","value":30})");
    // The refused level 4 left the level at 1.
    EXPECT_EQ(fx.engine->quality(), 1);
    // Changes the level after antialiasing and shadows were set by hand. Shadows go from None to
    // Soft, which shows that a level brings its own values and keeps no earlier choice.
    frame([](engine::Engine& e) { e.setQuality(3); });
    EXPECT_EQ(fx.engine->antiAliasing(), 8);
    EXPECT_EQ(fx.engine->shadows(), ShadowQuality::Soft);
}

TEST_F(Services, CursorsAreSeparateAndWriteOnlyChanges) {
    auto lines = frame([](engine::Engine& e) {
        e.setCursor(false, CursorLock::None, true);  // the starting state: nothing
        // An empty optional leaves that half of the pair as it was. This call changes the lock
        // alone and its line still says visible; the next changes visibility alone and its line
        // still says locked.
        e.setCursor(false, CursorLock::Locked, std::nullopt);
        e.setCursor(false, std::nullopt, false);
        // The first argument picks the cursor, touch for true and engine for false. The touch pair
        // is still visible here although the engine's was just hidden, so the two share no state.
        e.setCursor(true, CursorLock::Confined, std::nullopt);
        e.setTimeScale(1);  // unchanged: nothing
        e.setTimeScale(0.5f);
    });
    std::vector<std::string> want = {
        R"({"f":1,"ev":"cursor","lock":"locked","visible":true,"by":"engine"})",
        R"({"f":1,"ev":"cursor","lock":"locked","visible":false,"by":"engine"})",
        R"({"f":1,"ev":"cursor","lock":"confined","visible":true,"by":"touch"})",
        R"({"f":1,"ev":"timescale","value":0.5})",
    };
    EXPECT_EQ(lines, want);
    // The OS cursor follows the pair set last, changed or not.
    EXPECT_TRUE(fx.engine->touchCursorSetLast());
    // The engine's pair is locked already, so nothing changes, but the call still makes it the
    // pair set last.
    frame([](engine::Engine& e) { e.setCursor(false, CursorLock::Locked, std::nullopt); });
    EXPECT_FALSE(fx.engine->touchCursorSetLast());
}

TEST_F(Services, StoreWritesAreTracedAndSnapshotted) {
    frame([](engine::Engine& e) {
        e.storeSet("keysAmount", 7);
        e.storeSet("free", 1);
        e.requestSnapshot();
    });
    EXPECT_TRUE(fx.has(R"({"f":1,"ev":"store","key":"keysAmount","value":7})"));
    // The keys do not come in the order of writing: free was set after keysAmount and is listed
    // before it.
    EXPECT_NE(fx.lines().back().find(R"("store":{"free":1,"keysAmount":7},"timescale":1})"), std::string::npos)
        << fx.lines().back();
    EXPECT_EQ(fx.engine->storeGet("keysAmount", 0), 7);
    // A key that was never set gives back the caller's default.
    EXPECT_EQ(fx.engine->storeGet("missing", -3), -3);
}

TEST_F(Services, RandomRangesAreHalfOpenAndFixedBySeed) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = fx.engine->randomRange(3, 8);
        EXPECT_GE(v, 3);
        EXPECT_LT(v, 8);
        seen.insert(v);
    }
    // The range 3 to 8 leaves out its upper end, so the values are 3, 4, 5, 6 and 7. With 2000
    // draws all five should turn up.
    EXPECT_EQ(seen.size(), 5u);
    // An empty or reversed range is no error and gives back its first argument: 4 for (4, 4) and 9
    // for (9, 2).
    EXPECT_EQ(fx.engine->randomRange(4, 4), 4);
    EXPECT_EQ(fx.engine->randomRange(9, 2), 9);
    EXPECT_EQ(fx.engine->randomRange(-5, -4), -5);

    // The same seed gives the same sequence in every run and build: the
    // first values for seed 1 are pinned here.
    auto firstFive = [&](uint64_t seed) {
        EngineFixture f;
        f.scenes.add("One", kOne);
        engine::EngineOptions o;
        o.seed = seed;
        f.open("One", o);
        std::vector<int> v;
        for (int i = 0; i < 5; ++i) v.push_back(f.engine->randomRange(0, 1000));
        return v;
    };
    // These numbers depend on the generator, on how a draw is mapped to the range and on any draw
    // made before the first one here. A change to one of these changes what a given seed plays
    // back.
    EXPECT_EQ(firstFive(1), (std::vector<int>{798, 747, 628, 357, 685}));
    EXPECT_NE(firstFive(1), firstFive(2));
}

TEST_F(Services, AppPauseReachesEnabledShownScriptsOnChangeOnly) {
    auto lines = frame([](engine::Engine& e) {
        e.inputAppPause(false);  // not paused yet: nothing
        e.inputAppPause(true);
        e.inputAppPause(true);
    });
    // Three calls leave one line: the first and third ask for the state already in force, and
    // neither the disabled nor the hidden probe is told.
    EXPECT_EQ(lines, (std::vector<std::string>{R"({"f":1,"ev":"log","msg":"a paused"})"}));
    lines = frame([](engine::Engine& e) { e.inputAppPause(false); });
    EXPECT_EQ(lines, (std::vector<std::string>{R"({"f":2,"ev":"log","msg":"a resumed"})"}));
}

}  // namespace
}  // namespace dusk::test

namespace dusk::test {
namespace {

TEST(Sky, SetOnlyToASkyOfTheSceneAndWrittenOnChange) {
    EngineFixture fx;
    fx.scenes.add("S", R"({ "format": 1, "name": "S", "settings": { "skybox": "day" },
      "materials": { "day": { "kind": "skybox" }, "night": { "kind": "skybox", "top": [0, 0, 0.1, 1] },
                     "wall": { "kind": "surface" } },
      "objects": [ { "id": "a" } ] })");
    fx.open("S");
    // The scene's settings choose the first sky, before any frame has run.
    EXPECT_EQ(fx.engine->skybox(), "day");
    fx.run(1, [&](int64_t) {
        fx.engine->setSkybox("night");
        fx.engine->setSkybox("night");  // unchanged: nothing
        fx.engine->setSkybox("wall");   // not a sky
        fx.engine->setSkybox("nope");
    });
    // The calls end with two refusals, so the last three lines are the change to night and the two
    // errors.
    std::vector<std::string> tail(fx.lines().end() - 3, fx.lines().end());
    EXPECT_EQ(tail[0], R"({"f":0,"ev":"skybox","material":"night"})");
    // "wall" is a material of the scene but of kind surface, and it gets the same error as "nope",
    // which does not exist at all.
    EXPECT_EQ(tail[1], R"({"f":0,"ev":"error","msg":"no sky material \"wall\" in the scene"})");
    EXPECT_EQ(tail[2], R"({"f":0,"ev":"error","msg":"no sky material \"nope\" in the scene"})");
    // A refused name leaves the sky as it was.
    EXPECT_EQ(fx.engine->skybox(), "night");
}

}  // namespace
}  // namespace dusk::test
