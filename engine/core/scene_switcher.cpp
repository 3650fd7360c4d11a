// Scene instances and loads: what is asked for, how far it has come, and
// when it is ready to be switched in.

#include "engine/core/scene_switcher.h"

#include "engine/core/background_load.h"
#include "engine/core/engine.h"
#include "engine/nav/scene_geometry.h"
#include "engine/scene/scene_desc.h"

namespace dusk::engine {

// Numbers the openings of scenes and follows loads from request to hand-over. An immediate load is
// read at once and parked in immediate_ until it is taken; a background load becomes an entry in
// loads_, which progress() advances until its description and navigation data go to the callback.
// Object records carry the number given by openInstance(), which is how dropUnused() finds
// instances that have lost their objects. The source, trace writer and options are held by
// reference and must outlive the switcher.
SceneSwitcher::SceneSwitcher(const SceneSource& source, TraceWriter& out, const EngineOptions& options)
    : source_(source), out_(out), options_(options) {}

// Defaulted here because BackgroundLoad is incomplete in the header, and unique_ptr needs the full
// type to delete it.
SceneSwitcher::~SceneSwitcher() = default;

// ---- Instances ---------------------------------------------------------------------------

SceneInstance& SceneSwitcher::openInstance(std::shared_ptr<const SceneDesc> desc) {
    // Numbers start at 1, so the initial current_ of 0 matches no instance.
    current_ = ++counter_;
    SceneInstance& si = instances_[current_];
    si.name = desc->name;
    si.desc = std::move(desc);
    return si;
}

SceneInstance* SceneSwitcher::instance(int id) {
    auto it = instances_.find(id);
    return it == instances_.end() ? nullptr : &it->second;
}

// A record that is no longer alive does not hold its instance, and the open scene gets no
// exemption: a new instance needs its objects in the tables before this runs.
void SceneSwitcher::dropUnused(const ObjectTables& tables) {
    for (auto it = instances_.begin(); it != instances_.end();) {
        bool used = false;
        for (const ObjectRec& rec : tables.objects)
            if (rec.alive && rec.scene == it->first) { used = true; break; }
        it = used ? std::next(it) : instances_.erase(it);
    }
}

const SceneDesc* SceneSwitcher::descOf(int instance) const {
    auto it = instances_.find(instance);
    return it == instances_.end() ? nullptr : it->second.desc.get();
}

bool SceneSwitcher::queriesHitTriggers() const {
    const SceneDesc* desc = openSceneDesc();
    return !desc || desc->settings.queriesHitTriggers;
}

int SceneSwitcher::layerIndex(std::string_view name) const {
    // The map is walked by ascending number, so when two scenes define the same layer name, the
    // older instance's index wins.
    for (const auto& [id, si] : instances_) {
        if (!si.desc) continue;
        for (const auto& [index, layer] : si.desc->layers)
            if (layer == name) return index;
    }
    return name == "Default" ? 0 : -1;
}

// ---- Loads -------------------------------------------------------------------------------

void SceneSwitcher::loadImmediate(std::string_view name) {
    EventLine l = out_.event("scene");
    l.str("op", "load").str("name", name).boolean("async", false);
    out_.emit(l);
    // Read and validated at the request, so its error follows `load`.
    std::string errors;
    auto desc = source_.load(name, errors);
    if (!desc) {
        out_.error(errors.empty() ? "no scene named \"" + std::string(name) + "\"" : errors);
        // An earlier request still parked in immediate_ survives this failure.
        return;
    }
    immediate_ = std::move(desc);  // of several in one frame, the last is taken
}

// The entry stays in loads_ after it finishes or fails, so its operation number can still be asked
// about later.
struct SceneSwitcher::BackgroundLoad {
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

uint32_t SceneSwitcher::loadBackground(std::string_view name, int64_t frame) {
    EventLine l = out_.event("scene");
    l.str("op", "load").str("name", name).boolean("async", true);
    out_.emit(l);
    auto load = std::make_unique<BackgroundLoad>();
    load->id = nextLoad_++;
    load->name = std::string(name);
    load->requestFrame = frame;
    if (options_.loadMode == LoadMode::Scheduled) {
        std::string errors;
        load->desc = source_.load(name, errors);
        if (!load->desc) {
            out_.error(errors.empty() ? "no scene named \"" + load->name + "\"" : errors);
            load->failed = true;
        } else if (load->nav = nav::prepareNav(*load->desc); options_.loadFrames <= 0) {
            // desc is still held although done is set, so progress() does not skip the entry and
            // still hands it over.
            load->done = true;
            load->progress = 1;
        } else {
            load->progress = 1.0f / static_cast<float>(options_.loadFrames);
        }
    } else {
        load->prepared = startPreparedLoad(source_, load->name, options_.loadMode == LoadMode::Thread);
    }
    uint32_t id = load->id;
    loads_.push_back(std::move(load));
    return id;
}

void SceneSwitcher::progress(int64_t frame, const SwitchTo& switchTo) {
    // Loads finish in the order they are ready; the later replaces the earlier.
    for (auto& lp : loads_) {
        BackgroundLoad& l = *lp;
        if (l.failed || (l.done && !l.desc)) continue;
        bool ready = false;
        if (options_.loadMode == LoadMode::Scheduled) {
            // With loadFrames 3 and a request in frame 10, the load is ready at the end of frame
            // 12.
            int n = options_.loadFrames;
            if (n <= 0) ready = frame >= l.requestFrame;
            else ready = frame >= l.requestFrame + n - 1;
        } else {
            PreparedLoad& p = *l.prepared;
            p.step();
            l.progress = p.progress();
            if (p.failed()) {
                out_.error(p.errors());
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
                // For that request, progress starts at 1/3; the end of frame 10 gives k = 2 and
                // 2/3, the end of frame 11 gives 3/3.
                int64_t k = frame - l.requestFrame + 2;  // next frame's k
                l.progress = static_cast<float>(k) / static_cast<float>(options_.loadFrames);
            }
            continue;
        }
        // The entry is marked finished before the callback, so code run by the switch already sees
        // it done; the emptied desc keeps later frames from switching it in again.
        auto desc = std::move(l.desc);
        l.desc.reset();
        l.done = true;
        l.progress = 1;
        switchTo(std::move(desc), std::move(l.nav));
    }
}

bool SceneSwitcher::asyncDone(uint32_t op) const {
    for (const auto& l : loads_)
        if (l->id == op) return l->done;
    return false;
}

float SceneSwitcher::asyncProgress(uint32_t op) const {
    for (const auto& l : loads_)
        if (l->id == op) return l->failed ? 0.0f : l->progress;
    return 0;
}

bool SceneSwitcher::backgroundLoadPending() const {
    for (const auto& l : loads_)
        if (!l->failed && !l->done) return true;
    return false;
}

}  // namespace dusk::engine
