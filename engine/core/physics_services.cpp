// What platform/physics.h declares: rigid bodies, hinges and queries, on the
// current engine's physics bridge. Every query syncs the world first.

#include "engine/core/engine.h"
#include "engine/physics/world.h"
#include "platform/physics.h"

namespace dusk {

using engine::ComponentRec;
using engine::ComponentType;
using engine::currentEngine;
using engine::Engine;
using engine::PhysicsState;

namespace {

// Null when there is no engine, when the handle does not resolve to the wanted type, or when the
// component holds another kind of state. Callers turn that into a neutral value or do nothing.
PhysicsState* physicsState(HandleId id, ComponentType want) {
    Engine* e = currentEngine();
    ComponentRec* c = e ? e->resolveComponent(id, want) : nullptr;
    return c ? std::get_if<PhysicsState>(&c->state) : nullptr;
}

// The world names a collider, body or hinge by object index, generation and slot, the same three
// numbers a handle carries.
engine::physics::Key keyOf(HandleId id) { return {id.index, id.gen, id.slot}; }

/// The world, synced, when the body exists; null otherwise.
engine::physics::World* bodyWorld(HandleId id) {
    // The body is checked first, so a stale handle costs no sync. A non-null state also proves
    // that there is a current engine.
    if (!physicsState(id, ComponentType::Rigidbody)) return nullptr;
    Engine* e = currentEngine();
    e->physics().sync();
    return &e->physics().world();
}

// An explicit choice wins; any other value takes the setting from the scenes. It uses the current
// engine unchecked, so callers test for one first.
bool useTriggers(QueryTriggers q) {
    if (q == QueryTriggers::Collide) return true;
    if (q == QueryTriggers::Ignore) return false;
    return currentEngine()->scenes().queriesHitTriggers();
}

// The inverse of keyOf. The handle keeps the key's generation, so it goes stale along with the
// object.
HandleId handleOfKey(const engine::physics::Key& k) {
    HandleId h;
    h.index = k.object;
    h.gen = k.gen;
    h.slot = k.slot;
    return h;
}

// Uses only the key's object index and takes the generation from the object table as it is now.
GameObject objectOfKey(const engine::physics::Key& k) { return GameObject(currentEngine()->objects().handleOf(k.object)); }

}  // namespace

// Read from the component's state, so no sync is needed. A handle that does not resolve gives
// false.
bool Rigidbody::isKinematic() const {
    auto* s = physicsState(id_, ComponentType::Rigidbody);
    return s && s->kinematic;
}
void Rigidbody::setKinematic(bool on) const {
    auto* s = physicsState(id_, ComponentType::Rigidbody);
    // Setting the present value again must not mark the physics dirty.
    if (!s || s->kinematic == on) return;
    s->kinematic = on;
    currentEngine()->physics().markDirty();
}
bool Rigidbody::useGravity() const {
    auto* s = physicsState(id_, ComponentType::Rigidbody);
    return s && s->gravity;
}
void Rigidbody::setUseGravity(bool on) const {
    auto* s = physicsState(id_, ComponentType::Rigidbody);
    if (!s || s->gravity == on) return;
    s->gravity = on;
    currentEngine()->physics().markDirty();
}
float Rigidbody::mass() const {
    auto* s = physicsState(id_, ComponentType::Rigidbody);
    // Zero stands for a missing body, so test for it before dividing by the mass.
    return s ? s->mass : 0.0f;
}
// The live velocity is kept by the world and not by the component's state, hence the sync through
// bodyWorld.
Vec3 Rigidbody::velocity() const {
    auto* w = bodyWorld(id_);
    return w ? w->velocity(keyOf(id_)) : Vec3{};
}
void Rigidbody::setVelocity(Vec3 v) const {
    if (auto* w = bodyWorld(id_)) w->setVelocity(keyOf(id_), v);
}
void Rigidbody::addForce(Vec3 force, ForceMode mode) const {
    auto* w = bodyWorld(id_);
    if (!w) return;
    // Every mode other than Impulse is applied as a force.
    if (mode == ForceMode::Impulse) w->addImpulse(keyOf(id_), force);
    else w->addForce(keyOf(id_), force);
}

// The angle comes from the simulated world, so it syncs first; a handle that is not a hinge gives
// 0.
float HingeJoint::angle() const {
    if (!physicsState(id_, ComponentType::HingeJoint)) return 0;
    Engine* e = currentEngine();
    e->physics().sync();
    return e->physics().world().hingeAngle(keyOf(id_));
}
JointMotor HingeJoint::motor() const {
    auto* s = physicsState(id_, ComponentType::HingeJoint);
    return s ? s->motor : JointMotor{};
}
void HingeJoint::setMotor(JointMotor m) const {
    auto* s = physicsState(id_, ComponentType::HingeJoint);
    if (!s) return;
    // A reference into the stored state, so the comparison has to come before the assignment below
    // overwrites it.
    const JointMotor& o = s->motor;
    if (engine::sameBits(o.targetVelocity, m.targetVelocity) && engine::sameBits(o.force, m.force) &&
        o.freeSpin == m.freeSpin)
        return;  // the wheel sets its motor every frame, mostly to what it was
    s->motor = m;
    // Motor changes are reported for this one object by index, whereas the kinematic and gravity
    // setters call markDirty, which names no object.
    currentEngine()->physics().settingsChanged(id_.index);
}
bool HingeJoint::useMotor() const {
    auto* s = physicsState(id_, ComponentType::HingeJoint);
    return s && s->useMotor;
}
void HingeJoint::setUseMotor(bool on) const {
    auto* s = physicsState(id_, ComponentType::HingeJoint);
    if (!s || s->useMotor == on) return;
    s->useMotor = on;
    currentEngine()->physics().settingsChanged(id_.index);
}

// The out parameter may be null when only a yes or no is wanted, and on a miss it is left
// untouched.
bool Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit* hit, LayerMask mask,
                      QueryTriggers triggers) {
    Engine* e = currentEngine();
    if (!e) return false;
    e->physics().sync();
    engine::physics::Hit h;
    if (!e->physics().world().raycastNearest(origin, direction, maxDistance, {mask.mask, useTriggers(triggers)}, h))
        return false;
    // The hit names both the collider and an object: the body's object when the collider has a
    // body, else the collider's own.
    if (hit) {
        *hit = RaycastHit{Collider(handleOfKey(h.collider)), objectOfKey(h.body.isNull() ? h.collider : h.body),
                          h.point, h.normal, h.distance};
    }
    return true;
}

// Hits keep the order in which the world returns them. Without an engine the list is empty, the
// same as for no hits.
std::vector<RaycastHit> Physics::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                            QueryTriggers triggers) {
    Engine* e = currentEngine();
    if (!e) return {};
    e->physics().sync();
    std::vector<RaycastHit> out;
    for (const auto& h :
         e->physics().world().raycast(origin, direction, maxDistance, {mask.mask, useTriggers(triggers)}, false))
        out.push_back({Collider(handleOfKey(h.collider)), objectOfKey(h.body.isNull() ? h.collider : h.body), h.point,
                       h.normal, h.distance});
    return out;
}

// Returns colliders and not their objects, so one object with two colliders in reach can appear
// twice.
std::vector<Collider> Physics::overlapSphere(Vec3 center, float radius, LayerMask mask, QueryTriggers triggers) {
    Engine* e = currentEngine();
    if (!e) return {};
    e->physics().sync();
    std::vector<Collider> out;
    for (const auto& k : e->physics().world().overlapSphere(center, radius, {mask.mask, useTriggers(triggers)}))
        out.emplace_back(handleOfKey(k));
    return out;
}

void Physics::ignoreCollision(const Collider& a, const Collider& b, bool ignore) {
    Engine* e = currentEngine();
    if (!e) return;
    ComponentRec* ca = e->resolveComponent(a.handleId(), ComponentType::BoxCollider);
    ComponentRec* cb = e->resolveComponent(b.handleId(), ComponentType::BoxCollider);
    // Both colliders must resolve, or no pair is changed. The sync follows this check, so a failed
    // call does not touch the world.
    if (!ca || !cb) return;
    e->physics().sync();
    e->physics().world().ignore(keyOf(a.handleId()), keyOf(b.handleId()), ignore);
}

int Physics::layerIndex(std::string_view name) {
    Engine* e = currentEngine();
    // Without an engine only "Default" has an index, 0; any other name gives -1.
    if (!e) return name == "Default" ? 0 : -1;
    return e->scenes().layerIndex(name);
}

}  // namespace dusk
