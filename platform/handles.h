#pragma once
// Handles to scene objects, their transforms and their engine components.
//
// A handle is a small generational id. It stays safe after its target is
// destroyed: every operation on a destroyed or missing target does nothing and
// returns a neutral value (false, 0, "", a null handle). A handle that a scene
// file left unset remembers the script field it came from, so that the first
// use writes one `error` line naming that script and field.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/component_names.h"
#include "platform/math.h"

namespace dusk {

/// The raw id shared by every handle kind. All zeros is null.
struct HandleId {
    uint32_t index = 0;  // slot in the engine's object table; 0 is never used
    uint32_t gen = 0;    // generation of that slot when the handle was made
    uint32_t site = 0;   // the unset script field this came from (0: none)
    uint16_t slot = 0;   // component position on the object (component handles)
    uint16_t pad = 0;

    constexpr bool isNull() const { return index == 0; }
    constexpr bool operator==(const HandleId& o) const {
        return index == o.index && gen == o.gen && slot == o.slot;
    }
};

class Transform;
class Script;

namespace detail {
/// Implemented by the engine: the first component of engine kind `kind`
/// ("Rigidbody", "Collider" for any collider, ...) on an object; null if none.
HandleId findComponent(HandleId object, std::string_view kind);
/// The scripts on an object, in component order (none if it is gone).
size_t scriptsOn(HandleId object, Script** out, size_t max);
}  // namespace detail

class GameObject {
public:
    constexpr GameObject() = default;
    constexpr explicit GameObject(HandleId id) : id_(id) {}

    /// True while the object exists.
    bool valid() const;
    explicit operator bool() const { return valid(); }
    bool operator==(const GameObject& o) const { return id_ == o.id_; }

    void setActive(bool active) const;
    bool activeSelf() const;
    bool activeInHierarchy() const;

    std::string id() const;
    std::string name() const;
    std::string tag() const;
    bool compareTag(std::string_view tag) const;
    int layer() const;
    /// Outside 0-31 writes `error` and changes nothing.
    void setLayer(int layer) const;

    Transform transform() const;

    /// The first engine component of kind C on this object (a null handle
    /// when there is none): `go.getComponent<Rigidbody>()`.
    template <class C>
    C getComponent() const {
        return C(detail::findComponent(id_, C::kind));
    }
    /// The first script on this object that is (or derives from) T, or
    /// nullptr. Works for script classes and for interfaces they implement.
    template <class T>
    T* getScript() const;

    HandleId handleId() const { return id_; }

private:
    HandleId id_;
};

/// The pose of a scene object. Positions are in scene units, rotations
/// quaternions (Euler degrees where the name says so).
class Transform {
public:
    constexpr Transform() = default;
    constexpr explicit Transform(HandleId id) : id_(id) {}

    bool valid() const;
    explicit operator bool() const { return valid(); }
    bool operator==(const Transform& o) const { return id_ == o.id_; }

    GameObject gameObject() const;

    Vec3 position() const;
    void setPosition(Vec3 p) const;
    Vec3 localPosition() const;
    void setLocalPosition(Vec3 p) const;
    Quat rotation() const;
    void setRotation(Quat q) const;
    Quat localRotation() const;
    void setLocalRotation(Quat q) const;
    Vec3 eulerAngles() const;
    void setEulerAngles(Vec3 degrees) const;
    Vec3 localEulerAngles() const;
    void setLocalEulerAngles(Vec3 degrees) const;
    Vec3 localScale() const;
    void setLocalScale(Vec3 s) const;

    /// Local +z, +x and +y in world space.
    Vec3 forward() const;
    Vec3 right() const;
    Vec3 up() const;

    /// Turns the object so that its forward points at the target, world up kept up.
    void lookAt(Vec3 target) const;
    void lookAt(const Transform& target) const;
    /// Turns the object by `degrees` about its own up axis.
    void rotateAboutUp(float degrees) const;
    /// Turns by Euler degrees about the local axes.
    void rotate(Vec3 degrees) const;

    Transform parent() const;
    /// Re-parents; with `keepWorldPose` the world pose stays where it is.
    void setParent(const Transform& parent, bool keepWorldPose = true) const;
    int childCount() const;
    Transform child(int i) const;

    HandleId handleId() const { return id_; }

private:
    HandleId id_;
};

/// Common part of every engine component handle.
class ComponentHandle {
public:
    constexpr ComponentHandle() = default;
    constexpr explicit ComponentHandle(HandleId id) : id_(id) {}

    bool valid() const;
    explicit operator bool() const { return valid(); }
    GameObject gameObject() const;
    Transform transform() const;
    bool enabled() const;
    void setEnabled(bool on) const;

    HandleId handleId() const { return id_; }

protected:
    HandleId id_;
};

// ---- UI ------------------------------------------------------------------

/// A plain or rich text label.
class Text : public ComponentHandle {
public:
    using ComponentHandle::ComponentHandle;
    static constexpr std::string_view kind = component_names::Text;
    std::string text() const;
    void setText(std::string_view s) const;
    Color color() const;
    void setColor(Color c) const;
};

/// A flat-coloured UI rectangle (Image and Panel alike).
class Image : public ComponentHandle {
public:
    using ComponentHandle::ComponentHandle;
    static constexpr std::string_view kind = component_names::Image;
    Color color() const;
    void setColor(Color c) const;
};

class Button : public ComponentHandle {
public:
    using ComponentHandle::ComponentHandle;
    static constexpr std::string_view kind = component_names::Button;
    bool interactable() const;
    void setInteractable(bool on) const;
};

class Slider : public ComponentHandle {
public:
    using ComponentHandle::ComponentHandle;
    static constexpr std::string_view kind = component_names::Slider;
    float value() const;
    /// Clamped to [min, max]; runs the bindings when the value changes.
    void setValue(float v) const;
    float minValue() const;
    float maxValue() const;
};

class TextInput : public ComponentHandle {
public:
    using ComponentHandle::ComponentHandle;
    static constexpr std::string_view kind = component_names::TextInput;
    std::string text() const;
    void setText(std::string_view s) const;
};

// ---- Animation -------------------------------------------------------------

/// An animation state machine with boolean parameters.
class Animator : public ComponentHandle {
public:
    using ComponentHandle::ComponentHandle;
    static constexpr std::string_view kind = component_names::Animator;
    /// Enters the named state at time 0; a state the machine lacks writes `error`.
    void play(std::string_view state) const;
    void setBool(std::string_view param, bool value) const;
    bool getBool(std::string_view param) const;
    /// Normalised time of the current state.
    float normalizedTime() const;
    std::string currentState() const;
    bool isInState(std::string_view state) const;
};

/// Clips played by name, each with its own speed and time.
class ClipAnimation : public ComponentHandle {
public:
    using ComponentHandle::ComponentHandle;
    static constexpr std::string_view kind = component_names::ClipAnimation;
    /// Plays the default clip.
    void play() const;
    void play(std::string_view clip) const;
    void stop() const;
    bool isPlaying() const;
    /// Key of the default clip ("" when none).
    std::string defaultClip() const;
    float speed(std::string_view clip) const;
    void setSpeed(std::string_view clip, float speed) const;
    float normalizedTime(std::string_view clip) const;
    void setNormalizedTime(std::string_view clip, float t) const;
};

// ---- Physics ------------------------------------------------------------------

/// A collider (box, sphere, capsule, mesh, or a character body).
class Collider : public ComponentHandle {
public:
    using ComponentHandle::ComponentHandle;
    static constexpr std::string_view kind = "Collider";  // any collider kind, and CharacterBody
    bool isTrigger() const;
    void setTrigger(bool on) const;
    /// The object of the rigid body this collider belongs to (itself, or
    /// the nearest ancestor with a Rigidbody), or a null handle for a static one.
    GameObject attachedRigidbodyObject() const;
};

/// What a collision hook is given: the other side.
struct Collision {
    Collider collider;
    GameObject gameObject;
    Vec3 relativeVelocity;
};

// ---- Rendering ---------------------------------------------------------------

class Camera : public ComponentHandle {
public:
    using ComponentHandle::ComponentHandle;
    static constexpr std::string_view kind = component_names::Camera;
    /// The ray from the camera through a screen point (pixels, (0, 0) at the
    /// bottom-left; `fov` is vertical). The point's z is ignored.
    Ray screenPointToRay(Vec3 screenPoint) const;
};

class Light : public ComponentHandle {
public:
    using ComponentHandle::ComponentHandle;
    static constexpr std::string_view kind = component_names::Light;
    float intensity() const;
    void setIntensity(float v) const;
};

/// A material key of the scene's "materials".
struct Material {
    std::string key;
    bool operator==(const Material&) const = default;
};

/// A sound key of the scene's "clips".
struct AudioClip {
    std::string key;
    bool operator==(const AudioClip&) const = default;
};

/// A bit mask of layers; scene files give names or indices.
struct LayerMask {
    int32_t mask = 0;
    bool operator==(const LayerMask&) const = default;
    bool contains(int layer) const { return layer >= 0 && layer < 32 && (mask >> layer) & 1; }
};

/// An entry of the scene's "templates", copied at run time.
struct Template {
    HandleId id;
    bool operator==(const Template& o) const { return id == o.id; }
};

}  // namespace dusk
