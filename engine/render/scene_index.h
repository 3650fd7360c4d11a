#pragma once
// Which loaded scene a component's settings came from, so the renderer can
// find that scene's materials and settings (ambient, fog, sky). Scenes are
// added as they are read; those the engine has let go of drop out by
// themselves, since only weak references are kept.

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/scene/scene_desc.h"

namespace dusk::render {

class SceneIndex {
public:
    void add(const std::shared_ptr<const engine::SceneDesc>& scene);
    /// The scene holding this component description, or null.
    const engine::SceneDesc* sceneOf(const engine::ComponentDesc* component);
    /// The scene read last that is still alive, or null.
    const engine::SceneDesc* latest();

private:
    void prune();
    struct Entry {
        std::weak_ptr<const engine::SceneDesc> scene;
        const engine::SceneDesc* raw = nullptr;
    };
    std::vector<Entry> scenes_;
    std::unordered_map<const engine::ComponentDesc*, const engine::SceneDesc*> owner_;
};

}  // namespace dusk::render
