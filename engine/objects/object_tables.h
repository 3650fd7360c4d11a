#pragma once
// The engine's object tables: object records, their components' run-time
// state, script records, ids and scene order, and the transform reads that
// need nothing but the tables. Private to the engine.

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/script/class_info.h"
#include "engine/script/schema.h"
#include "platform/handles.h"
#include "platform/math.h"
#include "platform/physics.h"
#include "platform/script.h"

namespace dusk::engine {

/// Equal to the bit: what a write must differ by to count as a change.
inline bool sameBits(float a, float b) {
    uint32_t x, y;  // (std::bit_cast is missing from the web build's library)
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}
inline bool sameBits(Vec3 a, Vec3 b) { return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z); }
inline bool sameBits(Quat a, Quat b) {
    return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z) && sameBits(a.w, b.w);
}

struct SceneDesc;
struct ComponentDesc;
namespace anim {
class Animator;
class ClipPlayer;
}  // namespace anim
namespace physics {
struct TriMesh;
}  // namespace physics

/// A bound action: a button click, a slider change.
struct Binding {
    uint32_t target = 0;  // object index (0: none)
    uint32_t targetGen = 0;
    std::string script;
    std::string action;
    ParamKind param = ParamKind::None;
    bool hasArg = false;
    ActionArg arg;
};

struct TextState {
    std::string text;
    Color color;
    float size = 24;
    bool rich = false;
};
struct ImageState {
    Color color;
};
struct ButtonState {
    bool interactable = true;
    std::vector<Binding> onClick;
};
struct SliderState {
    float min = 0, max = 1, value = 1;
    std::vector<Binding> onValueChanged;
};
struct TextInputState {
    std::string text;
    std::string placeholder;
};
struct LightState {
    float intensity = 1;
};
// Shared so that a component record can be copied around; each component
// still owns its own instance.
struct AnimatorState {
    std::shared_ptr<anim::Animator> rt;
};
struct ClipState {
    std::shared_ptr<anim::ClipPlayer> rt;
};
/// The engine's model of an audio source; sound output is the windowed
/// player's business.
struct AudioState {
    std::string clip;  // key in the scene's `clips`, empty for none
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false;
    bool playing = false;
};
/// Colliders, rigid bodies, hinges and character bodies: what scripts may
/// change at run time (the physics world is built from this each sync).
struct PhysicsState {
    bool trigger = false;  // colliders
    bool kinematic = false;  // Rigidbody
    bool gravity = true;
    float mass = 1;
    bool useMotor = false;  // HingeJoint
    JointMotor motor;
    uint32_t connected = 0, connectedGen = 0;  // the other body's object; 0: the world
    Vec3 walk;  // CharacterBody: world units a second
    std::shared_ptr<const physics::TriMesh> mesh;  // MeshCollider, built for `meshScale`
    Vec3 meshScale;
    bool meshOnDynamicReported = false;
};
/// The first-person controller's settings that scripts may change.
struct ControllerState {
    float jumpSpeed = 5;
};
/// Components whose behaviour comes with later work keep only their flag.
struct PlainState {};

using ComponentState = std::variant<PlainState, TextState, ImageState, ButtonState, SliderState,
                                    TextInputState, LightState, AnimatorState, ClipState, AudioState, PhysicsState,
                                    ControllerState>;

struct ComponentRec {
    ComponentType type = ComponentType::Count;  // Count: a script
    bool enabled = true;
    uint32_t script = 0;  // script id, for scripts
    const ComponentDesc* desc = nullptr;  // its scene settings (the scene outlives it)
    ComponentState state;
};

struct ObjectRec {
    uint32_t gen = 1;
    bool alive = false;
    std::string id;
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool activeSelf = true;
    bool activeInHierarchy = false;  // cached; templates are never active
    bool created = false;            // on-creation hooks have run
    bool kept = false;               // survives scene changes
    bool isTemplate = false;
    bool destroyQueued = false;
    int scene = 0;  // scene instance it belongs to (templates and copies too)
    Vec3 lpos;
    Quat lrot;
    Vec3 lscale{1, 1, 1};
    // Transform::rotate's last turn by its angles' bits: a steady spin turns
    // by the same angles every frame.
    bool hasTurn = false;
    Vec3 turnDegrees;
    Quat turn;
    uint32_t parent = 0;
    std::vector<uint32_t> children;
    std::vector<ComponentRec> comps;
};

struct ScriptRec {
    uint32_t gen = 1;
    bool alive = false;
    Script* inst = nullptr;
    const ClassInfo* cls = nullptr;
    uint32_t object = 0;
    uint16_t slot = 0;
    bool started = false;
    bool createdHook = false;
};

/// Every record of the open scenes. Index 0 of each table is the null entry,
/// so that 0 can mean "none" everywhere. The tables are plain data the
/// engine's parts share; what needs only them lives here.
class ObjectTables {
public:
    ObjectTables();

    std::vector<ObjectRec> objects;
    std::vector<uint32_t> freeObjects;
    std::vector<ScriptRec> scripts;
    std::vector<uint32_t> freeScripts;
    std::vector<uint32_t> roots;  // top-level objects, in scene order
    std::unordered_map<std::string, uint32_t> ids;
    /// The hierarchy changed: scene order is rebuilt at the next read.
    bool orderDirty = true;
    /// Scripts, components or the order changed: the engine's hook lists are rebuilt.
    bool hookListsDirty = true;

    /// Scene order as it stands: depth first from the roots, children in order.
    const std::vector<uint32_t>& sceneOrder();

    /// The object with this id in the open scenes (0: none).
    uint32_t findObject(std::string_view id) const;
    /// A live object, or null.
    const ObjectRec* object(uint32_t index) const;
    bool live(uint32_t object, uint32_t gen) const {
        return object && object < objects.size() && objects[object].alive && objects[object].gen == gen;
    }
    HandleId handleOf(uint32_t object) const;
    /// The live object a handle names, or null (no error for an unset field).
    ObjectRec* resolveQuiet(HandleId id);
    const std::string& objectName(uint32_t object) const;  // its id as traces write it
    ScriptRec* scriptRec(uint32_t id);
    const ClassInfo* classOf(uint32_t script) const;

    /// The object and everything below it, depth first.
    void collectSubtree(uint32_t object, std::vector<uint32_t>& out) const;
    bool isAncestor(uint32_t maybeAncestor, uint32_t object) const;
    /// The object at a "childId/..." path below `object` ("" is the object itself).
    uint32_t findBelow(uint32_t object, std::string_view path) const;

    Vec3 worldPosition(uint32_t object) const;
    Quat worldRotation(uint32_t object) const;
    Vec3 worldScale(uint32_t object) const;

private:
    void rebuildOrder();
    std::vector<uint32_t> order_;
};

}  // namespace dusk::engine
