#pragma once
// The physics world on Bullet: static colliders, rigid bodies made of their
// colliders (compound shapes), trigger volumes, character bodies, hinge joints,
// ray and sphere queries, and the pairs of colliders that touch or overlap.
//
// It knows nothing of the engine's objects. Each sync hands it the whole wanted
// state (every collider, body, character and hinge that should exist, with its
// pose), keyed by the engine's stable component keys; it adds, moves, changes
// and removes Bullet objects to match, in the order given, so that the same
// sequence of syncs gives the same world in every process.
//
// Pair rules: a trigger pair needs a rigid body (kinematic counts) or a
// character on one side; a solid pair needs a dynamic body or a character.
// Contact is judged on contact points at distance <= 0 after the step.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/physics/character_body.h"
#include "platform/math.h"
#include "platform/physics.h"

namespace dusk::engine::physics {

/// An engine component: its object's slot, the slot's generation, and the
/// component's place on the object. Never reused while anything refers to it.
struct Key {
    uint32_t object = 0;
    uint32_t gen = 0;
    uint16_t slot = 0;
    bool isNull() const { return object == 0; }
    auto operator<=>(const Key&) const = default;
};

struct Pose {
    Vec3 position;
    Quat rotation;
    bool operator==(const Pose&) const = default;
};

enum class ShapeKind : uint8_t { Box, Sphere, Capsule, Mesh };

/// Triangles in the collider's object frame, already scaled.
struct TriMesh {
    std::vector<Vec3> vertices;
    std::vector<std::array<int32_t, 3>> triangles;
};

/// A collider's shape in world units (its object's world scale applied).
struct Shape {
    ShapeKind kind = ShapeKind::Box;
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};  // box
    float radius = 0.5f;                 // sphere, capsule
    float height = 2;                    // capsule, whole length along local y
    Vec3 center;                         // offset in the object's frame, scaled
    std::shared_ptr<const TriMesh> mesh;  // mesh
    bool operator==(const Shape& o) const {
        return kind == o.kind && halfExtents == o.halfExtents && radius == o.radius && height == o.height &&
               center == o.center && mesh == o.mesh;
    }
};

struct BodySpec {
    Key key;
    float mass = 1;
    bool kinematic = false;
    bool gravity = true;
    Pose pose;  // its object's world pose
};

struct ColliderSpec {
    Key key;
    int32_t body = -1;  // index into SyncSpec::bodies; -1: static
    Shape shape;
    Pose pose;   // its object's world pose
    Pose local;  // its object's pose in the body's frame (bodies only)
    bool trigger = false;
    int layer = 0;
    uint64_t order = 0;  // scene order: the object's rank, then the slot
};

struct CharacterSpec {
    Key key;
    CharacterBodyDesc shape;
    Vec3 position;        // the capsule's centre
    int layer = 0;
    uint64_t order = 0;
    Vec3 walk;            // world units a second, horizontal
};

struct HingeSpec {
    Key key;
    int32_t body = -1;       // index into SyncSpec::bodies
    int32_t connected = -1;  // the other body; -1: the world
    Vec3 anchor;             // in the body's frame, scaled
    Vec3 axis{0, 1, 0};      // in the body's frame
    bool useMotor = false;
    JointMotor motor;  // target velocity in degrees a second, the largest torque
};

struct SyncSpec {
    std::vector<BodySpec> bodies;
    std::vector<ColliderSpec> colliders;
    std::vector<CharacterSpec> characters;
    std::vector<HingeSpec> hinges;
};

/// Entries of the sync list last handed to World::sync (indices, ascending)
/// whose poses, walks or motors alone have changed since.
struct SyncChanges {
    std::vector<uint32_t> colliders, bodies, characters, hinges;
    bool empty() const { return colliders.empty() && bodies.empty() && characters.empty() && hinges.empty(); }
    void clear() {
        colliders.clear();
        bodies.clear();
        characters.clear();
        hinges.clear();
    }
};

enum class PairKind : uint8_t { Trigger, Collision };

/// A pair that starts, lasts or ends. `first` is the trigger volume (or, for
/// collisions and two triggers, the collider earlier in scene order).
struct PairEvent {
    enum Phase : uint8_t { Exit, Enter, Stay, End, Begin } phase;
    Key first, second;
};

struct Hit {
    Key collider;
    Key body;  // null for static colliders and characters
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    uint64_t order = 0;
};

struct QueryFilter {
    int32_t mask = ~0;
    bool triggers = true;
};

/// Timings of the last step, for the benchmark.
struct StepTimes {
    double bulletUs = 0;
    double pairsUs = 0;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// Makes the world match `spec`. Dynamic bodies whose pose equals the one
    /// last written back are left alone; any other pose change moves at once.
    void sync(const SyncSpec& spec);
    /// The same as sync(spec) when only the entries named changed, and only in
    /// their poses, walks and motors (nothing added, removed, reshaped or
    /// switched): those entries alone are applied, by index.
    void syncChanged(const SyncSpec& spec, const SyncChanges& changed);
    /// Drops every Bullet object (a new scene's world); pairs and ignored
    /// pairs between colliders that live on are kept.
    void clear();

    /// One fixed step: forces, motors, the bodies, then the characters.
    void step(float dt);
    /// After a step: what began, lasted and ended, in hook order.
    std::vector<PairEvent> takeEvents();
    /// The same into `out`, whose buffer the world keeps for the next step.
    void takeEvents(std::vector<PairEvent>& out);
    /// Dynamic bodies' poses after the last step, in body order.
    /// (The list holds until the next call.)
    const std::vector<std::pair<Key, Pose>>& dynamicPoses() const;
    /// Characters' centres after the last step.
    const std::vector<std::pair<Key, Vec3>>& characterPositions() const;
    /// The pose the engine computed after writing back, so that it reads as unchanged.
    void acknowledge(Key body, const Pose& pose);
    void acknowledgeCharacter(Key character, Vec3 position);

    // Bodies (no effect on a missing, kinematic one unless said).
    bool hasBody(Key body) const;
    Vec3 velocity(Key body) const;  // 0 on kinematic or missing
    void setVelocity(Key body, Vec3 v);
    void addForce(Key body, Vec3 f);
    void addImpulse(Key body, Vec3 impulse);
    void clearVelocity(Key bodyOrCharacter);

    // Characters.
    void requestJump(Key character, float speed);
    bool grounded(Key character);
    Vec3 characterVelocity(Key character) const;

    /// Degrees in (-180, 180], 0 when the joint was made.
    float hingeAngle(Key hinge) const;

    // Queries; results in distance then scene order.
    std::vector<Hit> raycast(Vec3 origin, Vec3 direction, float maxDistance, QueryFilter f, bool nearestOnly);
    /// The nearest hit alone, allocating nothing; false when there is none.
    bool raycastNearest(Vec3 origin, Vec3 direction, float maxDistance, QueryFilter f, Hit& hit);
    std::vector<Key> overlapSphere(Vec3 center, float radius, QueryFilter f);

    void ignore(Key a, Key b, bool on);
    /// Forgets ignored pairs and pairs of colliders for which `alive` is false.
    template <class F>
    void forget(F alive) {
        for (auto it = ignored_.begin(); it != ignored_.end();)
            it = alive(it->first) && alive(it->second) ? std::next(it) : ignored_.erase(it);
    }

    const StepTimes& times() const { return times_; }
    size_t colliderCount() const;

    struct Impl;  // Bullet's side (world_impl.h)

private:
    std::unique_ptr<Impl> impl_;
    std::set<std::pair<Key, Key>> ignored_;
    StepTimes times_;
};

}  // namespace dusk::engine::physics
