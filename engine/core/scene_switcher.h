#pragma once
// The scene switcher's bookkeeping: the scene instances that own objects
// (each opening of a scene gets a number never reused), the immediate load
// waiting for the end of the frame, and background loads with their
// progress. The engine does the switch itself: it owns the objects.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/trace_out.h"
#include "platform/handles.h"

namespace dusk::engine {

struct SceneDesc;
struct AnimAssets;
class SceneSource;
class ObjectTables;
class PreparedLoad;
namespace nav {
struct PreparedNav;
}  // namespace nav
struct EngineOptions;

/// One opening of a scene, alive while any of its objects is.
struct SceneInstance {
    std::shared_ptr<const SceneDesc> desc;
    std::string name;
    std::vector<HandleId> descToObject;        // desc index -> object (templates included)
    std::shared_ptr<AnimAssets> anims;         // clips and machines, shared by every component of the scene
    std::unordered_map<uint32_t, int> copies;  // template object -> copies made
};

class SceneSwitcher {
public:
    SceneSwitcher(const SceneSource& source, TraceWriter& out, const EngineOptions& options);
    ~SceneSwitcher();
    SceneSwitcher(const SceneSwitcher&) = delete;
    SceneSwitcher& operator=(const SceneSwitcher&) = delete;

    // ---- Instances --------------------------------------------------------------------
    /// A new instance for `desc`, which becomes the open scene.
    SceneInstance& openInstance(std::shared_ptr<const SceneDesc> desc);
    SceneInstance* instance(int id);
    /// The open scene's instance number.
    int current() const { return current_; }
    /// Forgets the instances no live object belongs to.
    void dropUnused(const ObjectTables& tables);
    const SceneDesc* descOf(int instance) const;
    /// The open scene's description (its settings: ambient, fog, sky).
    const SceneDesc* openSceneDesc() const { return descOf(current_); }
    /// Whether queries hit triggers, as the open scene says.
    bool queriesHitTriggers() const;
    /// A layer's number by name in any open scene ("Default" is 0), or -1.
    int layerIndex(std::string_view name) const;

    // ---- Loads ------------------------------------------------------------------------
    /// `load` for an immediate switch: read and validated at the request,
    /// switched in at the end of the frame (of several, the last).
    void loadImmediate(std::string_view name);
    std::shared_ptr<const SceneDesc> takeImmediate() { return std::move(immediate_); }
    bool immediatePending() const { return immediate_ != nullptr; }
    /// A background load asked for in `frame`; its operation number.
    uint32_t loadBackground(std::string_view name, int64_t frame);
    /// Once per frame, at its end: advances the loads and hands each that is
    /// ready to `switchTo` with the navigation mesh baked with it, in the
    /// order they are ready.
    using SwitchTo = std::function<void(std::shared_ptr<const SceneDesc>, std::shared_ptr<const nav::PreparedNav>)>;
    void progress(int64_t frame, const SwitchTo& switchTo);
    bool asyncDone(uint32_t op) const;
    float asyncProgress(uint32_t op) const;
    bool backgroundLoadPending() const;

private:
    struct BackgroundLoad;

    const SceneSource& source_;
    TraceWriter& out_;
    const EngineOptions& options_;
    std::map<int, SceneInstance> instances_;
    int counter_ = 0;
    int current_ = 0;
    std::shared_ptr<const SceneDesc> immediate_;
    std::vector<std::unique_ptr<BackgroundLoad>> loads_;
    uint32_t nextLoad_ = 1;
};

}  // namespace dusk::engine
