// The frame loop, the scheduler's steps (delayed calls, routine waits), and
// scene switching. Timing is exact to the frame: what happens in a frame depends only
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

// The members are initialised in the header's order, so out_ and options_ are ready when scenes_
// receives them. The registry, store and trace are held by reference and must outlive the engine.
Engine::Engine(const Registry& registry, const SceneSource& scenes, Store& store, TraceSink& trace,
               EngineOptions options)
    : registry_(registry), store_(store), trace_(trace), options_(options), scenes_(scenes, out_, options_) {
    // Index 0 is a placeholder already marked as reported, so site 0 can mean "no site" and
    // newSite hands out ids from 1.
    sites_.push_back({0, "", true});
    // splitmix64 seeding of a xorshift generator: fixed, library-independent.
    rng_ = options_.seed * 0x9E3779B97F4A7C15ull + 0x6A09E667F3BCC909ull;
    // A xorshift state of zero stays zero, and randomRange would then return its lower bound on
    // every call.
    if (rng_ == 0) rng_ = 1;
    player_ = std::make_unique<PlayerControls>(*this);
}

// Makes this engine current while scripts are torn down, since their destructors may call the
// platform layer. Routines go first because a coroutine frame can still refer to the script that
// started it. The onDestroy hooks are not run here.
Engine::~Engine() {
    Engine* prev = currentEngine();
    setCurrentEngine(this);
    sched_.clearRoutines();
    for (auto& s : tables_.scripts)
        if (s.alive && s.cls) s.cls->destroy(s.inst);
    // If this engine was the current one, the pointer is cleared instead of restored, so it does
    // not dangle.
    setCurrentEngine(prev == this ? nullptr : prev);
}

// ---- Opening and the frame ------------------------------------------------------

void Engine::open(std::shared_ptr<const SceneDesc> scene) {
    setCurrentEngine(this);
    opened_ = true;
    frame_ = 0;
    switchTo(std::move(scene), false);
}

// Input lasts one frame: the lists are cleared here, so input commands belong between this call
// and finishFrame. The delta is fixed here too, so a time scale changed during a frame counts from
// the next one. A dt of 0.02 at scale 0.5 advances the game clock by 0.01.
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
    // Adds the double, not the float delta_, so rounding to float does not build up in the clock
    // that delayed calls are measured against.
    gameTime_ += d;
    deliverAdEvents();  // [ads] step 1 opens with the advertising events queued before this frame
}

void Engine::finishFrame() {
    setCurrentEngine(this);
    // Set again together with the current engine, because another engine run on this thread since
    // beginFrame may have overwritten it.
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
    // Advanced last, so that every step and the snapshot see the same number; the scheduler is
    // given it to tell this frame's waits from earlier ones.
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
    // Growing keeps the flags already worked out; new scripts stay at 0 until updateRunnable sets
    // them.
    runnable_.resize(tables_.scripts.size(), 0);
    for (uint32_t o : order) {
        const ObjectRec& rec = tables_.objects[o];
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
            // ComponentType::Count marks a script component, and only then is c.script used as an
            // index into tables_.scripts.
            if (c.type != ComponentType::Count) continue;
            const ScriptRec& s = tables_.scripts[c.script];
            // A class with an update but no start hook is queued as well: it must pass through the
            // start phase to get `started`, without which its runnable flag stays 0.
            if (!s.started && (s.cls->start || s.cls->update)) pendingStart_.push_back(c.script);
            if (s.cls->update) updateHot_.push_back({s.inst, s.cls->update, c.script});
        }
    }
    tables_.hookListsDirty = false;
}

// Recomputes the flag for each script on the object. It has to be called after a change to any of
// the conditions below, because the update loop looks at nothing but the flag.
void Engine::updateRunnable(uint32_t object) {
    const ObjectRec& o = tables_.objects[object];
    for (const ComponentRec& c : o.comps) {
        if (c.type != ComponentType::Count) continue;
        // A script made since the last rebuild can have an id beyond the end of the list.
        if (c.script >= runnable_.size()) runnable_.resize(tables_.scripts.size(), 0);
        const ScriptRec& s = tables_.scripts[c.script];
        runnable_[c.script] = o.alive && s.alive && s.started && o.activeInHierarchy && c.enabled;
    }
}

// Runs the start hooks first and then the updates, so a script that starts in this frame also gets
// its first update in it.
void Engine::stepStartAndUpdate() {
    if (tables_.hookListsDirty || tables_.orderDirty) rebuildHookLists();
    // Who starts is decided when the step begins: a script shown from here on
    // starts in the next frame.
    // The two lists borrow the engine's buffers for the step: no allocation
    // in a frame like the last.
    std::vector<uint32_t> starting, waiting;
    starting.swap(startingBuf_);
    waiting.swap(waitingBuf_);
    starting.clear();
    waiting.clear();
    for (uint32_t id : pendingStart_) {
        ScriptRec& s = tables_.scripts[id];
        if (!s.alive || s.started) continue;
        const ObjectRec& o = tables_.objects[s.object];
        (o.activeInHierarchy && o.comps[s.slot].enabled ? starting : waiting).push_back(id);
    }
    // The waiting scripts become the pending list before any hook runs, so scripts put back below
    // are added to it. The old list's buffer ends up in waitingBuf_ for reuse.
    pendingStart_.swap(waiting);
    for (uint32_t id : starting) {
        ScriptRec& s = tables_.scripts[id];
        if (!s.alive || s.started) continue;
        // An earlier start hook may have hidden it or switched it off.
        if (!tables_.objects[s.object].activeInHierarchy || !tables_.objects[s.object].comps[s.slot].enabled) {
            // It goes to the end of the list, so until the next rebuild it starts after the others
            // that are waiting, whatever its place in the scene.
            pendingStart_.push_back(id);
            continue;
        }
        // Set before the hook runs, along with the runnable flag, so whatever the hook then
        // changes is judged with the script already started.
        s.started = true;
        updateRunnable(s.object);
        if (s.cls->start) s.cls->start(s.inst);
    }
    startingBuf_.swap(starting);
    waitingBuf_.swap(waiting);
    // The list as it stands when the phase begins: nothing is freed before
    // step 6, and anything made during the phase waits for the next rebuild.
    const size_t n = updateHot_.size();
    for (size_t i = 0; i < n; ++i) {
        const HotEntry& e = updateHot_[i];
        // The flag is read at each entry, so a script switched off by an earlier update in this
        // loop is skipped in the same frame.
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
    // The due time is in game time, so it follows the time scale: at clock 2.0 a delay of 0.5
    // falls due at 2.5, and at scale 0 the clock does not move towards it.
    Scheduler::Timed& t = sched_.schedule(Scheduler::Timed::Call, gameTime_ + static_cast<double>(seconds), frame_);
    t.script = script;
    t.scriptGen = s->gen;
    // The position in schema.actions is stored in place of the name. runAction uses it to index
    // cls->actions, so the two lists must keep the same order.
    t.action = static_cast<uint16_t>(it - acts.begin());
    t.object = s->object;
    // Both generations are recorded so that stepTimed can tell the original script and object from
    // later ones that reuse their slots.
    t.objectGen = tables_.objects[s->object].gen;
}

// Due entries are moved to a local list before any runs, so a call that schedules another does not
// change the list being walked. Delayed calls and timed waits come before next-frame waits.
void Engine::stepTimed() {
    using Timed = Scheduler::Timed;
    std::vector<Timed> due;
    due.swap(dueBuf_);
    due.clear();
    sched_.takeDue(frame_, gameTime_, due);
    for (const Timed& t : due) {
        switch (t.kind) {
            case Timed::Call: {
                if (!tables_.objects[t.object].alive || tables_.objects[t.object].gen != t.objectGen) break;
                ScriptRec* s = scriptRec(t.script);
                if (!s || s->gen != t.scriptGen) break;
                // There is no test here for an active object or an enabled script; the checks
                // above only ask whether both still exist.
                runAction(t.script, t.action, ActionArg{});
                break;
            }
            case Timed::Wait:
                resumeRoutine(t.routine);
                break;
            case Timed::Destroy:
                // This only queues the object; the removal is left to step 6, when no hook list is
                // being walked.
                if (tables_.objects[t.object].alive && tables_.objects[t.object].gen == t.objectGen)
                    sched_.queueDestroy(t.object, t.objectGen);
                break;
        }
    }
    // Next-frame waits asked in an earlier frame.
    std::vector<Scheduler::FrameWait> waits;
    waits.swap(waitsBuf_);
    waits.clear();
    // Taken after the due entries have run. A routine resumed above that now waits for the next
    // frame is recorded with this frame's number and so is left for later.
    sched_.takeNextFrameWaits(frame_, waits);
    for (const Scheduler::FrameWait& w : waits) resumeRoutine(w.routine);
    dueBuf_.swap(due);
    waitsBuf_.swap(waits);
}

// ---- Routines ----------------------------------------------------------------------

void Engine::startRoutine(uint32_t script, std::coroutine_handle<Routine::promise_type> h) {
    ScriptRec* s = scriptRec(script);
    if (!h) return;
    // The engine owns the handle from here on, so a routine that is refused must have its frame
    // destroyed or it would leak.
    if (!s || !tables_.objects[s->object].activeInHierarchy) {
        // A routine of an object that is not active does not run.
        h.destroy();
        return;
    }
    // Resumed at once, so the body up to its first wait runs inside this call.
    resumeRoutine(sched_.addRoutine(h, s->object, tables_.objects[s->object].gen));
}

void Engine::resumeRoutine(uint32_t id) {
    Scheduler::RoutineRec* r = sched_.routine(id);
    if (!r) return;
    // A routine whose object has gone is dropped without being resumed. Whether the object is
    // active is tested only at the start, not here.
    if (r->killed || !tables_.live(r->object, r->objectGen)) {
        sched_.dropRoutine(id);
        return;
    }
    r->running = true;
    // The handle is copied because the record may move if the routine starts others.
    auto h = r->handle;
    h.resume();
    // The routine may have started others: look it up again.
    Scheduler::RoutineRec* again = sched_.routine(id);
    if (!again) return;
    again->running = false;
    // A routine killed during its own resume is freed only here, once it is suspended again;
    // destroying a running coroutine frame is undefined.
    if (h.done() || again->killed) sched_.dropRoutine(id);
}

// Waits store the routine's id, not its handle, so a wait that outlives its routine finds nothing
// in resumeRoutine. `seconds` is used only by the first kind.
void Engine::routineWait(uint32_t routine, detail::WaitKind kind, double seconds) {
    switch (kind) {
        case detail::WaitKind::Seconds:
            sched_.schedule(Scheduler::Timed::Wait, gameTime_ + seconds, frame_).routine = routine;
            break;
        case detail::WaitKind::NextFrame:
            sched_.waitNextFrame(routine, frame_, inEndOfFrame_);
            break;
        case detail::WaitKind::EndOfFrame:
            sched_.waitEndOfFrame(routine, frame_, inEndOfFrame_);
            break;
    }
}

// ---- Step 6: end of frame ------------------------------------------------------------

void Engine::stepEndOfFrame() {
    inEndOfFrame_ = true;
    std::vector<Scheduler::FrameWait> now;
    now.swap(endWaitsBuf_);
    now.clear();
    sched_.takeEndWaits(frame_, now);
    // These routines run before the destructions, so they can still reach objects due to be
    // removed in this frame.
    for (const Scheduler::FrameWait& w : now) resumeRoutine(w.routine);
    endWaitsBuf_.swap(now);

    applyDestructions();

    // Switching frees objects and scripts at once, so it has to wait until the hook lists and
    // routines of this frame are done with.
    if (scenes_.immediatePending()) switchTo(scenes_.takeImmediate(), false);
    scenes_.progress(frame_, [this](std::shared_ptr<const SceneDesc> desc, std::shared_ptr<const nav::PreparedNav> nav) {
        switchTo(std::move(desc), true, std::move(nav));
    });
    inEndOfFrame_ = false;
}

// ---- Scenes ----------------------------------------------------------------------------

void Engine::switchTo(std::shared_ptr<const SceneDesc> scene, bool async,
                      std::shared_ptr<const nav::PreparedNav> nav) {
    // The replaced objects' destroyed hooks, in scene order, before `loaded`.
    std::vector<uint32_t> order = sceneOrder();
    std::vector<uint32_t> keptRoots;
    std::vector<uint32_t> replaced;
    for (uint32_t o : order) {
        ObjectRec& rec = tables_.objects[o];
        bool keptHere = false;
        // Index 0 stands for no object and ends the walk up. An object survives if it or any
        // ancestor is marked as kept.
        for (uint32_t a = o; a; a = tables_.objects[a].parent)
            if (tables_.objects[a].kept) { keptHere = true; break; }
        if (keptHere) {
            // Only the topmost kept object is listed. If A and its child B are both marked, B
            // finds A above it and just A becomes a root, with B still below it.
            if (rec.kept && !(rec.parent && [&] {
                    for (uint32_t a = rec.parent; a; a = tables_.objects[a].parent)
                        if (tables_.objects[a].kept) return true;
                    return false;
                }()))
                keptRoots.push_back(o);
        } else {
            replaced.push_back(o);
        }
    }
    // All the hooks run before anything is freed, so each can still reach the other objects being
    // replaced.
    for (uint32_t o : replaced) {
        for (const ComponentRec& c : tables_.objects[o].comps) {
            if (c.type != ComponentType::Count) continue;
            ScriptRec& s = tables_.scripts[c.script];
            if (s.alive && s.createdHook && s.cls->onDestroy) s.cls->onDestroy(s.inst);
        }
    }
    // Kept objects that are not roots become roots with their world pose.
    for (uint32_t o : keptRoots)
        if (tables_.objects[o].parent) setParent(o, 0, true);
    // Remove everything else, templates included.
    std::vector<uint32_t> doomed;
    // Scans the table as it stands now, which also catches objects the hooks above have just made.
    // Kept objects were detached first, so none of them still has a parent that is about to be
    // freed.
    for (uint32_t i = 1; i < tables_.objects.size(); ++i) {
        ObjectRec& rec = tables_.objects[i];
        if (!rec.alive) continue;
        bool keptHere = false;
        // A template is removed even when it sits below a kept object.
        if (!rec.isTemplate)
            for (uint32_t a = i; a; a = tables_.objects[a].parent)
                if (tables_.objects[a].kept) { keptHere = true; break; }
        if (!keptHere) doomed.push_back(i);
    }
    for (uint32_t o : doomed) {
        sched_.killRoutinesOf(o);
        freeObject(o);
    }
    // Kept objects come first in the new scene order, in their previous order.
    tables_.roots = keptRoots;
    // Entries of kept objects stay, so their delayed calls and waits carry on into the new scene.
    sched_.dropDeadEntries([&](uint32_t o, uint32_t gen) {
        return tables_.objects[o].alive && tables_.objects[o].gen == gen;
    });
    // Done after the freeing, because kept objects still need the description of the scene they
    // came from.
    scenes_.dropUnused(tables_);
    tables_.orderDirty = true;
    // The update list holds raw instance pointers, some of them now freed, so it must be rebuilt
    // before it is walked again.
    tables_.hookListsDirty = true;

    // A new physics world for the new scene order; pairs and ignored pairs of
    // colliders that live on carry over.
    physics_.newScene();
    navSceneSwitched(*scene, std::move(nav));

    // The new scene.
    scenes_.openInstance(scene);
    const int inst = scenes_.current();
    std::vector<std::string> clashes;
    SceneBuilder builder(*this, inst);
    // Objects are built here, but their creation hooks wait for runCreate below. The hooks then
    // find the whole scene in place, and the `loaded` line comes before anything they write.
    std::vector<uint32_t> created = builder.buildScene(clashes);

    settings_.setSceneSkybox(scene->settings.skybox);  // a new scene brings its own sky, writing nothing
    EventLine l = event("scene");
    l.str("op", "loaded").str("name", scene->name).boolean("async", async);
    emit(l);
    for (const std::string& c : clashes) error(c);
    runCreate(created);
    // Comes after the creation hooks, so a hook can still change a source before it wakes.
    audio_.awake(created);
}

// ---- Scripts --------------------------------------------------------------------------

void Engine::runAction(uint32_t script, uint16_t action, const ActionArg& arg) {
    ScriptRec* s = scriptRec(script);
    // A script that has gone or an index out of range is ignored without an error.
    if (!s || action >= s->cls->actions.size()) return;
    s->cls->actions[action](s->inst, arg);
}

void Engine::runBindings(const std::vector<Binding>& bindings, const ActionArg* override) {
    for (const Binding& b : bindings) {
        if (!b.target || !tables_.objects[b.target].alive || tables_.objects[b.target].gen != b.targetGen) continue;
        const ObjectRec& o = tables_.objects[b.target];
        for (const ComponentRec& c : o.comps) {
            if (c.type != ComponentType::Count) continue;
            const ScriptRec& s = tables_.scripts[c.script];
            if (s.cls->schema.name != b.script) continue;
            const auto& acts = s.cls->schema.actions;
            for (size_t i = 0; i < acts.size(); ++i) {
                if (acts[i].name != b.action) continue;
                ActionArg a = b.arg;
                // The override fills in only for a binding without an argument of its own: given
                // 0.7, such a binding passes 0.7, while one with a fixed 1 still passes 1.
                if (override && !b.hasArg) a = *override;
                runAction(c.script, static_cast<uint16_t>(i), a);
                break;
            }
            // Only the first script of the class on the object is considered, even if it lacks the
            // action. Leaving here also avoids using `o` and `c` after an action that may have
            // changed the tables.
            break;
        }
    }
}

// Sites are appended and looked up by index, so an id stays valid as the list grows.
uint32_t Engine::newSite(uint32_t script, std::string field) {
    sites_.push_back({script, std::move(field), false});
    return static_cast<uint32_t>(sites_.size() - 1);
}

// Each site reports at most once, so an unset field read in every frame gives one error line.
void Engine::reportSite(uint32_t site) {
    if (site == 0 || site >= sites_.size() || sites_[site].reported) return;
    Site& s = sites_[site];
    s.reported = true;
    const ScriptRec& rec = tables_.scripts[s.script];
    std::string who = rec.cls ? rec.cls->schema.name : std::string("script");
    error(who + " on " + objectName(rec.object) + ": field " + s.field + " is not set");
}

// ---- Global settings ------------------------------------------------------------------

void Engine::setSkybox(std::string_view material) {
    const SceneDesc* desc = openSceneDesc();
    auto m = desc ? desc->materials.find(std::string(material)) : decltype(desc->materials.end()){};
    // With no open scene `m` is a default-made iterator that must not be compared, so the test of
    // `desc` has to come first.
    if (!desc || m == desc->materials.end() || m->second.kind != MaterialKind::Skybox) {
        error("no sky material \"" + std::string(material) + "\" in the scene");
        return;
    }
    settings_.setSkybox(material);
}

// Setting the value already in force writes no trace line.
void Engine::setTimeScale(float s) {
    if (s == timeScale_) return;
    timeScale_ = s;
    EventLine l = event("timescale");
    l.number("value", s);
    emit(l);
}

int32_t Engine::storeGet(std::string_view key, int32_t fallback) const { return store_.getOr(key, fallback); }
bool Engine::storeHas(std::string_view key) const { return store_.has(key); }

// The trace line is written whether or not the store accepted the value; a failure adds an error
// line after it.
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

// Only raises a flag and writes the line. The current frame still runs to its end, and the caller
// is expected to check quitRequested.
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
    // Kept only on request, since without someone taking the messages the list would grow for the
    // whole run.
    if (keepLog_) logged_.emplace_back(message);
}


int Engine::randomRange(int a, int b) {
    // `b` is exclusive. An empty or reversed range returns `a` and leaves the generator where it
    // was, so it does not shift later numbers.
    if (b <= a) return a;
    // xorshift64*: the same sequence on every library and platform.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    uint64_t r = rng_ * 0x2545F4914F6CDD1Dull;
    // Widened before subtracting, because b - a can overflow an int: from -2000000000 to
    // 2000000000 the span is 4000000000. With a = 3 and b = 7 the span is 4 and the results are 3
    // to 6.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    return static_cast<int>(a + static_cast<int64_t>((r >> 11) % span));
}

}  // namespace dusk::engine
