/*
 * Builds an in-process engine over a registry, an in-memory store and named scenes, then steps it
 * and searches the trace it wrote. Scenes must be added before they are opened or loaded, and
 * open() has to succeed before run(), which uses the engine it creates. The trace belongs to the
 * fixture, so its lines outlast any one engine.
 */
#include "tests/engine/core/engine_fixture.h"

#include <gtest/gtest.h>

#include "app/game_scripts.h"

namespace dusk::test {

namespace {
std::string joined(const std::vector<engine::SceneError>& errors) {
    std::string s;
    for (const auto& e : errors) s += (s.empty() ? "" : "\n") + e.text();
    return s;
}
}  // namespace

// A file registered under the name wins over JSON text with the same name. On failure the result
// is null and `errors` says why.
std::shared_ptr<const engine::SceneDesc> MemorySceneSource::load(std::string_view name, std::string& errors) const {
    auto f = files_.find(name);
    if (f != files_.end()) {
        auto r = engine::loadSceneFile(f->second, registry_);
        if (!r.ok()) {
            errors = joined(r.errors);
            return nullptr;
        }
        return std::make_shared<const engine::SceneDesc>(std::move(*r.scene));
    }
    auto it = scenes_.find(name);
    if (it == scenes_.end()) {
        errors = "no scene named \"" + std::string(name) + "\"";
        return nullptr;
    }
    return loadText(it->second, std::string(name) + ".json", errors);
}

// Empty for a scene held only as text, since it has no path.
std::string MemorySceneSource::locate(std::string_view name) const {
    auto f = files_.find(name);
    return f == files_.end() ? std::string() : f->second;
}

std::shared_ptr<const engine::SceneDesc> MemorySceneSource::loadText(std::string_view text, const std::string& file,
                                                                     std::string& errors) const {
    auto r = engine::loadSceneText(text, file, registry_);
    if (!r.ok()) {
        errors = joined(r.errors);
        return nullptr;
    }
    return std::make_shared<const engine::SceneDesc>(std::move(*r.scene));
}

EngineFixture::EngineFixture(const std::function<void(engine::Registry&)>& more) {
    if (more) more(registry);
    registry.add<Probe>("Probe");
    app::registerGameScripts(registry);  // finishes the registry
    store = engine::Store::open(":memory:").store;
}

// The engine was built on the registry, scenes, store and trace, so it goes before them.
EngineFixture::~EngineFixture() { engine.reset(); }

void EngineFixture::open(const std::string& scene, engine::EngineOptions options) {
    std::string errors;
    auto desc = scenes.load(scene, errors);
    // A failed assertion leaves only this function; the test goes on with `engine` unchanged.
    ASSERT_TRUE(desc) << errors;
    engine = std::make_unique<engine::Engine>(registry, scenes, *store, trace, options);
    engine->open(desc);
}

void EngineFixture::run(int frames, const std::function<void(int64_t)>& input) {
    // Quit is checked between frames, so the frame that requests it still finishes.
    for (int i = 0; i < frames && !engine->quitRequested(); ++i) {
        engine->beginFrame(dt);
        if (input) input(engine->frame());
        engine->finishFrame();
    }
}

int64_t EngineFixture::frameOf(const std::string& fragment) const {
    for (const std::string& l : lines()) {
        if (l.find(fragment) == std::string::npos) continue;
        // Skips the five characters before the number; stoll stops at the comma.
        return std::stoll(l.substr(5));  // {"f":N,...
    }
    return -1;
}

bool EngineFixture::has(const std::string& line) const {
    for (const std::string& l : lines())
        if (l == line) return true;
    return false;
}

std::vector<std::string> EngineFixture::logs() const {
    std::vector<std::string> out;
    for (const std::string& l : trace.lines()) {
        auto m = l.find(R"("ev":"log","msg":")");
        if (m == std::string::npos) continue;
        std::string frame = l.substr(5, l.find(',') - 5);
        // The marker is 18 characters long, and the last 2 are the closing quote and brace:
        // {"f":12,"ev":"log","msg":"p ping"} becomes "12 p ping".
        std::string msg = l.substr(m + 18, l.size() - m - 18 - 2);
        out.push_back(frame + " " + msg);
    }
    return out;
}

std::string EngineFixture::dump() const {
    std::string s;
    for (const std::string& l : lines()) s += l + "\n";
    return s;
}

}  // namespace dusk::test
