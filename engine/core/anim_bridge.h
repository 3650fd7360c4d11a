#pragma once
// Between the engine and the animation module: the scene's clips and state
// machines turned into the module's definitions once per scene, and the host
// through which a component writes its trace lines, runs its events and sets
// poses.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/anim_host.h"
#include "engine/anim/animator.h"
#include "engine/anim/clip.h"
#include "engine/anim/clip_player.h"

namespace dusk::engine {

class Engine;
struct SceneDesc;

/// Every clip and machine of one scene (its prefabs' included), shared by all
/// of its components and by copies made from its templates.
struct AnimAssets {
    std::map<std::string, std::shared_ptr<const anim::ClipDef>, std::less<>> clips;
    std::map<std::string, std::shared_ptr<const anim::MachineDef>, std::less<>> machines;
};

std::shared_ptr<AnimAssets> buildAnimAssets(const SceneDesc& scene);

/// Speaks for one animation component of one object.
class ComponentAnimHost final : public anim::AnimHost {
public:
    ComponentAnimHost(Engine& engine, uint32_t object) : engine_(engine), object_(object) {}

    void animPlay(std::string_view name) override;
    void animParam(std::string_view name, bool value) override;
    void animEnabled(bool enabled) override;
    void error(std::string_view message) override;
    void fireEvent(std::string_view script, std::string_view action) override;
    void setLocalPose(std::string_view path, anim::TrackProperty property, Vec3 value) override;

private:
    Engine& engine_;
    uint32_t object_;
};

}  // namespace dusk::engine
