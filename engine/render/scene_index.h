#pragma once
// Which loaded scene a component's settings came from, so the renderer can
// find that scene's materials and settings (ambient, fog, sky). Scenes are
// added as they are read; those the engine has let go of drop out by
// themselves, since only weak references are kept.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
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

/// Passes scenes through from another source and keeps note of each one
/// read, so the renderer (and the sound) can find materials, settings and
/// clips. Loads may run on the engine's worker thread; the main thread
/// collects the notes before drawing.
class NotingSceneSource final : public engine::SceneSource {
public:
    explicit NotingSceneSource(std::unique_ptr<engine::SceneSource> inner) : inner_(std::move(inner)) {}

    std::shared_ptr<const engine::SceneDesc> load(std::string_view name, std::string& errors) const override;
    std::string locate(std::string_view name) const override { return inner_->locate(name); }
    std::shared_ptr<const engine::SceneDesc> loadText(std::string_view text, const std::string& file,
                                                      std::string& errors) const override;
    /// Hands the scenes read since the last call to the index.
    void collect(SceneIndex& index);

private:
    std::shared_ptr<const engine::SceneDesc> note(std::shared_ptr<const engine::SceneDesc> s) const;

    std::unique_ptr<engine::SceneSource> inner_;
    mutable std::mutex mutex_;
    mutable std::vector<std::shared_ptr<const engine::SceneDesc>> fresh_;
};

}  // namespace dusk::render
