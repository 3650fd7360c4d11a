// Loading generated scenes (parse, validate, build the description): the
// time an object takes, and the peak heap a load holds beyond what was live
// before it, per object. The full object (a body, a collider, a mesh and a
// script) is timed from text in memory; the plain one-script object, the
// common case in a big level, is read from a file as the game reads levels.
// The peak is counted twice: the heap blocks handed out (at their usable size)
// and the resident memory the process touched, which leaves out the parts of
// the parser's worst-case buffers a document never reaches.
// The description a load returns is counted as well, as the floor of the peak.
// Targets: under 20 µs an object, under 1.5 KB peak an object.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>

#include "engine/scene/json_tree.h"
#include "engine/scene/loader.h"
#include "engine/script/schema.h"

// Every heap block is counted at its usable size, so that the peak is what the
// allocator really handed out.
namespace {
std::atomic<size_t> gLive{0};
std::atomic<size_t> gPeak{0};

void counted(void* p) {
    if (!p) return;
    size_t now = gLive.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) + malloc_usable_size(p);
    size_t peak = gPeak.load(std::memory_order_relaxed);
    while (now > peak && !gPeak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}
void* take(size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    counted(p);
    return p;
}
void* takeAligned(size_t n, std::align_val_t a) {
    void* p = nullptr;
    if (posix_memalign(&p, static_cast<size_t>(a), n ? n : 1) != 0) throw std::bad_alloc();
    counted(p);
    return p;
}
void give(void* p) {
    if (!p) return;
    gLive.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
    std::free(p);
}
}  // namespace

void* operator new(size_t n) { return take(n); }
void* operator new[](size_t n) { return take(n); }
void* operator new(size_t n, std::align_val_t a) { return takeAligned(n, a); }
void* operator new[](size_t n, std::align_val_t a) { return takeAligned(n, a); }
void* operator new(size_t n, const std::nothrow_t&) noexcept {
    try {
        return take(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t n, const std::nothrow_t&) noexcept {
    try {
        return take(n);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { give(p); }
void operator delete[](void* p) noexcept { give(p); }
void operator delete(void* p, size_t) noexcept { give(p); }
void operator delete[](void* p, size_t) noexcept { give(p); }
void operator delete(void* p, std::align_val_t) noexcept { give(p); }
void operator delete[](void* p, std::align_val_t) noexcept { give(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { give(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { give(p); }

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

// One object a line, each a position and one script pointing at the object
// before it, as a level designer writes them.
std::string generateScriptScene(const std::string& name, int objects) {
    std::string s = "{\"format\": 1, \"name\": \"" + name + "\", \"objects\": [\n";
    for (int i = 0; i < objects; ++i) {
        if (i) s += ",\n";
        s += "  {\"id\": \"o" + std::to_string(i) + "\", \"position\": [" + std::to_string(i % 100) + ", 0, " +
             std::to_string(i / 100) + "], \"components\": [{\"script\": \"Enemy\", \"fields\": {\"speed\": 3.5, \"target\": \"o" +
             std::to_string(i > 0 ? i - 1 : 0) + "\", \"mode\": \"Chase\"}}]}";
    }
    s += "\n]}\n";
    return s;
}

// The resident high-water mark, in bytes, and its reset (Linux: writing 5 to
// clear_refs). Freed heap goes back to the system first, so that the mark
// rises with what the load itself touches.
size_t residentPeak() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    size_t kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %zu kB", &kb) == 1) break;
    std::fclose(f);
    return kb * 1024;
}
size_t resetResidentPeak() {
    malloc_trim(0);
    std::FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (!f) return 0;
    const bool ok = std::fputs("5", f) >= 0;
    if (std::fclose(f) != 0 || !ok) return 0;
    return residentPeak();
}

template <class Load>
void measure(benchmark::State& state, int objects, Load&& load) {
    double seconds = 0;
    size_t peak = 0;
    size_t resident = 0;
    size_t kept = 0;
    bool residentKnown = true;
    for (auto _ : state) {
        state.PauseTiming();
        const size_t residentBefore = resetResidentPeak();
        residentKnown = residentKnown && residentBefore > 0;
        state.ResumeTiming();
        const size_t before = gLive.load();
        gPeak.store(before);
        auto t0 = std::chrono::steady_clock::now();
        SceneLoadResult r = load();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        peak = std::max(peak, gPeak.load() - before);
        kept = gLive.load() - before;
        if (residentKnown) resident = std::max(resident, residentPeak() - residentBefore);
        if (!r.ok()) {
            state.SkipWithError(r.errors.front().text().c_str());
            return;
        }
        benchmark::DoNotOptimize(r);
    }
    state.counters["us_per_object"] = seconds * 1e6 / (static_cast<double>(state.iterations()) * objects);
    state.counters["peak_KB_per_object"] = static_cast<double>(peak) / 1024.0 / objects;
    state.counters["result_KB_per_object"] = static_cast<double>(kept) / 1024.0 / objects;
    if (residentKnown) state.counters["resident_KB_per_object"] = static_cast<double>(resident) / 1024.0 / objects;
}

void BM_LoadScene(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    const std::string text = generateScene(objects);
    BenchSchemas schemas;
    measure(state, objects, [&] { return loadSceneText(text, "Bench.json", schemas); });
}
BENCHMARK(BM_LoadScene)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The one-script scene written to $TMPDIR (else /tmp) for as long as it lives.
class ScriptSceneFile {
public:
    explicit ScriptSceneFile(int objects) {
        const char* tmp = std::getenv("TMPDIR");
        const std::string name = "LoadBench" + std::to_string(objects);
        path_ = std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / (name + ".json");
        const std::string text = generateScriptScene(name, objects);
        bytes_ = text.size();
        std::FILE* f = std::fopen(path_.c_str(), "wb");
        ok_ = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
        if (f) ok_ = std::fclose(f) == 0 && ok_;
    }
    ~ScriptSceneFile() {
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    bool ok() const { return ok_; }
    std::string path() const { return path_.string(); }
    size_t bytes() const { return bytes_; }

private:
    std::filesystem::path path_;
    size_t bytes_ = 0;
    bool ok_ = false;
};

void BM_LoadScriptObjectsFile(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    ScriptSceneFile file(objects);
    if (!file.ok()) {
        state.SkipWithError("cannot write the scene file");
        return;
    }
    BenchSchemas schemas;
    measure(state, objects, [&] { return loadSceneFile(file.path(), schemas); });
    state.counters["text_B_per_object"] = static_cast<double>(file.bytes()) / objects;
}
BENCHMARK(BM_LoadScriptObjectsFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The reading alone, to tell the parse's share of the peak from the build's:
// what the parse holds at its height, and the tree it leaves.
void BM_ParseScriptObjectsFile(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    ScriptSceneFile file(objects);
    if (!file.ok()) {
        state.SkipWithError("cannot write the scene file");
        return;
    }
    size_t peak = 0;
    size_t kept = 0;
    for (auto _ : state) {
        const size_t before = gLive.load();
        gPeak.store(before);
        JsonDocument doc;
        if (!parseJsonFile(file.path(), doc) || doc.syntaxError) {
            state.SkipWithError("cannot read the scene file");
            return;
        }
        peak = std::max(peak, gPeak.load() - before);
        kept = gLive.load() - before;
        benchmark::DoNotOptimize(doc);
    }
    state.counters["peak_KB_per_object"] = static_cast<double>(peak) / 1024.0 / objects;
    state.counters["tree_KB_per_object"] = static_cast<double>(kept) / 1024.0 / objects;
}
BENCHMARK(BM_ParseScriptObjectsFile)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
