#include "engine/render/scene_index.h"

#include <algorithm>

namespace dusk::render {

void SceneIndex::add(const std::shared_ptr<const engine::SceneDesc>& scene) {
    if (!scene) return;
    prune();
    scenes_.push_back({scene, scene.get()});
    for (const engine::ObjectDesc& o : scene->objects)
        for (const engine::ComponentDesc& c : o.components) owner_[&c] = scene.get();
}

void SceneIndex::prune() {
    auto dead = std::stable_partition(scenes_.begin(), scenes_.end(),
                                      [](const Entry& e) { return !e.scene.expired(); });
    for (auto it = dead; it != scenes_.end(); ++it) {
        const engine::SceneDesc* gone = it->raw;
        std::erase_if(owner_, [gone](const auto& kv) { return kv.second == gone; });
    }
    scenes_.erase(dead, scenes_.end());
}

const engine::SceneDesc* SceneIndex::sceneOf(const engine::ComponentDesc* component) {
    auto it = owner_.find(component);
    if (it == owner_.end()) return nullptr;
    // A scene let go of may have freed its components, and its address may
    // be reused: trust the entry only while the scene is alive.
    for (const Entry& e : scenes_)
        if (e.raw == it->second) return e.scene.expired() ? nullptr : e.raw;
    return nullptr;
}

const engine::SceneDesc* SceneIndex::latest() {
    prune();
    return scenes_.empty() ? nullptr : scenes_.back().raw;
}

}  // namespace dusk::render
