// The frame loop, the scheduler of delayed calls and routines, and scene
// switching. Timing is exact to the frame: what happens in a frame depends only
// on the scene, the input script and the frame's fixed length, so a run
// replays to the same trace byte for byte.

#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/background_load.h"
#include "engine/core/nav_bridge.h"
#include "engine/core/scene_build.h"
#include "engine/physics/world.h"
#include "engine/player/player_controls.h"
#include "engine/scene/scene_desc.h"
#include "engine/store/store.h"
#include "engine/trace/trace.h"

namespace dusk::engine {

namespace {
constexpr double kTimeEps = 1e-9;
}  // namespace

Engine::Engine(const Registry& registry, const SceneSource& scenes, Store& store, TraceSink& trace,
               EngineOptions options)
    : registry_(registry), scenes_(scenes), store_(store), trace_(trace), options_(options) {
    objects_.emplace_back();  // index 0 is null
    scripts_.emplace_back();
    sites_.push_back({0, "", true});
    // splitmix64 seeding of a xorshift generator: fixed, library-independent.
    rng_ = options_.seed * 0x9E3779B97F4A7C15ull + 0x6A09E667F3BCC909ull;
    if (rng_ == 0) rng_ = 1;
    player_ = std::make_unique<PlayerControls>(*this);
}

Engine::~Engine() {
    Engine* prev = currentEngine();
    setCurrentEngine(this);
    for (auto& [id, r] : routines_)
        if (r.handle && !r.running) r.handle.destroy();
    routines_.clear();
    for (auto& s : scripts_)
        if (s.alive && s.cls) s.cls->destroy(s.inst);
    setCurrentEngine(prev == this ? nullptr : prev);
}

void Engine::emit(EventLine& line) { trace_.write(line.finish()); }

// ---- Opening and the frame ------------------------------------------------------

void Engine::open(std::shared_ptr<const SceneDesc> scene) {
    setCurrentEngine(this);
    opened_ = true;
    frame_ = 0;
    switchTo(std::move(scene), false);
}

void Engine::beginFrame(double dt) {
    setCurrentEngine(this);
    keys_.clear();
    keyboard_.clear();
    mouse_.clear();
    player_->beginFrame();
    double d = dt * static_cast<double>(timeScale_);
    delta_ = static_cast<float>(d);
    frameDeltaExact_ = d;
    detail::frameDelta = delta_;
    gameTime_ += d;
    deliverAdEvents();  // [ads] step 1 opens with the advertising events queued before this frame
}

void Engine::finishFrame() {
    setCurrentEngine(this);
    detail::frameDelta = delta_;
    stepPhysics();
    stepStartAndUpdate();
    stepTimed();
    stepAnimation();
    stepNavigation();
    stepEndOfFrame();
    if (snapshotWanted_) {
        writeSnapshot();
        snapshotWanted_ = false;
    }
    ++frame_;
}

// ---- Step 3: start and every-frame hooks -----------------------------------------

void Engine::rebuildHookLists() {
    const auto& order = sceneOrder();
    updateHot_.clear();
    pendingStart_.clear();
    animList_.clear();
    navList_.clear();
    controllers_.clear();
    runnable_.resize(scripts_.size(), 0);
    for (uint32_t o : order) {
        const ObjectRec& rec = objects_[o];
        bool fpc = false, body = false;
        for (const ComponentRec& c : rec.comps) {
            fpc |= c.type == ComponentType::FirstPersonController;
            body |= c.type == ComponentType::CharacterBody;
        }
        if (fpc && body) controllers_.push_back(o);
        for (size_t i = 0; i < rec.comps.size(); ++i) {
            const ComponentRec& c = rec.comps[i];
            if (c.type == ComponentType::Animator || c.type == ComponentType::ClipAnimation) {
                animList_.emplace_back(o, static_cast<uint16_t>(i));
                continue;
            }
            if (c.type == ComponentType::NavAgent) {
                navList_.emplace_back(o, static_cast<uint16_t>(i));
                continue;
            }
            if (c.type != ComponentType::Count) continue;
            const ScriptRec& s = scripts_[c.script];
            if (!s.started && (s.cls->start || s.cls->update)) pendingStart_.push_back(c.script);
            if (s.cls->update) updateHot_.push_back({s.inst, s.cls->update, c.script});
        }
    }
    hookListsDirty_ = false;
}

void Engine::updateRunnable(uint32_t object) {
    const ObjectRec& o = objects_[object];
    for (const ComponentRec& c : o.comps) {
        if (c.type != ComponentType::Count) continue;
        if (c.script >= runnable_.size()) runnable_.resize(scripts_.size(), 0);
        const ScriptRec& s = scripts_[c.script];
        runnable_[c.script] = o.alive && s.alive && s.started && o.activeInHierarchy && c.enabled;
    }
}

void Engine::stepStartAndUpdate() {
    if (hookListsDirty_ || orderDirty_) rebuildHookLists();
    // Who starts is decided when the step begins: a script shown from here on
    // starts in the next frame.
    std::vector<uint32_t> starting, waiting;
    for (uint32_t id : pendingStart_) {
        ScriptRec& s = scripts_[id];
        if (!s.alive || s.started) continue;
        const ObjectRec& o = objects_[s.object];
        (o.activeInHierarchy && o.comps[s.slot].enabled ? starting : waiting).push_back(id);
    }
    pendingStart_.swap(waiting);
    for (uint32_t id : starting) {
        ScriptRec& s = scripts_[id];
        if (!s.alive || s.started) continue;
        // An earlier start hook may have hidden it or switched it off.
        if (!objects_[s.object].activeInHierarchy || !objects_[s.object].comps[s.slot].enabled) {
            pendingStart_.push_back(id);
            continue;
        }
        s.started = true;
        updateRunnable(s.object);
        if (s.cls->start) s.cls->start(s.inst);
    }
    // The list as it stands when the phase begins: nothing is freed before
    // step 6, and anything made during the phase waits for the next rebuild.
    const size_t n = updateHot_.size();
    for (size_t i = 0; i < n; ++i) {
        const HotEntry& e = updateHot_[i];
        if (runnable_[e.script]) e.fn(e.inst);
    }
}

// ---- Step 4: delayed calls and waits ------------------------------------------------

void Engine::invoke(uint32_t script, std::string_view method, float seconds) {
    ScriptRec* s = scriptRec(script);
    if (!s) return;
    const auto& acts = s->cls->schema.actions;
    auto it = std::find_if(acts.begin(), acts.end(), [&](const ActionSchema& a) { return a.name == method; });
    if (it == acts.end()) {
        error(s->cls->schema.name + " on " + objectName(s->object) + ": no method \"" + std::string(method) +
              "\" to call");
        return;
    }
    Timed t{};
    t.due = gameTime_ + static_cast<double>(seconds);
    t.requestFrame = frame_;
    t.seq = seq_++;
    t.kind = Timed::Call;
    t.script = script;
    t.scriptGen = s->gen;
    t.action = static_cast<uint16_t>(it - acts.begin());
    t.object = s->object;
    t.objectGen = objects_[s->object].gen;
    timed_.push_back(t);
}

void Engine::stepTimed() {
    // Due: requested in an earlier frame, and game time has reached the due time.
    std::vector<Timed> due;
    std::vector<Timed> keep;
    for (const Timed& t : timed_) {
        if (t.requestFrame < frame_ && gameTime_ >= t.due - kTimeEps) due.push_back(t);
        else keep.push_back(t);
    }
    timed_.swap(keep);
    std::stable_sort(due.begin(), due.end(), [](const Timed& a, const Timed& b) {
        if (a.due != b.due) return a.due < b.due;
        return a.seq < b.seq;
    });
    for (const Timed& t : due) {
        switch (t.kind) {
            case Timed::Call: {
                if (!objects_[t.object].alive || objects_[t.object].gen != t.objectGen) break;
                ScriptRec* s = scriptRec(t.script);
                if (!s || s->gen != t.scriptGen) break;
                runAction(t.script, t.action, ActionArg{});
                break;
            }
            case Timed::Wait:
                resumeRoutine(t.routine);
                break;
            case Timed::Destroy:
                if (objects_[t.object].alive && objects_[t.object].gen == t.objectGen)
                    destroyQueue_.push_back({t.object, t.objectGen});
                break;
        }
    }
    // Next-frame waits asked in an earlier frame.
    std::vector<FrameWait> waits;
    std::vector<FrameWait> later;
    for (const FrameWait& w : nextFrameWaits_) (w.requestFrame < frame_ ? waits : later).push_back(w);
    nextFrameWaits_.swap(later);
    for (const FrameWait& w : waits) resumeRoutine(w.routine);
}

// ---- Routines ----------------------------------------------------------------------

void Engine::startRoutine(uint32_t script, std::coroutine_handle<Routine::promise_type> h) {
    ScriptRec* s = scriptRec(script);
    if (!h) return;
    if (!s || !objects_[s->object].activeInHierarchy) {
        // A routine of an object that is not active does not run.
        h.destroy();
        return;
    }
    uint32_t id = nextRoutine_++;
    h.promise().routine = id;
    routines_[id] = RoutineRec{h, s->object, objects_[s->object].gen, false, false};
    resumeRoutine(id);
}

void Engine::resumeRoutine(uint32_t id) {
    auto it = routines_.find(id);
    if (it == routines_.end()) return;
    RoutineRec& r = it->second;
    if (r.killed || !objects_[r.object].alive || objects_[r.object].gen != r.objectGen) {
        dropRoutine(id);
        return;
    }
    r.running = true;
    auto h = r.handle;
    h.resume();
    auto again = routines_.find(id);
    if (again == routines_.end()) return;
    again->second.running = false;
    if (h.done() || again->second.killed) dropRoutine(id);
}

void Engine::dropRoutine(uint32_t id) {
    auto it = routines_.find(id);
    if (it == routines_.end()) return;
    if (it->second.running) {
        it->second.killed = true;  // destroyed once it gives control back
        return;
    }
    if (it->second.handle) it->second.handle.destroy();
    routines_.erase(it);
    auto gone = [id](const FrameWait& w) { return w.routine == id; };
    nextFrameWaits_.erase(std::remove_if(nextFrameWaits_.begin(), nextFrameWaits_.end(), gone), nextFrameWaits_.end());
    endWaits_.erase(std::remove_if(endWaits_.begin(), endWaits_.end(), gone), endWaits_.end());
    timed_.erase(std::remove_if(timed_.begin(), timed_.end(),
                                [id](const Timed& t) { return t.kind == Timed::Wait && t.routine == id; }),
                 timed_.end());
}

void Engine::routineWait(uint32_t routine, detail::WaitKind kind, double seconds) {
    switch (kind) {
        case detail::WaitKind::Seconds: {
            Timed t{};
            t.due = gameTime_ + seconds;
            t.requestFrame = frame_;
            t.seq = seq_++;
            t.kind = Timed::Wait;
            t.routine = routine;
            timed_.push_back(t);
            break;
        }
        case detail::WaitKind::NextFrame:
            nextFrameWaits_.push_back({routine, frame_, inEndOfFrame_});
            break;
        case detail::WaitKind::EndOfFrame:
            endWaits_.push_back({routine, frame_, inEndOfFrame_});
            break;
    }
}

void Engine::killRoutinesOf(uint32_t object) {
    std::vector<uint32_t> ids;
    for (auto& [id, r] : routines_)
        if (r.object == object) ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    for (uint32_t id : ids) dropRoutine(id);
}

// ---- Step 6: end of frame ------------------------------------------------------------

void Engine::stepEndOfFrame() {
    inEndOfFrame_ = true;
    std::vector<FrameWait> now;
    std::vector<FrameWait> later;
    for (const FrameWait& w : endWaits_) {
        bool fromEarlierEnd = w.duringEnd && w.requestFrame < frame_;
        bool fromThisFrame = !w.duringEnd && w.requestFrame == frame_;
        bool stale = w.requestFrame < frame_ && !w.duringEnd;
        (fromEarlierEnd || fromThisFrame || stale ? now : later).push_back(w);
    }
    endWaits_.swap(later);
    for (const FrameWait& w : now) resumeRoutine(w.routine);

    applyDestructions();

    if (immediateLoad_) switchTo(std::move(immediateLoad_), false);
    progressBackgroundLoads();
    inEndOfFrame_ = false;
}

// ---- Scenes ----------------------------------------------------------------------------

void Engine::loadImmediate(std::string_view name) {
    EventLine l = event("scene");
    l.str("op", "load").str("name", name).boolean("async", false);
    emit(l);
    // Read and validated at the request, so its error follows `load`.
    std::string errors;
    auto desc = scenes_.load(name, errors);
    if (!desc) {
        error(errors.empty() ? "no scene named \"" + std::string(name) + "\"" : errors);
        return;
    }
    immediateLoad_ = std::move(desc);  // of several in one frame, the last is taken
}

void Engine::switchTo(std::shared_ptr<const SceneDesc> scene, bool async,
                      std::shared_ptr<const nav::PreparedNav> nav) {
    // The replaced objects' destroyed hooks, in scene order, before `loaded`.
    std::vector<uint32_t> order = sceneOrder();
    std::vector<uint32_t> keptRoots;
    std::vector<uint32_t> replaced;
    for (uint32_t o : order) {
        ObjectRec& rec = objects_[o];
        bool keptHere = false;
        for (uint32_t a = o; a; a = objects_[a].parent)
            if (objects_[a].kept) { keptHere = true; break; }
        if (keptHere) {
            if (rec.kept && !(rec.parent && [&] {
                    for (uint32_t a = rec.parent; a; a = objects_[a].parent)
                        if (objects_[a].kept) return true;
                    return false;
                }()))
                keptRoots.push_back(o);
        } else {
            replaced.push_back(o);
        }
    }
    for (uint32_t o : replaced) {
        for (const ComponentRec& c : objects_[o].comps) {
            if (c.type != ComponentType::Count) continue;
            ScriptRec& s = scripts_[c.script];
            if (s.alive && s.createdHook && s.cls->onDestroy) s.cls->onDestroy(s.inst);
        }
    }
    // Kept objects that are not roots become roots with their world pose.
    for (uint32_t o : keptRoots)
        if (objects_[o].parent) setParent(o, 0, true);
    // Remove everything else, templates included.
    std::vector<uint32_t> doomed;
    for (uint32_t i = 1; i < objects_.size(); ++i) {
        ObjectRec& rec = objects_[i];
        if (!rec.alive) continue;
        bool keptHere = false;
        if (!rec.isTemplate)
            for (uint32_t a = i; a; a = objects_[a].parent)
                if (objects_[a].kept) { keptHere = true; break; }
        if (!keptHere) doomed.push_back(i);
    }
    for (uint32_t o : doomed) {
        killRoutinesOf(o);
        freeObject(o);
    }
    // Kept objects come first in the new scene order, in their previous order.
    roots_ = keptRoots;
    timed_.erase(std::remove_if(timed_.begin(), timed_.end(),
                                [&](const Timed& t) {
                                    return t.kind != Timed::Wait &&
                                           (!objects_[t.object].alive || objects_[t.object].gen != t.objectGen);
                                }),
                 timed_.end());
    for (auto it = sceneInstances_.begin(); it != sceneInstances_.end();) {
        bool used = false;
        for (const ObjectRec& rec : objects_)
            if (rec.alive && rec.scene == it->first) { used = true; break; }
        it = used ? std::next(it) : sceneInstances_.erase(it);
    }
    orderDirty_ = true;
    hookListsDirty_ = true;

    // A new physics world for the new scene order; pairs and ignored pairs of
    // colliders that live on carry over.
    if (physics_) physics_->clear();
    physicsDirty_ = true;
    navSceneSwitched(*scene, std::move(nav));

    // The new scene.
    int inst = ++sceneCounter_;
    currentScene_ = inst;
    SceneInstance& si = sceneInstances_[inst];
    si.desc = scene;
    si.name = scene->name;
    std::vector<std::string> clashes;
    SceneBuilder builder(*this, inst);
    std::vector<uint32_t> created = builder.buildScene(clashes);

    skybox_ = scene->settings.skybox;  // a new scene brings its own sky, writing nothing
    EventLine l = event("scene");
    l.str("op", "loaded").str("name", scene->name).boolean("async", async);
    emit(l);
    for (const std::string& c : clashes) error(c);
    runCreate(created);
    audioAwake(created);
}

struct Engine::BackgroundLoad {
    uint32_t id = 0;
    std::string name;
    int64_t requestFrame = 0;
    bool failed = false;
    bool done = false;
    float progress = 0;
    std::shared_ptr<const SceneDesc> desc;
    std::unique_ptr<PreparedLoad> prepared;  // Thread and Slices modes
    std::shared_ptr<const nav::PreparedNav> nav;  // baked with the scene
};

uint32_t Engine::loadBackground(std::string_view name) {
    EventLine l = event("scene");
    l.str("op", "load").str("name", name).boolean("async", true);
    emit(l);
    auto load = std::make_unique<BackgroundLoad>();
    load->id = nextLoad_++;
    load->name = std::string(name);
    load->requestFrame = frame_;
    if (options_.loadMode == LoadMode::Scheduled) {
        std::string errors;
        load->desc = scenes_.load(name, errors);
        if (!load->desc) {
            error(errors.empty() ? "no scene named \"" + load->name + "\"" : errors);
            load->failed = true;
        } else if (load->nav = nav::prepareNav(*load->desc); options_.loadFrames <= 0) {
            load->done = true;
            load->progress = 1;
        } else {
            load->progress = 1.0f / static_cast<float>(options_.loadFrames);
        }
    } else {
        load->prepared = startPreparedLoad(scenes_, load->name, options_.loadMode == LoadMode::Thread);
    }
    uint32_t id = load->id;
    loads_.push_back(std::move(load));
    return id;
}

void Engine::progressBackgroundLoads() {
    // Loads finish in the order they are ready; the later replaces the earlier.
    for (auto& lp : loads_) {
        BackgroundLoad& l = *lp;
        if (l.failed || (l.done && !l.desc)) continue;
        bool ready = false;
        if (options_.loadMode == LoadMode::Scheduled) {
            int n = options_.loadFrames;
            if (n <= 0) ready = frame_ >= l.requestFrame;
            else ready = frame_ >= l.requestFrame + n - 1;
        } else {
            PreparedLoad& p = *l.prepared;
            p.step();
            l.progress = p.progress();
            if (p.failed()) {
                error(p.errors());
                l.failed = true;
                l.progress = 0;
                continue;
            }
            if (p.ready()) {
                l.desc = p.take();
                l.nav = p.takeNav();
                ready = true;
            }
        }
        if (!ready) {
            if (options_.loadMode == LoadMode::Scheduled) {
                int64_t k = frame_ - l.requestFrame + 2;  // next frame's k
                l.progress = static_cast<float>(k) / static_cast<float>(options_.loadFrames);
            }
            continue;
        }
        auto desc = std::move(l.desc);
        l.desc.reset();
        l.done = true;
        l.progress = 1;
        switchTo(std::move(desc), true, std::move(l.nav));
    }
}

bool Engine::asyncDone(uint32_t op) const {
    for (const auto& l : loads_)
        if (l->id == op) return l->done;
    return false;
}

float Engine::asyncProgress(uint32_t op) const {
    for (const auto& l : loads_)
        if (l->id == op) return l->failed ? 0.0f : l->progress;
    return 0;
}

bool Engine::backgroundLoadPending() const {
    for (const auto& l : loads_)
        if (!l->failed && !l->done) return true;
    return false;
}

// ---- Scripts --------------------------------------------------------------------------

const ClassInfo* Engine::classOf(uint32_t script) const {
    return script < scripts_.size() && scripts_[script].alive ? scripts_[script].cls : nullptr;
}

ScriptRec* Engine::scriptRec(uint32_t id) {
    if (id == 0 || id >= scripts_.size() || !scripts_[id].alive) return nullptr;
    return &scripts_[id];
}

void Engine::runAction(uint32_t script, uint16_t action, const ActionArg& arg) {
    ScriptRec* s = scriptRec(script);
    if (!s || action >= s->cls->actions.size()) return;
    s->cls->actions[action](s->inst, arg);
}

void Engine::runBindings(const std::vector<Binding>& bindings, const ActionArg* override) {
    for (const Binding& b : bindings) {
        if (!b.target || !objects_[b.target].alive || objects_[b.target].gen != b.targetGen) continue;
        const ObjectRec& o = objects_[b.target];
        for (const ComponentRec& c : o.comps) {
            if (c.type != ComponentType::Count) continue;
            const ScriptRec& s = scripts_[c.script];
            if (s.cls->schema.name != b.script) continue;
            const auto& acts = s.cls->schema.actions;
            for (size_t i = 0; i < acts.size(); ++i) {
                if (acts[i].name != b.action) continue;
                ActionArg a = b.arg;
                if (override && !b.hasArg) a = *override;
                runAction(c.script, static_cast<uint16_t>(i), a);
                break;
            }
            break;
        }
    }
}

uint32_t Engine::newSite(uint32_t script, std::string field) {
    sites_.push_back({script, std::move(field), false});
    return static_cast<uint32_t>(sites_.size() - 1);
}

void Engine::reportSite(uint32_t site) {
    if (site == 0 || site >= sites_.size() || sites_[site].reported) return;
    Site& s = sites_[site];
    s.reported = true;
    const ScriptRec& rec = scripts_[s.script];
    std::string who = rec.cls ? rec.cls->schema.name : std::string("script");
    error(who + " on " + objectName(rec.object) + ": field " + s.field + " is not set");
}

const SceneDesc* Engine::sceneDescOf(uint32_t object) const {
    if (object == 0 || object >= objects_.size() || !objects_[object].alive) return nullptr;
    auto it = sceneInstances_.find(objects_[object].scene);
    return it == sceneInstances_.end() ? nullptr : it->second.desc.get();
}

int Engine::sceneInstanceOf(uint32_t object) const {
    if (object == 0 || object >= objects_.size() || !objects_[object].alive) return 0;
    return objects_[object].scene;
}

const SceneDesc* Engine::openSceneDesc() const {
    auto it = sceneInstances_.find(currentScene_);
    return it == sceneInstances_.end() ? nullptr : it->second.desc.get();
}

// ---- Global settings ------------------------------------------------------------------

void Engine::setSkybox(std::string_view material) {
    const SceneDesc* desc = openSceneDesc();
    auto m = desc ? desc->materials.find(std::string(material)) : decltype(desc->materials.end()){};
    if (!desc || m == desc->materials.end() || m->second.kind != MaterialKind::Skybox) {
        error("no sky material \"" + std::string(material) + "\" in the scene");
        return;
    }
    if (skybox_ == material) return;
    skybox_ = std::string(material);
    EventLine l = event("skybox");
    l.str("material", material);
    emit(l);
}

void Engine::setTimeScale(float s) {
    if (s == timeScale_) return;
    timeScale_ = s;
    EventLine l = event("timescale");
    l.number("value", s);
    emit(l);
}

int32_t Engine::storeGet(std::string_view key, int32_t fallback) const { return store_.getOr(key, fallback); }
bool Engine::storeHas(std::string_view key) const { return store_.has(key); }

void Engine::storeSet(std::string_view key, int32_t value) {
    auto r = store_.set(key, value);
    EventLine l = event("store");
    l.str("key", key).integer("value", value);
    emit(l);
    if (!r) error("store: " + r.error);
}

bool Engine::keyDown(std::string_view key) const {
    return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
}
bool Engine::keyboardDown(std::string_view key) const {
    return std::find(keyboard_.begin(), keyboard_.end(), key) != keyboard_.end();
}
bool Engine::mouseDown(int button) const { return std::find(mouse_.begin(), mouse_.end(), button) != mouse_.end(); }

void Engine::setQuality(int level) {
    if (level < 0 || level > 3) {
        error("quality level " + std::to_string(level) + " is outside 0-3");
        return;
    }
    static constexpr int kSamples[] = {0, 2, 4, 8};
    static constexpr ShadowQuality kShadows[] = {ShadowQuality::None, ShadowQuality::Hard, ShadowQuality::Soft,
                                                 ShadowQuality::Soft};
    quality_ = level;
    aa_ = kSamples[level];
    shadows_ = kShadows[level];
    EventLine l = event("quality");
    l.integer("level", level);
    emit(l);
}

void Engine::setAntiAliasing(int samples) {
    aa_ = samples;
    EventLine l = event("aa");
    l.integer("samples", samples);
    emit(l);
}

void Engine::setShadows(ShadowQuality q) {
    shadows_ = q;
    EventLine l = event("shadows");
    l.str("value", q == ShadowQuality::None ? "none" : q == ShadowQuality::Hard ? "hard" : "soft");
    emit(l);
}

void Engine::setTargetFrameRate(int fps) {
    targetFps_ = fps;
    EventLine l = event("framerate");
    l.integer("value", fps);
    emit(l);
}

void Engine::setCursor(bool touch, std::optional<CursorLock> lock, std::optional<bool> visible) {
    touchCursorLast_ = touch;
    CursorLock& L = touch ? touchLock_ : engineLock_;
    bool& V = touch ? touchVisible_ : engineVisible_;
    bool changed = false;
    if (lock && *lock != L) { L = *lock; changed = true; }
    if (visible && *visible != V) { V = *visible; changed = true; }
    if (!changed) return;
    EventLine l = event("cursor");
    l.str("lock", L == CursorLock::None ? "none" : L == CursorLock::Locked ? "locked" : "confined")
        .boolean("visible", V)
        .str("by", touch ? "touch" : "engine");
    emit(l);
}

void Engine::quit() {
    quit_ = true;
    EventLine l = event("quit");
    emit(l);
}

void Engine::openUrl(std::string_view address) {
    EventLine l = event("url");
    l.str("address", address);
    emit(l);
}

void Engine::log(std::string_view message) {
    EventLine l = event("log");
    l.str("msg", message);
    emit(l);
}

void Engine::error(std::string_view message) {
    EventLine l = event("error");
    l.str("msg", message);
    emit(l);
}

int Engine::randomRange(int a, int b) {
    if (b <= a) return a;
    // xorshift64*: the same sequence on every library and platform.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    uint64_t r = rng_ * 0x2545F4914F6CDD1Dull;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    return static_cast<int>(a + static_cast<int64_t>((r >> 11) % span));
}

}  // namespace dusk::engine
