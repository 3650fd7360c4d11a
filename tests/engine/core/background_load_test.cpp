// Background loads for real: on a worker thread and in main-thread slices.
// Progress rises, the main thread keeps running frames, and the switch
// happens at a frame boundary.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include <unistd.h>

#include "engine/core/background_load.h"
#include "engine/nav/scene_geometry.h"
#include "tests/engine/core/engine_fixture.h"

namespace dusk::test {
namespace {

namespace fs = std::filesystem;

/// A scene big enough to take several slices to read.
std::string generatedScene(int objects) {
    std::string s = R"({ "format": 1, "name": "Big", "objects": [)";
    for (int i = 0; i < objects; ++i) {
        if (i) s += ',';
        s += R"({ "id": "o)" + std::to_string(i) + R"(", "position": [1, 2, 3], "rotation": [0, 90, 0],
            "components": [ { "type": "BoxCollider", "size": [1, 1, 1] }, { "type": "Light", "intensity": 0.5 } ] })";
    }
    return s + "] }";
}

/// Holds the worker inside the parse until the test lets it go.
class GatedSource final : public engine::SceneSource {
public:
    GatedSource(const MemorySceneSource& inner, std::shared_future<void> gate) : inner_(inner), gate_(gate) {}
    std::shared_ptr<const engine::SceneDesc> load(std::string_view n, std::string& e) const override {
        return inner_.load(n, e);
    }
    std::string locate(std::string_view n) const override { return inner_.locate(n); }
    std::shared_ptr<const engine::SceneDesc> loadText(std::string_view t, const std::string& f,
                                                      std::string& e) const override {
        gate_.wait();
        return inner_.loadText(t, f, e);
    }

private:
    const MemorySceneSource& inner_;
    std::shared_future<void> gate_;
};

struct Frame {
    int64_t frame;
    float progress;
    bool done;
};

struct BackgroundLoad : ::testing::Test {
    EngineFixture fx;
    fs::path dir;
    std::string path;

    void SetUp() override {
        // The file is named as its scene, as every scene file is.
        dir = fs::temp_directory_path() / ("duskhouse-big-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        path = (dir / "Big.json").string();
        std::ofstream(path) << generatedScene(5000);
        ASSERT_GT(fs::file_size(path), 3 * engine::kLoadSliceBytes);
        fx.scenes.add("Start", R"({ "format": 1, "name": "Start", "objects": [ { "id": "menu" } ] })");
        fx.scenes.addFile("Big", path);
    }
    void TearDown() override { fs::remove_all(dir); }

    /// Frames until the load is done (or `limit`), recording what it reports.
    std::vector<Frame> drive(engine::Engine& e, int limit, const std::function<void(int64_t)>& each = {}) {
        std::vector<Frame> seen;
        uint32_t op = 0;
        for (int i = 0; i < limit; ++i) {
            e.beginFrame(1.0 / 60.0);
            if (i == 0) op = e.loadBackground("Big");
            if (each) each(e.frame());
            seen.push_back({e.frame(), e.asyncProgress(op), e.asyncDone(op)});
            e.finishFrame();
            if (seen.back().done) break;
        }
        return seen;
    }

    int64_t loadedFrame() const { return fx.frameOf(R"("op":"loaded","name":"Big")"); }
};

TEST_F(BackgroundLoad, AWorkerThreadPreparesWhileFramesRun) {
    std::promise<void> release;
    GatedSource gated(fx.scenes, release.get_future().share());
    engine::EngineOptions o;
    o.loadMode = engine::LoadMode::Thread;
    engine::Engine e(fx.registry, gated, *fx.store, fx.trace, o);
    std::string errors;
    e.open(fx.scenes.load("Start", errors));

    // The worker waits inside the parse for 20 frames; the main thread goes on.
    // Frames of about a millisecond, as a real game's would be (at most 20 s).
    auto seen = drive(e, 20000, [&](int64_t f) {
        if (f == 20) release.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    ASSERT_TRUE(seen.back().done) << fx.dump();
    ASSERT_GT(seen.size(), 20u);
    for (size_t i = 0; i < 20; ++i) EXPECT_FALSE(seen[i].done);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i].progress, seen[i - 1].progress);
    EXPECT_GT(seen[19].progress, 0.0f);  // the read finished before the gate
    EXPECT_LT(seen[19].progress, 1.0f);
    EXPECT_EQ(seen.back().progress, 1.0f);
    // Switched in at the end of the frame before the one that first saw done.
    EXPECT_EQ(loadedFrame(), seen.back().frame - 1);
    EXPECT_NE(e.findObject("o4999"), 0u);
    EXPECT_EQ(e.findObject("menu"), 0u);
}

TEST_F(BackgroundLoad, SlicesOnTheMainThreadReportRisingProgress) {
    engine::EngineOptions o;
    o.loadMode = engine::LoadMode::Slices;
    engine::Engine e(fx.registry, fx.scenes, *fx.store, fx.trace, o);
    std::string errors;
    e.open(fx.scenes.load("Start", errors));

    auto seen = drive(e, 1000);
    ASSERT_TRUE(seen.back().done) << fx.dump();
    // One slice per frame: several frames of reading, each a little further.
    int rising = 0;
    for (size_t i = 1; i < seen.size(); ++i) {
        EXPECT_GE(seen[i].progress, seen[i - 1].progress);
        if (seen[i].progress > seen[i - 1].progress) ++rising;
    }
    EXPECT_GE(rising, 3);
    EXPECT_EQ(loadedFrame(), seen.back().frame - 1);
    EXPECT_NE(e.findObject("o0"), 0u);
}

TEST_F(BackgroundLoad, AMissingSceneFailsAndNeverReportsDone) {
    for (auto mode : {engine::LoadMode::Thread, engine::LoadMode::Slices}) {
        engine::EngineOptions o;
        o.loadMode = mode;
        engine::TraceSink trace = engine::TraceSink::memory();
        engine::Engine e(fx.registry, fx.scenes, *fx.store, trace, o);
        std::string errors;
        e.open(fx.scenes.load("Start", errors));
        uint32_t op = 0;
        for (int i = 0; i < 30; ++i) {
            e.beginFrame(1.0 / 60.0);
            if (i == 0) op = e.loadBackground("Nowhere");
            e.finishFrame();
            if (mode == engine::LoadMode::Thread && i < 29) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_FALSE(e.asyncDone(op));
        EXPECT_EQ(e.asyncProgress(op), 0.0f);
        bool error = false;
        for (const auto& l : trace.lines()) error |= l.find(R"("ev":"error","msg":"no scene named \"Nowhere\"")") != std::string::npos;
        EXPECT_TRUE(error);
    }
}

}  // namespace
}  // namespace dusk::test

namespace dusk::test {
namespace {

TEST(BackgroundLoadNav, TheNavigationMeshIsBakedWithTheSceneOnTheWorkerAndInSlices) {
    for (auto mode : {engine::LoadMode::Thread, engine::LoadMode::Slices}) {
        SCOPED_TRACE(mode == engine::LoadMode::Thread ? "thread" : "slices");
        EngineFixture fx;
        fx.scenes.add("Start", R"({ "format": 1, "name": "Start", "objects": [ { "id": "menu" } ] })");
        // Prepared loads read files: the scene's file is named as its scene.
        const fs::path dir = fs::temp_directory_path() / ("duskhouse-walk-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        const std::string path = (dir / "Walk.json").string();
        std::ofstream(path) << R"({ "format": 1, "name": "Walk", "objects": [
          { "id": "floor", "position": [0, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [20, 1, 20] } ] },
          { "id": "wall", "position": [0, 1, 0], "components": [ { "type": "BoxCollider", "size": [0.4, 2, 12] } ] },
          { "id": "agent", "components": [ { "type": "NavAgent" } ] } ] })";
        fx.scenes.addFile("Walk", path);
        // Prepared by itself: the bake comes with the scene.
        auto prepared = engine::startPreparedLoad(fx.scenes, "Walk", mode == engine::LoadMode::Thread);
        for (int i = 0; i < 20000 && !prepared->ready() && !prepared->failed(); ++i) {
            prepared->step();
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        ASSERT_TRUE(prepared->ready()) << prepared->errors();
        auto nav = prepared->takeNav();
        ASSERT_TRUE(nav && nav->mesh);
        EXPECT_GT(nav->mesh->polygonCount(), 1);
        // Switched in by the engine, the mesh is the scene's: paths go round the wall.
        engine::EngineOptions o;
        o.loadMode = mode;
        engine::Engine e(fx.registry, fx.scenes, *fx.store, fx.trace, o);
        std::string errors;
        e.open(fx.scenes.load("Start", errors));
        uint32_t op = 0;
        for (int i = 0; i < 20000 && !(op && e.asyncDone(op)); ++i) {
            e.beginFrame(1.0 / 60.0);
            if (i == 0) op = e.loadBackground("Walk");
            e.finishFrame();
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        ASSERT_TRUE(e.asyncDone(op)) << fx.dump();
        e.beginFrame(1.0 / 60.0);
        e.finishFrame();
        EXPECT_GE(e.navFindPath({-4, 0, 0}, {4, 0, 0}).size(), 3u);
        fs::remove_all(dir);
    }
}

}  // namespace
}  // namespace dusk::test
