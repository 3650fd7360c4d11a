#pragma once
// What the engine knows of a script class without running it: its fields and
// actions, in declared order. The scene loader validates scene files against
// it, the input reader checks `call` lines against it, the snapshot writer
// walks it. Built by the registry from each class's own tables.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dusk::engine {

/// Engine component kinds a scene file may name with "type": the physics
/// kinds, then the ones that move, animate, sound, light and look, then the UI
/// kinds and last the touch controls.
enum class ComponentType : uint8_t {
    Rigidbody, BoxCollider, SphereCollider, CapsuleCollider, MeshCollider,
    CharacterBody, FirstPersonController, NavAgent, Animator, ClipAnimation,
    AudioSource, Light, Camera, HingeJoint, Mesh,
    Rect, Panel, Image, Text, Button, Slider, TextInput,
    TouchButton, Joystick, LookPad,
    Count
};

/// "Rigidbody", "BoxCollider", ...; empty for Count.
std::string_view componentTypeName(ComponentType t);
/// The kind named by a scene file's "type", or Count when there is none.
ComponentType componentTypeFromName(std::string_view name);

enum class FieldKind : uint8_t {
    Int,        // 32-bit integer
    Float,      // 32-bit float
    Bool,
    Text,       // UTF-8 string
    Vec3,
    Color,
    LayerMask,  // integer bit mask; scene files may give names or indices
    Enum,       // one of enumMembers, by name or value
    Material,   // key in the scene's "materials"
    Clip,       // key in the scene's "clips"
    Object,     // scene object reference (object id)
    Transform,  // the transform of an object (object id)
    Component,  // the first component of `component` on an object
    Script,     // the first script of class `scriptClass` on an object
    Template,   // an entry of the scene's "templates"
    List,       // JSON array of `elem`
    Opaque,     // run-time state with no scene value (a load operation, a routine): null in snapshots
};

struct FieldSchema {
    std::string name;
    FieldKind kind = FieldKind::Int;
    FieldKind elem = FieldKind::Int;           // element kind, for List
    bool sceneSet = true;                       // false: run-time state, an unknown field to scene files
    bool sceneName = false;                     // a text naming a scene: `check` warns when no scene has it
    ComponentType component = ComponentType::Count;  // for Component (and List of Component)
    std::string scriptClass;                    // for Script (and List of Script)
    std::vector<std::pair<std::string, int>> enumMembers;  // for Enum, in declared order
};

enum class ParamKind : uint8_t { None, Int, Float, Bool, Text };

struct ActionSchema {
    std::string name;
    ParamKind param = ParamKind::None;
    bool isPublic = true;  // private actions are reached by delayed calls only
};

struct ClassSchema {
    std::string name;
    std::vector<FieldSchema> fields;
    std::vector<ActionSchema> actions;

    const FieldSchema* field(std::string_view n) const {
        for (const auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
    const ActionSchema* action(std::string_view n) const {
        for (const auto& a : actions)
            if (a.name == n) return &a;
        return nullptr;
    }
};

/// Looks script classes up by their exact, case-sensitive name.
class SchemaProvider {
public:
    virtual ~SchemaProvider() = default;
    virtual const ClassSchema* findClass(std::string_view name) const = 0;
};

}  // namespace dusk::engine
