// Navigation: baking the mesh for the night house and for a generated 100 x
// 100 m level with 2,000 boxes; one crowd step at 1, 10 and 100 agents, per
// agent; and a path query across the generated level.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/game_scripts.h"
#include "engine/nav/nav_backend.h"
#include "engine/nav/scene_geometry.h"
#include "engine/scene/loader.h"
#include "engine/script/registry.h"

namespace {

using namespace dusk;
using namespace dusk::engine;

void addBox(nav::Geometry& g, Vec3 c, Vec3 h) {
    Vec3 v[8];
    for (int i = 0; i < 8; ++i) v[i] = c + Vec3{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z};
    const int faces[6][4] = {{2, 6, 7, 3}, {0, 1, 5, 4}, {0, 4, 6, 2}, {1, 3, 7, 5}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    for (const auto& f : faces) {
        g.addTriangle(v[f[0]], v[f[1]], v[f[2]]);
        g.addTriangle(v[f[0]], v[f[2]], v[f[3]]);
    }
}

// A 100 x 100 floor with 2,000 boxes of 0.5 to 2 m scattered over it (a fixed
// sequence, so every run bakes the same level), the middle row kept clear.
const nav::Geometry& generatedLevel() {
    static const nav::Geometry g = [] {
        nav::Geometry out;
        addBox(out, {0, -0.5f, 0}, {50, 0.5f, 50});
        uint32_t s = 12345;
        auto next = [&] {
            s = s * 1664525u + 1013904223u;
            return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
        };
        for (int i = 0; i < 2000;) {
            const float x = next() * 96 - 48, z = next() * 96 - 48, w = 0.25f + next() * 0.75f, d = 0.25f + next() * 0.75f;
            if (z > -2 && z < 2) continue;
            addBox(out, {x, 1, z}, {w, 1, d});
            ++i;
        }
        return out;
    }();
    return g;
}

const std::shared_ptr<const nav::BakedMesh>& generatedMesh() {
    static const auto m = nav::bakeMesh(generatedLevel(), {});
    return m;
}

void BM_BakeNightHouse(benchmark::State& state) {
    static Registry registry = [] {
        Registry r;
        app::registerGameScripts(r);
        return r;
    }();
    SceneLoadOptions o;
    o.contentDir = std::string(DUSK_BENCH_CONTENT);
    SceneLoadResult loaded = loadScene("NightHouse", registry, o);
    if (!loaded.ok()) {
        state.SkipWithError("NightHouse did not load");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(nav::prepareNav(*loaded.scene));
    state.counters["polygons"] = nav::prepareNav(*loaded.scene)->mesh->polygonCount();
}
BENCHMARK(BM_BakeNightHouse)->Unit(benchmark::kMillisecond);

void BM_BakeGeneratedLevel(benchmark::State& state) {
    const nav::Geometry& g = generatedLevel();
    for (auto _ : state) benchmark::DoNotOptimize(nav::bakeMesh(g, {}));
    state.counters["polygons"] = generatedMesh()->polygonCount();
}
BENCHMARK(BM_BakeGeneratedLevel)->Unit(benchmark::kMillisecond);

// Agents spread along the clear middle row walk to the far side and back.
void BM_CrowdStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto backend = nav::makeBackend(256);
    backend->setMesh(generatedMesh());
    std::vector<int> agents;
    for (int i = 0; i < n; ++i) {
        const float x = -45 + 90.0f * static_cast<float>(i) / static_cast<float>(n);
        const int a = backend->addAgent({x, 0, (i % 2) ? 1.0f : -1.0f}, {0.4f, 1.8f, 3.5f, 8});
        backend->setDestination(a, {-x, 0, (i % 3) * 15.0f - 15.0f});
        agents.push_back(a);
    }
    for (int i = 0; i < 30; ++i) backend->step(1.0f / 60);  // paths planned, walking
    for (auto _ : state) backend->step(1.0f / 60);
    // Seconds per agent and step, printed with its prefix (us).
    state.counters["per_agent"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CrowdStep)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_PathQuery(benchmark::State& state) {
    auto backend = nav::makeBackend(4);
    backend->setMesh(generatedMesh());
    size_t corners = 0;
    for (auto _ : state) {
        auto path = backend->findPath({-45, 0, -45}, {45, 0, 45});
        corners = path.size();
        benchmark::DoNotOptimize(path);
    }
    state.counters["corners"] = static_cast<double>(corners);
}
BENCHMARK(BM_PathQuery)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
