#pragma once
// A scene file as loaded and validated: plain data with every default filled in
// and every reference resolved to an index into `SceneDesc::objects`. The
// runtime builds its objects from this; nothing here knows about JSON.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/physics/character_body.h"
#include "engine/script/schema.h"
#include "platform/math.h"
#include "platform/physics.h"
#include "platform/services.h"

namespace dusk::engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr bool operator==(const Vec2&) const = default;
};

/// A script field's scene value. Enumerations arrive as their int value, layer
/// masks as their bit mask, materials and clips as their key (Text), scene
/// objects, components, scripts and templates as an object index.
struct FieldValue {
    enum class Kind : uint8_t { Null, Int, Float, Bool, Text, Vec3, Color, Object, List };

    Kind kind = Kind::Null;
    int32_t i = 0;
    float f = 0;
    bool b = false;
    std::string text;
    dusk::Vec3 vec;
    dusk::Color color;
    int32_t object = -1;  // index into SceneDesc::objects; -1 for null
    std::vector<FieldValue> list;
};

/// One field a scene file sets: its index in ClassSchema::fields and its value.
struct FieldSetting {
    int32_t field = -1;
    FieldValue value;
};

/// A button click or slider change: runs `action` of the first `script` on
/// the target object.
struct BindingDesc {
    int32_t target = -1;
    std::string script;
    std::string action;
    ParamKind param = ParamKind::None;
    bool hasArg = false;
    FieldValue arg;  // Int, Float, Bool or Text as the parameter wants
};

// [SECTION] engine component settings, each with its defaults.

struct RigidbodyDesc { float mass = 1; bool kinematic = false; bool gravity = true; };
// Every collider also has two settings for the navigation bake: `nav` false
// leaves it out; `navDoor` marks a door's leaf, left out too, whose floor is
// walkable only while the leaf is a trigger or hidden.
struct BoxColliderDesc { dusk::Vec3 size{1, 1, 1}; dusk::Vec3 center; bool trigger = false; bool nav = true; bool navDoor = false; };
struct SphereColliderDesc { float radius = 0.5f; dusk::Vec3 center; bool trigger = false; bool nav = true; bool navDoor = false; };
struct CapsuleColliderDesc {
    float radius = 0.5f; float height = 2; dusk::Vec3 center; bool trigger = false; bool nav = true; bool navDoor = false;
};
/// `mesh` "self" uses the object's Mesh shape; otherwise the inline triangles.
struct MeshColliderDesc {
    bool self = true;
    std::vector<dusk::Vec3> vertices;
    std::vector<std::array<int32_t, 3>> triangles;
    bool trigger = false;
    bool nav = true;
    bool navDoor = false;
};
struct FirstPersonControllerDesc { float walkSpeed = 3; float runSpeed = 6; float jumpSpeed = 5; };
struct NavAgentDesc { float speed = 3.5f; float radius = 0.5f; float height = 2; float acceleration = 8; };
/// `controller`: a state machine key in `animations` (empty: none).
struct AnimatorDesc { std::string controller; };
struct ClipAnimationDesc { std::vector<std::string> clips; std::string defaultClip; };
struct AudioSourceDesc {
    std::string clip;  // key in `clips`, empty for none
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false;
    bool spatial = true;
    float minDistance = 1;
    float maxDistance = 50;
};
enum class LightKind : uint8_t { Directional, Point, Spot };
struct LightDesc {
    LightKind kind = LightKind::Point;
    float intensity = 1;
    dusk::Color color;
    float range = 10;
    float angle = 30;  // full cone, degrees
    ShadowQuality shadows = ShadowQuality::None;  // a light's own, capped by the quality level's
    // A lamp's flicker as drawn: how deep it dips (0 steady, 1 to black) and
    // the seed of its own rhythm.
    float flicker = 0;
    uint32_t flickerSeed = 0;
};
struct CameraPostDesc {
    float vignette = 0, grain = 0, exposure = 0, contrast = 1, saturation = 1;
    dusk::Color tint;
};
struct CameraDesc {
    float fov = 60;        // vertical, degrees
    bool enabled = true;   // the same as the component's `enabled`
    float nearPlane = 0.05f;
    float farPlane = 1000;  // further capped by the quality level's draw distance
    bool hasPost = false;
    CameraPostDesc post;
};
struct HingeJointDesc {
    int32_t connectedBody = -1;  // object with a Rigidbody; -1: the world
    dusk::Vec3 anchor;
    dusk::Vec3 axis{0, 1, 0};
    bool useMotor = false;
    JointMotor motor;
};
enum class MeshShape : uint8_t { Box, Sphere, Capsule, Plane, Cylinder };
/// A built-in `shape`, or a glTF `model` (a .gltf/.glb path under the content
/// folder; "" for none) drawn with the materials it carries, every one of
/// them replaced by `material` when that is given.
struct MeshDesc {
    MeshShape shape = MeshShape::Box;
    std::string material;
    std::string model;
};
struct RectDesc {
    Vec2 anchor{0.5f, 0.5f};
    Vec2 pos;
    Vec2 size{100, 30};
    Vec2 pivot{0.5f, 0.5f};
    bool fill = false;
    int32_t order = 0;
};
struct PanelDesc { dusk::Color color; };
struct ImageDesc {
    dusk::Color color;
    std::string image;  // a PNG under the content folder, fitted into the Rect, times `color`
};
enum class TextAlign : uint8_t { Left, Center, Right };
enum class TextVAlign : uint8_t { Top, Middle, Bottom };
struct TextDesc {
    std::string text;
    float size = 24;
    dusk::Color color;
    TextAlign align = TextAlign::Center;
    TextVAlign valign = TextVAlign::Middle;
    bool rich = false;
};
struct ButtonDesc { bool interactable = true; std::vector<BindingDesc> onClick; };
struct SliderDesc { float min = 0; float max = 1; float value = 1; std::vector<BindingDesc> onValueChanged; };
struct TextInputDesc { std::string text; std::string placeholder; };
/// Exactly one of `key` (E, Escape, Space, LeftShift) or `mouse` (0-2).
struct TouchButtonDesc { std::string key; int32_t mouse = -1; };
struct JoystickDesc { float radius = 80; float deadZone = 0.1f; };
struct LookPadDesc { float sensitivity = 0.15f; };

/// Alternative i + 1 belongs to ComponentType i; monostate for scripts.
using ComponentSettings = std::variant<std::monostate,
    RigidbodyDesc, BoxColliderDesc, SphereColliderDesc, CapsuleColliderDesc, MeshColliderDesc,
    CharacterBodyDesc, FirstPersonControllerDesc, NavAgentDesc, AnimatorDesc, ClipAnimationDesc,
    AudioSourceDesc, LightDesc, CameraDesc, HingeJointDesc, MeshDesc,
    RectDesc, PanelDesc, ImageDesc, TextDesc, ButtonDesc, SliderDesc, TextInputDesc,
    TouchButtonDesc, JoystickDesc, LookPadDesc>;
static_assert(std::variant_size_v<ComponentSettings> == static_cast<size_t>(ComponentType::Count) + 1);

struct ComponentDesc {
    bool isScript = false;
    ComponentType type = ComponentType::Count;  // engine components
    bool enabled = true;
    std::string script;                 // class name, for scripts
    const ClassSchema* schema = nullptr;  // for scripts; owned by the SchemaProvider
    std::vector<FieldSetting> fields;   // scene-set fields the file gives, in file order
    ComponentSettings settings;         // engine components
};

struct ObjectDesc {
    std::string id;    // "inst/inner" inside prefab instances
    std::string name;
    std::string tag = "Untagged";
    int32_t layer = 0;
    bool active = true;
    dusk::Vec3 position;
    dusk::Vec3 rotation;  // Euler degrees as written
    dusk::Vec3 scale{1, 1, 1};
    int32_t parent = -1;
    std::vector<int32_t> children;
    std::vector<ComponentDesc> components;
    bool isTemplate = false;  // part of a template tree
};

// [SECTION] scene-level data

struct FogDesc { dusk::Color color; float start = 0; float end = 100; };
/// The navigation mesh's bake: grid cell size, and the agent it is cut for.
struct NavBakeDesc {
    float cellSize = 0.2f;
    float agentRadius = 0.4f;
    float agentHeight = 1.8f;
    float agentClimb = 0.4f;
    float agentSlope = 45;
};
struct SceneSettingsDesc {
    std::string skybox;  // key of a sky in `materials`, empty for none
    bool queriesHitTriggers = true;
    dusk::Color ambient{0.1f, 0.1f, 0.12f, 1};
    bool hasFog = false;
    FogDesc fog;
    NavBakeDesc navigation;
    // The level's ambience bed: a sound file under the content folder that
    // the windowed player loops at the listener (empty: none), and its volume.
    std::string ambience;
    float ambienceVolume = 0.5f;
};

enum class MaterialKind : uint8_t { Skybox, Surface };
struct MaterialDesc {
    MaterialKind kind = MaterialKind::Surface;
    dusk::Color top{0, 0, 0, 1}, bottom{0, 0, 0, 1};  // sky
    dusk::Color color;                                 // surface
    dusk::Color emissive{0, 0, 0, 1};
    bool unlit = false;
    // Pictures under the content folder: a surface's colour texture (times
    // `color`) and normal map, repeated every `tile` metres along the surface;
    // a sky's panorama (longitude across, zenith to nadir down).
    std::string texture, normalMap;
    float tile = 1;
};

enum class TrackProperty : uint8_t { Position, Rotation, Scale };
struct TrackKey { float time = 0; dusk::Vec3 value; };
struct TrackDesc {
    std::string path;  // "childId/..." below the animated object; empty: the object itself
    TrackProperty property = TrackProperty::Position;
    std::vector<TrackKey> keys;  // sorted by time
};
struct ClipEventDesc { float time = 0; std::string script; std::string action; };
struct ClipDesc {
    float length = 0;
    bool loop = false;
    std::vector<TrackDesc> tracks;
    std::vector<ClipEventDesc> events;
};
struct TransitionDesc {
    std::string from;  // a state, or "any"
    std::string to;
    std::vector<std::pair<std::string, bool>> when;  // all must hold
};
struct StateMachineDesc {
    std::vector<std::pair<std::string, bool>> parameters;  // in file order, with start values
    std::string start;
    std::map<std::string, std::string> states;  // state -> clip key
    std::vector<TransitionDesc> transitions;
};
struct AnimationDesc {
    bool isStateMachine = false;
    ClipDesc clip;
    StateMachineDesc machine;
};

struct SceneDesc {
    std::string name;
    int32_t format = 1;
    std::string file;  // as the loader named it in messages
    std::map<int32_t, std::string> layers;
    SceneSettingsDesc settings;
    std::map<std::string, MaterialDesc> materials;
    std::map<std::string, std::string> clips;  // key -> path relative to the content folder
    std::map<std::string, AnimationDesc> animations;
    /// Scene objects in scene order, then the template trees, also depth first.
    std::vector<ObjectDesc> objects;
    std::vector<int32_t> templates;  // roots of the template trees, in order
};

}  // namespace dusk::engine
