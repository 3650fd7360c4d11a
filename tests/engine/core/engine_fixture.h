#pragma once
// Runs the engine in-process on scenes held in memory, with a test script
// class, `Probe`, that writes what happens to it to the log. The trace comes
// back as lines.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/scene/loader.h"
#include "engine/script/registry.h"
#include "engine/store/store.h"
#include "engine/trace/trace.h"
#include "platform/services.h"

namespace dusk::test {

/// A script that reports its hooks and offers actions that poke the engine.
/// `tag` names it in the log; `logUpdate` turns on a line per frame.
class Probe : public dusk::Script {
public:
    std::string tag;
    bool logUpdate = false;
    float countdown = 0;     // per-frame countdown: logs "tag zero" once it reaches 0
    bool counting = false;
    float delay = 0;         // for Invoke, Wait, DestroyLater
    std::string sceneName;   // for Load, LoadAsync
    dusk::GameObject target;
    dusk::Ref<Probe> other;
    dusk::Template templ;
    int frames = 0;          // every-frame hooks seen

    void onCreate() { log("create"); }
    void start() { log("start"); }
    void update() {
        ++frames;
        if (logUpdate) log("update");
        if (counting) {
            countdown -= dusk::Time::deltaTime();
            if (countdown <= 0) {
                counting = false;
                log("zero");
            }
        }
    }
    void onDestroy() { log("gone"); }
    void onTriggerEnter(dusk::Collider c) { log("enter " + c.gameObject().id()); }
    void onAppPause(bool paused) { log(paused ? "paused" : "resumed"); }

    void Show() { target.setActive(true); }
    void Hide() { target.setActive(false); }
    void Invoke() { invoke("Ping", delay); }
    void InvokeMissing() { invoke("NoSuchMethod", delay); }
    void Ping() { log("ping"); }
    void Wait() { startRoutine(waitRoutine()); }
    void WaitFrames() { startRoutine(frameRoutine()); }
    void Kill() { dusk::Objects::destroy(target); }
    void KillLater() { dusk::Objects::destroy(target, delay); }
    void Load() {
        dusk::Scenes::load(sceneName);
        log("after load");
    }
    void Keep() { dusk::Scenes::keepAcrossScenes(gameObject()); }
    void Freeze() { dusk::Time::setTimeScale(0); }
    void Thaw() { dusk::Time::setTimeScale(1); }
    void StartCountdown() { counting = true; }
    void Poke() {
        // Every call through a reference to a destroyed object does nothing.
        target.setActive(!target.activeSelf());
        target.transform().setPosition({1, 2, 3});
        Probe* p = other.get();
        log(std::string("poke ") + (target.valid() ? "valid" : "gone") + " " + (p ? "script" : "null") + " " +
            target.name() + "|" + std::to_string(target.transform().position().x));
    }
    void Spawn() { dusk::Objects::instantiate(templ, {0, 1, 0}, dusk::Quat{}); }

    static constexpr auto fields = std::tuple{
        dusk::field<&Probe::tag>("tag"),
        dusk::field<&Probe::logUpdate>("logUpdate"),
        dusk::field<&Probe::countdown>("countdown"),
        dusk::field<&Probe::counting>("counting"),
        dusk::field<&Probe::delay>("delay"),
        dusk::field<&Probe::sceneName>("sceneName", dusk::sceneName),
        dusk::field<&Probe::target>("target"),
        dusk::field<&Probe::other>("other"),
        dusk::field<&Probe::templ>("templ"),
        dusk::field<&Probe::frames>("frames", dusk::runtime),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&Probe::Show>("Show"),
        dusk::action<&Probe::Hide>("Hide"),
        dusk::action<&Probe::Invoke>("Invoke"),
        dusk::action<&Probe::InvokeMissing>("InvokeMissing"),
        dusk::action<&Probe::Ping>("Ping", dusk::Access::Private),
        dusk::action<&Probe::Wait>("Wait"),
        dusk::action<&Probe::WaitFrames>("WaitFrames"),
        dusk::action<&Probe::Kill>("Kill"),
        dusk::action<&Probe::KillLater>("KillLater"),
        dusk::action<&Probe::Load>("Load"),
        dusk::action<&Probe::Keep>("Keep"),
        dusk::action<&Probe::Freeze>("Freeze"),
        dusk::action<&Probe::Thaw>("Thaw"),
        dusk::action<&Probe::StartCountdown>("StartCountdown"),
        dusk::action<&Probe::Poke>("Poke"),
        dusk::action<&Probe::Spawn>("Spawn"),
    };

private:
    void log(const std::string& what) { dusk::Log::write(tag + " " + what); }
    dusk::Routine waitRoutine() {
        log("wait begins");
        co_await dusk::WaitForSeconds{delay};
        log("wait ends");
    }
    dusk::Routine frameRoutine() {
        co_await dusk::NextFrame{};
        log("next frame");
        co_await dusk::EndOfFrame{};
        log("end of frame");
    }
};

/// Scenes by name from JSON text, validated against the test registry and
/// the game's own scripts.
class MemorySceneSource final : public engine::SceneSource {
public:
    explicit MemorySceneSource(const engine::Registry& r) : registry_(r) {}
    void add(const std::string& name, std::string json) { scenes_[name] = std::move(json); }
    /// Serves this scene from a file (background loads read files).
    void addFile(const std::string& name, std::string path) { files_[name] = std::move(path); }

    std::shared_ptr<const engine::SceneDesc> load(std::string_view name, std::string& errors) const override;
    std::string locate(std::string_view name) const override;
    std::shared_ptr<const engine::SceneDesc> loadText(std::string_view text, const std::string& file,
                                                      std::string& errors) const override;

private:
    const engine::Registry& registry_;
    std::map<std::string, std::string, std::less<>> scenes_;
    std::map<std::string, std::string, std::less<>> files_;
};

struct EngineFixture {
    EngineFixture() : EngineFixture(nullptr) {}
    /// `more` registers further test classes before the game's (which finish the registry).
    explicit EngineFixture(const std::function<void(engine::Registry&)>& more);
    ~EngineFixture();

    /// Opens `scene` (added with addScene) and keeps the engine for run().
    void open(const std::string& scene, engine::EngineOptions options = {});
    /// Runs `frames` frames; `input(frame)` may feed input commands.
    void run(int frames, const std::function<void(int64_t)>& input = {});
    /// Trace lines so far.
    const std::vector<std::string>& lines() const { return trace.lines(); }
    /// The frame of the first line containing `fragment`, or -1.
    int64_t frameOf(const std::string& fragment) const;
    bool has(const std::string& line) const;
    std::string dump() const;
    /// The `log` messages so far, each prefixed with its frame: "12 box enter volume".
    std::vector<std::string> logs() const;
    uint32_t obj(const std::string& id) const { return engine->findObject(id); }
    Vec3 pos(const std::string& id) const { return engine->worldPosition(obj(id)); }
    /// Makes the engine current, for calls into platform/ from the test.
    void enter() const { engine::setCurrentEngine(engine.get()); }

    engine::Registry registry;
    MemorySceneSource scenes{registry};
    std::unique_ptr<engine::Store> store;
    engine::TraceSink trace = engine::TraceSink::memory();
    std::unique_ptr<engine::Engine> engine;
    double dt = 1.0 / 60.0;
};

}  // namespace dusk::test
