// Headless play, as `duskhouse run` does it: frames of 1/60 s with a trace
// open on /dev/null and the store in memory. The day house for 600 s of play
// (36,000 frames) without input and along the red-key road (its 420 frames of
// input, then the house left to run on), once more without a trace, and
// generated scenes of 10,000 rotating objects (no physics but a floor) and
// 2,000 boxes falling onto a floor. Each reports how many times faster than
// real time it ran, full physics syncs and heap allocations a frame (counted
// by the operator new below) once the scene has settled (after 600 frames).
//
//   headless_bench [--benchmark_repetitions=5 --benchmark_report_aggregates_only=true]

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <new>
#include <sstream>
#include <string>

#include "app/game_scripts.h"
#include "app/play.h"
#include "engine/core/engine.h"
#include "engine/script/registry.h"

namespace {

std::atomic<int64_t> gAllocs{0};

}  // namespace

// Every heap allocation in the process is counted. The replacements pair
// malloc with free themselves, which GCC cannot see through once inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    gAllocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, std::align_val_t a) {
    gAllocs.fetch_add(1, std::memory_order_relaxed);
    const std::size_t al = static_cast<std::size_t>(a);
    if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

using namespace dusk;
using namespace dusk::engine;

constexpr double kDt = 1.0 / 60.0;
constexpr int64_t kSettle = 600;  // frames before allocations are counted

const Registry& gameRegistry() {
    static Registry r = [] {
        Registry reg;
        app::registerGameScripts(reg);
        return reg;
    }();
    return r;
}

/// 10,000 objects turning about y, each a box drawn; one floor collider.
std::string rotatingScene(int n) {
    std::ostringstream s;
    s << R"({"format": 1, "name": "GenRotating", "materials": {"m": {"kind": "surface", "color": [1, 1, 1, 1]}},)"
      << R"("objects": [{"id": "floor", "position": [0, -0.5, 0],)"
      << R"("components": [{"type": "BoxCollider", "size": [400, 1, 400]}]})";
    for (int i = 0; i < n; ++i)
        s << ",{\"id\": \"r" << i << "\", \"position\": [" << (i % 100) * 2 - 100 << ", 1, " << (i / 100) * 2 - 100
          << "], \"components\": [{\"type\": \"Mesh\", \"shape\": \"box\", \"material\": \"m\"}, "
          << "{\"script\": \"rotate\", \"fields\": {\"rotationSpeed\": " << 10 + i % 90 << "}}]}";
    s << "]}";
    return s.str();
}

/// Boxes on a grid 1.5 apart in layers, dropped onto a floor.
std::string boxScene(int n) {
    std::ostringstream s;
    s << R"({"format": 1, "name": "GenBoxes", "materials": {"m": {"kind": "surface", "color": [1, 1, 1, 1]}},)"
      << R"("objects": [{"id": "floor", "position": [0, -0.5, 0],)"
      << R"("components": [{"type": "BoxCollider", "size": [400, 1, 400]}]})";
    int side = 1;
    while (side * side * 4 < n) ++side;
    for (int i = 0; i < n; ++i) {
        const int layer = i / (side * side), cell = i % (side * side);
        s << ",{\"id\": \"b" << i << "\", \"position\": [" << (cell % side - side / 2) * 1.5 << ", "
          << 1 + layer << ", " << (cell / side - side / 2) * 1.5 << "], \"components\": ["
          << "{\"type\": \"Mesh\", \"shape\": \"box\", \"material\": \"m\"}, {\"type\": \"BoxCollider\"}, "
          << "{\"type\": \"Rigidbody\"}]}";
    }
    s << "]}";
    return s.str();
}

struct Run {
    double seconds = 0;     // wall time of the frames
    double allocsPerFrame = 0;
    double fullSyncsPerFrame = 0;
};

/// Runs `frames` frames of a scene (by name, or generated text), the input
/// script applied if given.
Run play(const std::string& scene, const std::string& text, const std::string& inputPath, int64_t frames,
         const std::string& tracePath = "/dev/null") {
    const Registry& registry = gameRegistry();
    std::ostringstream err;
    app::RunInputs in;
    SceneLoadOptions options;
    options.contentDir = DUSK_BENCH_CONTENT;
    std::unique_ptr<SceneSource> source;
    if (text.empty()) {
        if (app::readRunInputs("run", scene, std::string(DUSK_BENCH_CONTENT), inputPath, frames, registry, err, in)) {
            std::cerr << err.str();
            std::abort();
        }
        source = app::makeFileSceneSource(registry, in.options);
    } else {
        source = app::makeFileSceneSource(registry, options);
        std::string e;
        in.start = source->loadText(text, scene + ".json", e);
        if (!in.start) {
            std::cerr << e << '\n';
            std::abort();
        }
    }
    app::RunOutputs out = app::openRunOutputs(":memory:", tracePath);
    Run r;
    {
        Engine engine(registry, *source, *out.store, out.trace, EngineOptions{});
        engine.open(in.start);
        int64_t allocs0 = 0, syncs0 = 0;
        const auto t0 = std::chrono::steady_clock::now();
        for (int64_t f = 0; f < frames; ++f) {
            if (f == kSettle) {
                allocs0 = gAllocs.load();
                syncs0 = engine.physicsTimes().fullSyncs;
            }
            engine.beginFrame(kDt);
            for (const InputCommand& c : in.input.frame(f)) app::dispatchInput(engine, c);
            engine.finishFrame();
        }
        r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const double counted = static_cast<double>(frames - kSettle);
        r.allocsPerFrame = static_cast<double>(gAllocs.load() - allocs0) / counted;
        r.fullSyncsPerFrame = static_cast<double>(engine.physicsTimes().fullSyncs - syncs0) / counted;
    }
    out.trace.flush();
    return r;
}

void report(benchmark::State& state, const Run& r, int64_t frames) {
    state.SetIterationTime(r.seconds);
    state.counters["x_realtime"] = static_cast<double>(frames) * kDt / r.seconds;
    state.counters["allocs_per_frame"] = r.allocsPerFrame;
    state.counters["full_syncs_per_frame"] = r.fullSyncsPerFrame;
}

constexpr int64_t kHouseFrames = 36000;  // 600 s of play

void BM_DayHouseIdle(benchmark::State& state) {
    for (auto _ : state) report(state, play("DayHouse", "", "", kHouseFrames), kHouseFrames);
}
BENCHMARK(BM_DayHouseIdle)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same without a trace: what formatting the trace lines costs.
void BM_DayHouseIdleNoTrace(benchmark::State& state) {
    for (auto _ : state) report(state, play("DayHouse", "", "", kHouseFrames, ""), kHouseFrames);
}
BENCHMARK(BM_DayHouseIdleNoTrace)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DayHouseRedKeyRoad(benchmark::State& state) {
    const std::string input = std::string(DUSK_BENCH_ROOT) + "/demo/red_key_road.txt";
    for (auto _ : state) report(state, play("DayHouse", "", input, kHouseFrames), kHouseFrames);
}
BENCHMARK(BM_DayHouseRedKeyRoad)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Rotating10k(benchmark::State& state) {
    const std::string text = rotatingScene(10000);
    constexpr int64_t kFrames = 3600;
    for (auto _ : state) report(state, play("GenRotating", text, "", kFrames), kFrames);
}
BENCHMARK(BM_Rotating10k)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Boxes2k(benchmark::State& state) {
    const std::string text = boxScene(2000);
    constexpr int64_t kFrames = 1200;
    for (auto _ : state) report(state, play("GenBoxes", text, "", kFrames), kFrames);
}
BENCHMARK(BM_Boxes2k)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
