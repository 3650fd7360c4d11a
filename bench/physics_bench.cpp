// Physics steps and rays. A 200 x 200 floor, N unit bodies (three boxes to a
// sphere) dropped on a grid from heights of 1 to 4, and 200 static trigger
// boxes on the floor, each with a script counting its hooks. Per step, in µs:
// pose sync, the Bullet step, pair diffing and hook dispatch, while the
// bodies fall (their first 50 steps) and once they have settled (after 500).
// Then nearest-hit rays a second: 10,000 rays of 50 units from fixed-seed
// points above the floor, downward and sideways.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/scene/scene_desc.h"
#include "engine/script/registry.h"
#include "engine/store/store.h"
#include "engine/trace/trace.h"
#include "platform/physics.h"

namespace {

using namespace dusk::engine;

// Gives the engine real hook calls to dispatch for the trigger boxes. The count is never read
// back: only the dispatch time is reported.
struct Counter : dusk::Script {
    int hooks = 0;
    void onTriggerEnter(dusk::Collider) { ++hooks; }
    void onTriggerStay(dusk::Collider) { ++hooks; }
    void onTriggerExit(dusk::Collider) { ++hooks; }
};

// An engine needs a scene source, but this bench hands its scene straight to open, so every load
// here fails with an error text.
class NoScenes final : public SceneSource {
public:
    std::shared_ptr<const SceneDesc> load(std::string_view, std::string& e) const override {
        e = "none";
        return nullptr;
    }
    std::string locate(std::string_view) const override { return {}; }
    std::shared_ptr<const SceneDesc> loadText(std::string_view, const std::string&, std::string& e) const override {
        e = "none";
        return nullptr;
    }
};

ComponentDesc component(ComponentType type, ComponentSettings settings) {
    ComponentDesc c;
    c.type = type;
    c.settings = std::move(settings);
    return c;
}

std::shared_ptr<SceneDesc> scene(int bodies, const Registry& registry) {
    auto d = std::make_shared<SceneDesc>();
    d->name = "Bench";
    // The returned reference must be used before the next add, since growing the object list may
    // move its elements. The id is copied first and moved into the name after.
    auto add = [&](std::string id, dusk::Vec3 pos) -> ObjectDesc& {
        ObjectDesc& o = d->objects.emplace_back();
        o.id = id;
        o.name = std::move(id);
        o.position = pos;
        return o;
    };
    ObjectDesc& floor = add("floor", {0, -0.5f, 0});
    floor.components.push_back(component(ComponentType::BoxCollider, BoxColliderDesc{{200, 1, 200}, {}, false}));
    // The bodies on a square grid 1.5 apart, in layers 1 apart.
    int side = 1;
    while (side * side * 4 < bodies) ++side;
    for (int i = 0; i < bodies; ++i) {
        // With 500 bodies side is 12, so a layer holds 144. Body 499 falls in layer 3, cell 67,
        // and starts at x 1.5, y 4, z -1.5.
        int layer = i / (side * side), cell = i % (side * side);
        dusk::Vec3 p{(static_cast<float>(cell % side) - side / 2.0f) * 1.5f, 1.0f + static_cast<float>(layer),
                     (static_cast<float>(cell / side) - side / 2.0f) * 1.5f};
        ObjectDesc& o = add("b" + std::to_string(i), p);
        o.components.push_back(component(ComponentType::Rigidbody, RigidbodyDesc{}));
        if (i % 4 == 3) o.components.push_back(component(ComponentType::SphereCollider, SphereColliderDesc{}));
        else o.components.push_back(component(ComponentType::BoxCollider, BoxColliderDesc{}));
    }
    // 200 trigger boxes spread over the same ground.
    for (int i = 0; i < 200; ++i) {
        // Twenty columns by ten rows, with steps scaled by side so that they cover the bodies'
        // grid at every body count. For side 12 the steps are 0.9 and 1.8, less than the 2-unit
        // box, so neighbours overlap. At y 0.5 a box of height 1 stands on the floor's top at 0.
        dusk::Vec3 p{(static_cast<float>(i % 20) - 10) * static_cast<float>(side) * 0.075f, 0.5f,
                     (static_cast<float>(i / 20) - 5) * static_cast<float>(side) * 0.15f};
        ObjectDesc& o = add("t" + std::to_string(i), p);
        o.components.push_back(component(ComponentType::BoxCollider, BoxColliderDesc{{2, 1, 2}, {}, true}));
        ComponentDesc s;
        s.isScript = true;
        s.script = "Counter";
        s.schema = registry.findClass("Counter");
        o.components.push_back(std::move(s));
    }
    return d;
}

// The engine is declared last and so destroyed first, while the registry, scene source, store and
// trace given to it still exist.
struct Rig {
    explicit Rig(int bodies) {
        // The class has to be registered before the scene is built, because scene looks up its
        // schema by name.
        registry.add<Counter>("Counter");
        registry.finish();
        store = Store::open(":memory:").store;
        engine = std::make_unique<Engine>(registry, scenes, *store, trace, EngineOptions{});
        engine->open(scene(bodies, registry));
    }
    // dt = 0.02: exactly one step a frame.
    void step(int n) {
        for (int i = 0; i < n; ++i) {
            engine->beginFrame(0.02);
            engine->finishFrame();
        }
    }
    Registry registry;
    NoScenes scenes;
    std::unique_ptr<Store> store;
    TraceSink trace;
    std::unique_ptr<Engine> engine;
};

void report(benchmark::State& state, const Engine& e) {
    const PhysicsTimes& t = e.physicsTimes();
    // The times are totals since the last reset. The floor of 1 keeps the division defined if no
    // step ran.
    const double n = static_cast<double>(std::max<int64_t>(t.steps, 1));
    state.counters["sync_us"] = t.syncUs / n;
    state.counters["bullet_us"] = t.bulletUs / n;
    state.counters["pairs_us"] = t.pairsUs / n;
    state.counters["hooks_us"] = t.hooksUs / n;
    state.counters["step_us"] = (t.syncUs + t.bulletUs + t.pairsUs + t.hooksUs) / n;
}

void BM_StepFalling(benchmark::State& state) {
    Rig rig(static_cast<int>(state.range(0)));
    rig.engine->resetPhysicsTimes();
    for (auto _ : state) rig.step(1);
    report(state, *rig.engine);
}
// The iteration count is fixed because each iteration advances the fall: a count chosen by the
// library could run on into the settled phase.
BENCHMARK(BM_StepFalling)->Arg(500)->Arg(1000)->Arg(2000)->Arg(5000)->Iterations(50)->Unit(benchmark::kMillisecond);

void BM_StepSettled(benchmark::State& state) {
    Rig rig(static_cast<int>(state.range(0)));
    rig.step(500);
    // Drops the 500 settling steps from the totals, leaving the timed ones.
    rig.engine->resetPhysicsTimes();
    for (auto _ : state) rig.step(1);
    report(state, *rig.engine);
}
BENCHMARK(BM_StepSettled)->Arg(500)->Arg(1000)->Arg(2000)->Arg(5000)->Iterations(100)->Unit(benchmark::kMillisecond);

void BM_NearestRays(benchmark::State& state) {
    Rig rig(static_cast<int>(state.range(0)));
    rig.step(500);
    // The raycast call takes no engine argument, so the rig's engine is made current first. It is
    // cleared at the end, before the rig is destroyed.
    setCurrentEngine(rig.engine.get());
    constexpr int kRays = 10000;
    std::vector<dusk::Vec3> from(kRays), dir(kRays);
    // The xorshift state must not start at zero, or it would stay zero.
    uint64_t s = 12345;
    auto next = [&] {
        s ^= s << 13, s ^= s >> 7, s ^= s << 17;
        return static_cast<float>(s % 100000) / 100000.0f;
    };
    // Width of the square the rays start from: 12 for 500 bodies, 125 for 5000, within the
    // 200-unit floor.
    const float span = static_cast<float>(std::max<int64_t>(state.range(0) / 40, 10));
    for (int i = 0; i < kRays; ++i) {
        from[static_cast<size_t>(i)] = {(next() - 0.5f) * span, 1 + next() * 6, (next() - 0.5f) * span};
        // The y part is never positive, so no ray points upward. Normalizing makes the 50 below a
        // true length.
        dir[static_cast<size_t>(i)] = dusk::Vec3{next() - 0.5f, -next(), next() - 0.5f}.normalized();
    }
    int hits = 0;
    for (auto _ : state)
        for (int i = 0; i < kRays; ++i)
            hits += dusk::Physics::raycast(from[static_cast<size_t>(i)], dir[static_cast<size_t>(i)], 50) ? 1 : 0;
    // Uses the hit count so that the compiler cannot drop the ray loop.
    benchmark::DoNotOptimize(hits);
    state.counters["rays_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kRays, benchmark::Counter::kIsRate);
    setCurrentEngine(nullptr);
}
BENCHMARK(BM_NearestRays)->Arg(500)->Arg(1000)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
