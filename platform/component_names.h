#pragma once
// The component kinds by the names scene files give them in "type" and
// traces write: the one list of those names. Handles name their kind from it;
// the engine's ComponentType follows its order (checked where both are seen).

#include <array>
#include <string_view>

namespace dusk::component_names {

inline constexpr std::string_view Rigidbody = "Rigidbody";
inline constexpr std::string_view BoxCollider = "BoxCollider";
inline constexpr std::string_view SphereCollider = "SphereCollider";
inline constexpr std::string_view CapsuleCollider = "CapsuleCollider";
inline constexpr std::string_view MeshCollider = "MeshCollider";
inline constexpr std::string_view CharacterBody = "CharacterBody";
inline constexpr std::string_view FirstPersonController = "FirstPersonController";
inline constexpr std::string_view NavAgent = "NavAgent";
inline constexpr std::string_view Animator = "Animator";
inline constexpr std::string_view ClipAnimation = "ClipAnimation";
inline constexpr std::string_view AudioSource = "AudioSource";
inline constexpr std::string_view Light = "Light";
inline constexpr std::string_view Camera = "Camera";
inline constexpr std::string_view HingeJoint = "HingeJoint";
inline constexpr std::string_view Mesh = "Mesh";
inline constexpr std::string_view Rect = "Rect";
inline constexpr std::string_view Panel = "Panel";
inline constexpr std::string_view Image = "Image";
inline constexpr std::string_view Text = "Text";
inline constexpr std::string_view Button = "Button";
inline constexpr std::string_view Slider = "Slider";
inline constexpr std::string_view TextInput = "TextInput";
inline constexpr std::string_view TouchButton = "TouchButton";
inline constexpr std::string_view Joystick = "Joystick";
inline constexpr std::string_view LookPad = "LookPad";

/// Every kind, in ComponentType order.
inline constexpr std::array kAll = {
    Rigidbody, BoxCollider, SphereCollider, CapsuleCollider, MeshCollider, CharacterBody,
    FirstPersonController, NavAgent, Animator, ClipAnimation, AudioSource, Light, Camera,
    HingeJoint, Mesh, Rect, Panel, Image, Text, Button, Slider, TextInput, TouchButton, Joystick,
    LookPad,
};

}  // namespace dusk::component_names
