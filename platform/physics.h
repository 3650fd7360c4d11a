#pragma once
// Physics as scripts see it: rigid bodies, hinge joints, and the world's ray
// and overlap queries. Layers filter queries only; every layer collides with
// every layer.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/component_names.h"
#include "platform/handles.h"
#include "platform/math.h"

namespace dusk {

/// How addForce changes a body's velocity.
enum class ForceMode : uint8_t {
    /// Velocity change = force x step / mass, applied over the next step.
    Force,
    /// Velocity change = impulse / mass, at once.
    Impulse,
};

class Rigidbody : public ComponentHandle {
public:
    using ComponentHandle::ComponentHandle;
    static constexpr std::string_view kind = component_names::Rigidbody;

    bool isKinematic() const;
    /// A body switched from kinematic to dynamic starts at rest.
    void setKinematic(bool on) const;
    bool useGravity() const;
    void setUseGravity(bool on) const;
    float mass() const;
    /// 0 on a kinematic body.
    Vec3 velocity() const;
    void setVelocity(Vec3 v) const;
    /// Does nothing on a kinematic or hidden body.
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force) const;
};

/// A hinge's motor, read and written whole. Target velocity in degrees per
/// second; force is the largest torque (N·m).
struct JointMotor {
    float targetVelocity = 0;
    float force = 0;
    bool freeSpin = false;
    bool operator==(const JointMotor&) const = default;
};

class HingeJoint : public ComponentHandle {
public:
    using ComponentHandle::ComponentHandle;
    static constexpr std::string_view kind = component_names::HingeJoint;

    /// Degrees in (-180, 180], 0 at load, positive about +axis.
    float angle() const;
    JointMotor motor() const;
    void setMotor(JointMotor m) const;
    bool useMotor() const;
    void setUseMotor(bool on) const;
};

/// Whether trigger volumes count for a query.
enum class QueryTriggers : uint8_t {
    UseGlobal,  // the scene's `queriesHitTriggers` (true by default)
    Ignore,
    Collide,
};

/// One hit of a ray. `gameObject` is the rigid body's object for a collider
/// that belongs to one, else the collider's own.
struct RaycastHit {
    Collider collider;
    GameObject gameObject;
    Vec3 point;
    Vec3 normal;
    float distance = 0;
};

struct Physics {
    /// Every layer but 2 (NoQuery).
    static constexpr int32_t kDefaultMask = ~(1 << 2);
    /// A length for rays without one.
    static constexpr float kInfinity = 1e30f;

    /// The nearest hit along the ray within maxDistance (a hit at exactly
    /// maxDistance counts); never a collider that contains the origin.
    static bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit* hit = nullptr,
                        LayerMask mask = LayerMask{kDefaultMask}, QueryTriggers triggers = QueryTriggers::UseGlobal);
    /// Every hit, by distance, ties by scene order.
    static std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                              LayerMask mask = LayerMask{kDefaultMask},
                                              QueryTriggers triggers = QueryTriggers::UseGlobal);
    /// Colliders overlapping (or touching) the sphere, in scene order.
    static std::vector<Collider> overlapSphere(Vec3 center, float radius, LayerMask mask = LayerMask{kDefaultMask},
                                               QueryTriggers triggers = QueryTriggers::UseGlobal);
    /// Stops (or, with ignore false, restores) collisions between two colliders.
    static void ignoreCollision(const Collider& a, const Collider& b, bool ignore = true);
    /// The index of a layer of the open scenes by name ("Default" is 0), or -1.
    static int layerIndex(std::string_view name);
};

}  // namespace dusk
