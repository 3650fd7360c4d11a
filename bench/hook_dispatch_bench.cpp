// Every-frame hook dispatch: 100,000 scripts of 10 classes (a quarter of them
// of classes without the hook), in ns per script per frame, beside a plain
// loop over a contiguous array doing the same work (a per-frame countdown,
// the commonest thing the game's scripts do every frame).

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/scene/scene_desc.h"
#include "engine/script/registry.h"
#include "engine/store/store.h"
#include "engine/trace/trace.h"
#include "platform/services.h"

namespace {

constexpr int kScripts = 100000;

struct Countdown {
    float left = 1e9f;
    int fired = 0;
    void tick(float dt) {
        left -= dt;
        if (left <= 0) ++fired;
    }
};

template <int N>
struct Ticking : dusk::Script {
    Countdown c;
    void update() { c.tick(dusk::Time::deltaTime()); }
};

template <int N>
struct Still : dusk::Script {
    Countdown c;
};

class NoScenes final : public dusk::engine::SceneSource {
public:
    std::shared_ptr<const dusk::engine::SceneDesc> load(std::string_view, std::string& e) const override {
        e = "none";
        return nullptr;
    }
    std::string locate(std::string_view) const override { return {}; }
    std::shared_ptr<const dusk::engine::SceneDesc> loadText(std::string_view, const std::string&,
                                                            std::string& e) const override {
        e = "none";
        return nullptr;
    }
};

void registerClasses(dusk::engine::Registry& r) {
    r.add<Ticking<0>>("T0");
    r.add<Ticking<1>>("T1");
    r.add<Ticking<2>>("T2");
    r.add<Ticking<3>>("T3");
    r.add<Ticking<4>>("T4");
    r.add<Ticking<5>>("T5");
    r.add<Ticking<6>>("T6");
    r.add<Ticking<7>>("T7");
    r.add<Still<0>>("S0");
    r.add<Still<1>>("S1");
    r.finish();
}

void BM_EngineUpdateHooks(benchmark::State& state) {
    dusk::engine::Registry registry;
    registerClasses(registry);
    auto desc = std::make_shared<dusk::engine::SceneDesc>();
    desc->name = "Bench";
    desc->objects.resize(kScripts);
    for (int i = 0; i < kScripts; ++i) {
        auto& o = desc->objects[static_cast<size_t>(i)];
        o.id = "o" + std::to_string(i);
        o.name = o.id;
        dusk::engine::ComponentDesc c;
        c.isScript = true;
        // Three in four tick; the rest are of the two classes without the hook.
        c.script = i % 4 == 3 ? (i % 8 == 3 ? "S0" : "S1") : "T" + std::to_string(i % 8);
        c.schema = registry.findClass(c.script);
        o.components.push_back(std::move(c));
    }
    NoScenes scenes;
    auto store = dusk::engine::Store::open(":memory:").store;
    dusk::engine::TraceSink trace;
    dusk::engine::Engine engine(registry, scenes, *store, trace, {});
    engine.open(desc);
    for (auto _ : state) {
        engine.beginFrame(1.0 / 60.0);
        engine.finishFrame();
    }
    state.counters["s_per_script"] = benchmark::Counter(static_cast<double>(state.iterations()) * kScripts,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EngineUpdateHooks)->Unit(benchmark::kMicrosecond);

// The same work with no engine: a contiguous array, three in four ticking.
void BM_PlainLoop(benchmark::State& state) {
    std::vector<Countdown> items(kScripts);
    std::vector<uint8_t> ticks(kScripts);
    for (int i = 0; i < kScripts; ++i) ticks[static_cast<size_t>(i)] = i % 4 != 3;
    float dt = 1.0f / 60.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dt);
        for (size_t i = 0; i < items.size(); ++i)
            if (ticks[i]) items[i].tick(dt);
        benchmark::ClobberMemory();
    }
    state.counters["s_per_script"] = benchmark::Counter(static_cast<double>(state.iterations()) * kScripts,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
