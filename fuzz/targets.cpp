/*
 * Turns raw bytes into scene, prefab or input-script parses and, for a scene that loads, into a
 * short engine run. The targets share one registry, built on first use, and one content folder, so
 * `setContentDir` has to be called before the inputs that should see the new folder. Where only
 * the parse is being exercised, its result is dropped.
 */
#include "fuzz/targets.h"

#include <memory>
#include <string_view>

#include "app/game_scripts.h"
#include "engine/core/engine.h"
#include "engine/input/input_script.h"
#include "engine/scene/loader.h"
#include "engine/script/registry.h"
#include "engine/store/store.h"
#include "engine/trace/trace.h"

namespace dusk::fuzz {

namespace {

using namespace dusk::engine;

#ifdef DUSK_SOURCE_DIR
// The two literals are joined at compile time, so DUSK_SOURCE_DIR must be defined as a quoted
// string.
std::string contentDir = DUSK_SOURCE_DIR "/content";
#else
// A relative path, so it depends on the directory the program is started in.
std::string contentDir = "content";
#endif

const Registry& registry() {
    static const Registry* r = [] {
        auto* reg = new Registry;  // lives as long as the fuzzer
        app::registerGameScripts(*reg);
        return reg;
    }();
    return *r;
}

SceneLoadOptions options() {
    SceneLoadOptions o;
    o.contentDir = contentDir;
    o.warnings = true;
    return o;
}

// A view, not a copy: the bytes must outlive it, and no terminating zero follows them.
std::string_view text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Scenes the fuzzed one loads come from the content folder, by name.
class ContentScenes final : public SceneSource {
public:
    // An unknown name gives null and adds nothing to `errors`; a file that is found but does not
    // load gives null with its messages appended.
    std::shared_ptr<const SceneDesc> load(std::string_view name, std::string& errors) const override {
        auto file = findScene(name, options());
        if (!file) return nullptr;
        return keep(loadSceneFile(file->string(), registry(), options()), errors);
    }
    std::string locate(std::string_view name) const override {
        auto file = findScene(name, options());
        return file ? file->string() : std::string();
    }
    std::shared_ptr<const SceneDesc> loadText(std::string_view t, const std::string& file,
                                              std::string& errors) const override {
        return keep(loadSceneText(t, file, registry(), options()), errors);
    }

private:
    // Takes the result by value so that the scene can be moved out of it. Each error is appended
    // on a line of its own, after whatever `errors` already holds.
    static std::shared_ptr<const SceneDesc> keep(SceneLoadResult r, std::string& errors) {
        if (r.ok()) return std::make_shared<const SceneDesc>(std::move(*r.scene));
        for (const SceneError& e : r.errors) errors += e.text() + "\n";
        return nullptr;
    }
};

}  // namespace

void setContentDir(const std::string& dir) { contentDir = dir; }

void loadScene(const uint8_t* data, size_t size) {
    (void)loadSceneText(text(data, size), "Fuzz.json", registry(), options());
    SceneLoadOptions prefab = options();
    prefab.asPrefab = true;
    (void)loadSceneText(text(data, size), "Fuzz.json", registry(), prefab);
}

void loadAndRun(const uint8_t* data, size_t size) {
    SceneLoadResult r = loadSceneText(text(data, size), "Fuzz.json", registry(), options());
    if (!r.ok()) return;
    auto scene = std::make_shared<const SceneDesc>(std::move(*r.scene));
    // Locals are destroyed in reverse order, so the engine, declared last, goes before the scenes,
    // store and trace it was given.
    ContentScenes scenes;
    StoreOpenResult store = engine::Store::open(":memory:");
    if (!store.ok()) return;
    TraceSink trace = TraceSink::memory();
    EngineOptions eo;
    eo.loadMode = LoadMode::Scheduled;
    Engine engine(registry(), scenes, *store.store, trace, eo);
    engine.open(scene);
    // At most six frames, 0 to 5, of 1/60 s each, which makes 0.1 s in all. The snapshot is
    // requested inside the last one, so a scene that quits earlier ends without it.
    for (int f = 0; f < 6 && !engine.quitRequested(); ++f) {
        engine.beginFrame(1.0 / 60.0);
        if (f == 5) engine.requestSnapshot();
        engine.finishFrame();
    }
}

void readInput(const uint8_t* data, size_t size) {
    InputOptions io;
    io.capabilities.controller = true;
    io.capabilities.adverts = true;
    io.capabilities.touch = true;
    (void)parseInputScript(text(data, size), "fuzz.txt", registry(), io);
}

}  // namespace dusk::fuzz
