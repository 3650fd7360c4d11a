// Frame time of the main menu, the day house and the night house at 1280x720, per
// quality level 0-3: one engine step, the draw and a glFinish, so the GPU's
// share is in the figure. Meant for llvmpipe under SDL's offscreen driver
// (forced here before SDL starts); reported as ms_per_frame.
//
// The content folder is the repository's own, found from this file's path;
// DUSK_CONTENT overrides it.

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/game_scripts.h"
#include "app/play.h"
#include "engine/core/engine.h"
#include "engine/render/gl.h"
#include "engine/render/renderer.h"
#include "engine/scene/loader.h"
#include "engine/script/registry.h"
#include "engine/store/store.h"
#include "engine/text/text_renderer.h"
#include "engine/trace/trace.h"
#include "engine/window/window.h"

namespace {

namespace fs = std::filesystem;
namespace window = dusk::window;
namespace render = dusk::render;
namespace text = dusk::text;
namespace app = dusk::app;
using namespace dusk::engine;

constexpr int kWidth = 1280, kHeight = 720;
constexpr double kDt = 1.0 / 60.0;
// Frames run before timing: the scene settles, and the first frame at a new
// quality level makes its render targets.
constexpr int kWarmupFrames = 10;

fs::path contentDir() {
    if (const char* c = std::getenv("DUSK_CONTENT")) return c;
    return fs::path(__FILE__).parent_path().parent_path() / "content";
}

/// One window, GL context, renderer and text renderer for the whole run.
struct Gpu {
    std::unique_ptr<window::Window> window;
    std::unique_ptr<render::Renderer> renderer;
    std::unique_ptr<text::TextRenderer> text;
    std::string error;
};

Gpu& gpu() {
    static Gpu g = [] {
        Gpu out;
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        window::WindowOptions wo;
        wo.width = kWidth;
        wo.height = kHeight;
        wo.hidden = true;
        out.window = window::Window::open(wo, true, out.error);
        if (!out.window) return out;
        out.window->setVsync(false);
        out.renderer = render::Renderer::create(out.error);
        if (!out.renderer) return out;
        text::TextOpenResult t = text::TextRenderer::open();
        if (!t.renderer) {
            out.error = t.error;
            out.renderer.reset();
            return out;
        }
        out.text = std::move(t.renderer);
        out.renderer->setTextRenderer(out.text.get());
        out.renderer->setContentDir(contentDir(), &std::cerr);
        return out;
    }();
    return g;
}

void frameBench(benchmark::State& state, const char* sceneName) {
    const int quality = static_cast<int>(state.range(0));
    Gpu& g = gpu();
    if (!g.renderer) {
        state.SkipWithError(("no GL context: " + g.error).c_str());
        return;
    }

    Registry registry;
    app::registerGameScripts(registry);
    SceneLoadOptions options;
    options.contentDir = contentDir();
    std::unique_ptr<SceneSource> source = app::makeFileSceneSource(registry, options);
    SceneLoadResult start = loadScene(sceneName, registry, options);
    if (!start.ok()) {
        state.SkipWithError(start.errors.empty() ? "scene not found" : start.errors.front().text().c_str());
        return;
    }
    StoreOpenResult store = Store::open(":memory:");
    if (!store.ok()) {
        state.SkipWithError(store.error.c_str());
        return;
    }
    TraceSink trace;

    auto startScene = std::make_shared<const SceneDesc>(std::move(*start.scene));

    EngineOptions eo;
    eo.loadMode = LoadMode::Scheduled;  // loads happen inside the step, as in a scripted run
    eo.screenWidth = kWidth;
    eo.screenHeight = kHeight;
    Engine engine(registry, *source, *store.store, trace, eo);
    engine.open(startScene);

    window::Window& win = *g.window;
    render::Renderer& renderer = *g.renderer;
    auto frame = [&] {
        engine.beginFrame(kDt);
        engine.finishFrame();
        renderer.draw(engine, win.width(), win.height());
        glFinish();
    };
    auto settle = [&] {
        for (int i = 0; i < kWarmupFrames; ++i) {
            win.poll();
            frame();
            win.swap();
        }
    };
    settle();  // the game's own start-up may set a quality level; ours comes after
    engine.setQuality(quality);
    settle();

    auto cpuNow = [] {
        timespec ts{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
    };
    double seconds = 0, cpuSeconds = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        if (engine.quitRequested()) {
            state.SkipWithError("the game quit during the run");
            return;
        }
        if (engine.quality() != quality) engine.setQuality(quality);
        win.poll();
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = cpuNow();
        frame();
        cpuSeconds += cpuNow() - c0;
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        seconds += s;
        ++frames;
        win.swap();
    }
    state.counters["ms_per_frame"] = frames ? seconds * 1e3 / static_cast<double>(frames) : 0.0;
    state.counters["cpu_ms_per_frame"] = frames ? cpuSeconds * 1e3 / static_cast<double>(frames) : 0.0;
    state.counters["fps"] = seconds > 0 ? static_cast<double>(frames) / seconds : 0.0;
    state.counters["samples"] = renderer.samples();
    state.counters["objects"] = static_cast<double>(startScene->objects.size());
}

void BM_MainMenuFrame(benchmark::State& state) { frameBench(state, "MainMenu"); }
void BM_DayHouseFrame(benchmark::State& state) { frameBench(state, "DayHouse"); }
void BM_NightHouseFrame(benchmark::State& state) { frameBench(state, "NightHouse"); }

BENCHMARK(BM_MainMenuFrame)->DenseRange(0, 3)->ArgName("quality")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DayHouseFrame)->DenseRange(0, 3)->ArgName("quality")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NightHouseFrame)->DenseRange(0, 3)->ArgName("quality")->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
