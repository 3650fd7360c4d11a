/*
 * Maps component addresses back to their owning scene. NotingSceneSource queues each non-null
 * scene it loads under a mutex, holding it strongly until collect passes it to a SceneIndex. The
 * index has no lock, so its calls must not overlap across threads.
 */
#include "engine/render/scene_index.h"

#include <algorithm>

namespace dusk::render {

void SceneIndex::add(const std::shared_ptr<const engine::SceneDesc>& scene) {
    if (!scene) return;
    // Dead entries go first: a new scene could reuse a dead one's address, and a later prune would
    // then erase the new scene's owners.
    prune();
    scenes_.push_back({scene, scene.get()});
    for (const engine::ObjectDesc& o : scene->objects)
        for (const engine::ComponentDesc& c : o.components) owner_[&c] = scene.get();
}

void SceneIndex::prune() {
    // Stable, so load order survives and latest can take the back entry.
    auto dead = std::stable_partition(scenes_.begin(), scenes_.end(),
                                      [](const Entry& e) { return !e.scene.expired(); });
    // Owners are erased while the dead entries still hold the raw addresses to match.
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

std::shared_ptr<const engine::SceneDesc> NotingSceneSource::load(std::string_view name, std::string& errors) const {
    return note(inner_->load(name, errors));
}

std::shared_ptr<const engine::SceneDesc> NotingSceneSource::loadText(std::string_view text, const std::string& file,
                                                                     std::string& errors) const {
    return note(inner_->loadText(text, file, errors));
}

void NotingSceneSource::collect(SceneIndex& index) {
    std::vector<std::shared_ptr<const engine::SceneDesc>> fresh;
    {
        std::lock_guard lock(mutex_);
        // Swapping keeps the lock short, so loads need not wait while scenes are indexed.
        fresh.swap(fresh_);
    }
    for (const auto& s : fresh) index.add(s);
}

std::shared_ptr<const engine::SceneDesc> NotingSceneSource::note(std::shared_ptr<const engine::SceneDesc> s) const {
    if (s) {
        std::lock_guard lock(mutex_);
        fresh_.push_back(s);
    }
    return s;
}

}  // namespace dusk::render
