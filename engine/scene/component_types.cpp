#include "engine/script/schema.h"

#include <array>

namespace dusk::engine {

namespace {
// Indexed by ComponentType; the names scene files write in "type".
constexpr std::array<std::string_view, static_cast<size_t>(ComponentType::Count)> kNames = {
    "Rigidbody", "BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider",
    "CharacterBody", "FirstPersonController", "NavAgent", "Animator", "ClipAnimation",
    "AudioSource", "Light", "Camera", "HingeJoint", "Mesh",
    "Rect", "Panel", "Image", "Text", "Button", "Slider", "TextInput",
    "TouchButton", "Joystick", "LookPad",
};
}  // namespace

std::string_view componentTypeName(ComponentType t) {
    auto i = static_cast<size_t>(t);
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

ComponentType componentTypeFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<ComponentType>(i);
    return ComponentType::Count;
}

}  // namespace dusk::engine
