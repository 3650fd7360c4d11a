// Loading a generated 10,000-object scene (parse, validate, build the
// description), reported as microseconds per object. The target is under 20.

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>
#include <string_view>

#include "engine/scene/loader.h"
#include "engine/script/schema.h"

namespace {

using namespace dusk::engine;

class BenchSchemas final : public SchemaProvider {
public:
    BenchSchemas() {
        cls_.name = "Enemy";
        auto add = [&](const char* name, FieldKind kind) -> FieldSchema& {
            FieldSchema f;
            f.name = name;
            f.kind = kind;
            cls_.fields.push_back(f);
            return cls_.fields.back();
        };
        add("speed", FieldKind::Float);
        add("hp", FieldKind::Int);
        add("target", FieldKind::Object);
        add("body", FieldKind::Component).component = ComponentType::Rigidbody;
        add("mode", FieldKind::Enum).enumMembers = {{"Idle", 0}, {"Chase", 1}};
        add("tint", FieldKind::Color);
        add("mask", FieldKind::LayerMask);
        add("label", FieldKind::Text);
        cls_.actions = {{"Hit", ParamKind::Int, true}};
    }
    const ClassSchema* findClass(std::string_view name) const override { return name == cls_.name ? &cls_ : nullptr; }

private:
    ClassSchema cls_;
};

// Roots of ten objects each: a root and nine children, every object with a
// body, a collider, a mesh and a script whose fields point at other objects.
std::string generateScene(int objects) {
    std::string s = R"({"format": 1, "name": "Bench", "layers": {"8": "enemies"},
 "materials": {"stone": {"kind": "surface", "color": [0.5, 0.5, 0.5, 1]}}, "objects": [
)";
    auto object = [&](int i) {
        std::string id = "o" + std::to_string(i);
        s += R"({"id": ")" + id + R"(", "layer": "enemies", "position": [)" + std::to_string(i % 100) + ", 0, " +
             std::to_string(i / 100) + R"(], "rotation": [0, 90, 0], "scale": [1, 1, 1],
  "components": [{"type": "Rigidbody", "mass": 2}, {"type": "BoxCollider", "size": [1, 2, 1]},
   {"type": "Mesh", "shape": "box", "material": "stone"},
   {"script": "Enemy", "fields": {"speed": 3.5, "hp": 10, "target": "o)" + std::to_string(i > 0 ? i - 1 : 0) +
             R"(", "body": ")" + id + R"(", "mode": "Chase", "tint": [1, 0, 0, 1], "mask": ["enemies", 0], "label": "enemy"}}])";
    };
    for (int i = 0; i < objects; i += 10) {
        if (i) s += ",\n";
        object(i);
        s += R"(, "children": [)";
        for (int k = 1; k < 10 && i + k < objects; ++k) {
            if (k > 1) s += ", ";
            object(i + k);
            s += "}";
        }
        s += "]}";
    }
    s += "\n]}\n";
    return s;
}

void BM_LoadScene(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    const std::string text = generateScene(objects);
    BenchSchemas schemas;
    double seconds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        SceneLoadResult r = loadSceneText(text, "Bench.json", schemas);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (!r.ok()) {
            state.SkipWithError(r.errors.front().text().c_str());
            return;
        }
        benchmark::DoNotOptimize(r);
    }
    state.counters["us_per_object"] = seconds * 1e6 / (static_cast<double>(state.iterations()) * objects);
    state.counters["MB_per_s"] = static_cast<double>(text.size()) * static_cast<double>(state.iterations()) / seconds / 1e6;
}
BENCHMARK(BM_LoadScene)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
