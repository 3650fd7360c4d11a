// The engine side of physics: step 2 of the frame, the world built from the
// objects (sync), the hooks the steps' pairs call, and platform/physics.h.
//
// The world is described afresh at each sync from the objects active in the
// hierarchy, walked in scene order: a Rigidbody's body is the colliders on its
// object and on descendants without a Rigidbody of their own; a collider
// under none is static. Sizes follow the world scale (box per axis, sphere by
// the largest axis, capsule radius by the larger of x and z, height by y).
// Ignored pairs between a body and another collider hold for the whole body
// (Bullet judges pairs per body).

#include "engine/core/engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/physics/world.h"
#include "engine/player/player_controls.h"
#include "engine/scene/scene_desc.h"
#include "platform/physics.h"

namespace dusk::engine {

namespace {

constexpr double kStep = 0.02;
constexpr double kStepEps = 1e-9;
constexpr int kMaxStepsPerFrame = 50;
constexpr float kPi = 3.14159265358979f;

bool isColliderType(ComponentType t) {
    return t == ComponentType::BoxCollider || t == ComponentType::SphereCollider ||
           t == ComponentType::CapsuleCollider || t == ComponentType::MeshCollider;
}

Vec3 absV(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

double microsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

/// The Mesh component's shape as triangles at a scale: box and plane as
/// they are, round shapes as 16-sided approximations.
std::shared_ptr<physics::TriMesh> shapeMesh(MeshShape shape, Vec3 s) {
    auto m = std::make_shared<physics::TriMesh>();
    auto& v = m->vertices;
    auto& t = m->triangles;
    auto quad = [&](int a, int b, int c, int d) {
        t.push_back({a, b, c});
        t.push_back({a, c, d});
    };
    switch (shape) {
        case MeshShape::Box:
            for (int i = 0; i < 8; ++i)
                v.push_back({(i & 1 ? 0.5f : -0.5f), (i & 2 ? 0.5f : -0.5f), (i & 4 ? 0.5f : -0.5f)});
            quad(0, 1, 3, 2), quad(4, 6, 7, 5), quad(0, 4, 5, 1), quad(2, 3, 7, 6), quad(0, 2, 6, 4), quad(1, 5, 7, 3);
            break;
        case MeshShape::Plane:
            v = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}};
            quad(0, 3, 2, 1);
            break;
        case MeshShape::Sphere:
        case MeshShape::Capsule:
        case MeshShape::Cylinder: {
            // Rings of 16 around y, from the bottom pole to the top one.
            constexpr int kSides = 16;
            std::vector<std::pair<float, float>> rings;  // (y, radius)
            if (shape == MeshShape::Cylinder) {
                rings = {{-1, 0}, {-1, 0.5f}, {1, 0.5f}, {1, 0}};
            } else {
                const float half = shape == MeshShape::Capsule ? 0.5f : 0.0f;  // the straight part's half length
                for (int i = 0; i <= 8; ++i) {
                    float a = -kPi / 2 + kPi * static_cast<float>(i) / 8;
                    float y = 0.5f * std::sin(a);
                    rings.push_back({y + (i < 4 ? -half : i > 4 ? half : 0), 0.5f * std::cos(a)});
                    if (i == 4 && half > 0) {
                        rings.back().first = -half;
                        rings.push_back({half, 0.5f});
                    }
                }
            }
            for (auto [y, r] : rings)
                for (int k = 0; k < kSides; ++k) {
                    float a = 2 * kPi * static_cast<float>(k) / kSides;
                    v.push_back({r * std::cos(a), y, r * std::sin(a)});
                }
            for (size_t i = 0; i + 1 < rings.size(); ++i)
                for (int k = 0; k < kSides; ++k) {
                    int a = static_cast<int>(i) * kSides + k, b = static_cast<int>(i) * kSides + (k + 1) % kSides;
                    quad(a, b, b + kSides, a + kSides);
                }
            break;
        }
    }
    for (Vec3& p : v) p = scaleBy(p, s);
    return m;
}

}  // namespace

// ---- The world as the objects describe it -------------------------------------------------

physics::World& Engine::physicsWorld() {
    if (!physics_) physics_ = std::make_unique<physics::World>();
    return *physics_;
}

void Engine::physicsSync() {
    physics::World& world = physicsWorld();
    if (!physicsDirty_) return;
    auto t0 = std::chrono::steady_clock::now();
    if (!physicsSpec_) physicsSpec_ = std::make_unique<physics::SyncSpec>();
    physics::SyncSpec& spec = *physicsSpec_;
    spec.bodies.clear();
    spec.colliders.clear();
    spec.characters.clear();
    spec.hinges.clear();
    physicsBodyOf_.assign(objects_.size(), -1);
    std::vector<uint32_t> bodyObject;  // body index -> object

    const std::vector<uint32_t>& order = sceneOrder();
    struct PendingHinge {
        size_t hinge;
        uint32_t object, gen;
    };
    std::vector<PendingHinge> pendingHinges;
    for (size_t rank = 0; rank < order.size(); ++rank) {
        const uint32_t o = order[rank];
        ObjectRec& rec = objects_[o];
        if (!rec.alive || !rec.activeInHierarchy) continue;
        int32_t body = rec.parent ? physicsBodyOf_[rec.parent] : -1;
        for (size_t i = 0; i < rec.comps.size(); ++i) {
            if (rec.comps[i].type != ComponentType::Rigidbody) continue;
            auto* state = std::get_if<PhysicsState>(&rec.comps[i].state);
            if (!state) continue;
            auto& st = *state;
            physics::BodySpec b;
            b.key = {o, rec.gen, static_cast<uint16_t>(i)};
            b.mass = st.mass;
            b.kinematic = st.kinematic;
            b.gravity = st.gravity;
            b.pose = {worldPosition(o), worldRotation(o)};
            body = static_cast<int32_t>(spec.bodies.size());
            spec.bodies.push_back(b);
            bodyObject.push_back(o);
            break;
        }
        physicsBodyOf_[o] = body;
        bool hasCollider = false;
        for (const ComponentRec& c : rec.comps)
            hasCollider |= (isColliderType(c.type) || c.type == ComponentType::CharacterBody ||
                            c.type == ComponentType::HingeJoint) && c.enabled;
        if (!hasCollider) continue;

        const Vec3 scale = worldScale(o);
        const Vec3 as = absV(scale);
        const physics::Pose pose{worldPosition(o), worldRotation(o)};
        physics::Pose local;
        if (body >= 0 && bodyObject[static_cast<size_t>(body)] != o) {
            // The object's pose in its body's frame, from the local chain below the body.
            const uint32_t b = bodyObject[static_cast<size_t>(body)];
            Vec3 p = rec.lpos;
            Quat q = rec.lrot;
            for (uint32_t a = rec.parent; a && a != b; a = objects_[a].parent) {
                const ObjectRec& ar = objects_[a];
                p = ar.lpos + ar.lrot.rotate(scaleBy(p, ar.lscale));
                q = ar.lrot * q;
            }
            local = {scaleBy(p, worldScale(b)), q.normalized()};
        }
        for (size_t i = 0; i < rec.comps.size(); ++i) {
            ComponentRec& c = rec.comps[i];
            // Every physics component carries its run-time state (scene_build.cpp).
            if (!c.enabled || !c.desc || !std::holds_alternative<PhysicsState>(c.state)) continue;
            const physics::Key key{o, rec.gen, static_cast<uint16_t>(i)};
            const uint64_t orderKey = (static_cast<uint64_t>(rank) << 16) | i;
            if (isColliderType(c.type)) {
                auto& st = std::get<PhysicsState>(c.state);
                if (c.type == ComponentType::MeshCollider && body >= 0 && !spec.bodies[static_cast<size_t>(body)].kinematic) {
                    // Bullet cannot move a triangle mesh as a dynamic body: it
                    // is left out while its body is dynamic.
                    if (!st.meshOnDynamicReported)
                        error("MeshCollider on " + rec.id + ": its Rigidbody is not kinematic; the mesh is left out until it is");
                    st.meshOnDynamicReported = true;
                    continue;
                }
                st.meshOnDynamicReported = false;
                physics::ColliderSpec s;
                s.key = key;
                s.body = body;
                s.pose = pose;
                s.local = local;
                s.trigger = st.trigger;
                s.layer = rec.layer;
                s.order = orderKey;
                physics::Shape& sh = s.shape;
                const auto& set = c.desc->settings;
                if (auto* d = std::get_if<BoxColliderDesc>(&set)) {
                    sh.kind = physics::ShapeKind::Box;
                    sh.halfExtents = scaleBy(absV(d->size), as) * 0.5f;
                    sh.center = scaleBy(d->center, scale);
                } else if (auto* d = std::get_if<SphereColliderDesc>(&set)) {
                    sh.kind = physics::ShapeKind::Sphere;
                    sh.radius = std::fabs(d->radius) * std::max({as.x, as.y, as.z});
                    sh.center = scaleBy(d->center, scale);
                } else if (auto* d = std::get_if<CapsuleColliderDesc>(&set)) {
                    sh.kind = physics::ShapeKind::Capsule;
                    sh.radius = std::fabs(d->radius) * std::max(as.x, as.z);
                    sh.height = std::fabs(d->height) * as.y;
                    sh.center = scaleBy(d->center, scale);
                } else if (auto* d = std::get_if<MeshColliderDesc>(&set)) {
                    sh.kind = physics::ShapeKind::Mesh;
                    if (!st.mesh || !(st.meshScale == scale)) {
                        if (d->self) {
                            MeshShape shape = MeshShape::Box;
                            for (const ComponentRec& mc : rec.comps)
                                if (mc.type == ComponentType::Mesh && mc.desc) {
                                    shape = std::get<MeshDesc>(mc.desc->settings).shape;
                                    break;
                                }
                            st.mesh = shapeMesh(shape, scale);
                        } else {
                            auto m = std::make_shared<physics::TriMesh>();
                            for (Vec3 v : d->vertices) m->vertices.push_back(scaleBy(v, scale));
                            m->triangles = d->triangles;
                            st.mesh = std::move(m);
                        }
                        st.meshScale = scale;
                    }
                    sh.mesh = st.mesh;
                }
                spec.colliders.push_back(std::move(s));
            } else if (c.type == ComponentType::CharacterBody) {
                const auto& d = std::get<CharacterBodyDesc>(c.desc->settings);
                const auto& st = std::get<PhysicsState>(c.state);
                physics::CharacterSpec s;
                s.key = key;
                s.radius = d.radius;
                s.height = d.height;
                s.stepHeight = d.stepHeight;
                s.maxSlope = d.maxSlope;
                s.position = pose.position;
                s.layer = rec.layer;
                s.order = orderKey;
                s.walk = {st.walk.x, 0, st.walk.z};
                spec.characters.push_back(s);
            } else if (c.type == ComponentType::HingeJoint && body >= 0 && bodyObject[static_cast<size_t>(body)] == o) {
                const auto& d = std::get<HingeJointDesc>(c.desc->settings);
                const auto& st = std::get<PhysicsState>(c.state);
                physics::HingeSpec s;
                s.key = key;
                s.body = body;
                s.anchor = scaleBy(d.anchor, scale);
                s.axis = d.axis;
                s.useMotor = st.useMotor;
                s.targetVelocity = st.targetVelocity;
                s.force = st.force;
                s.freeSpin = st.freeSpin;
                if (st.connected) pendingHinges.push_back({spec.hinges.size(), st.connected, st.connectedGen});
                spec.hinges.push_back(s);
            }
        }
    }
    // A connected body may come later in scene order; a missing one leaves the joint out.
    std::vector<bool> dropHinge(spec.hinges.size(), false);
    for (const PendingHinge& p : pendingHinges) {
        const ObjectRec* other = object(p.object);
        int32_t b = other && other->gen == p.gen && p.object < physicsBodyOf_.size() ? physicsBodyOf_[p.object] : -1;
        if (b >= 0 && bodyObject[static_cast<size_t>(b)] == p.object) spec.hinges[p.hinge].connected = b;
        else dropHinge[p.hinge] = true;
    }
    for (size_t i = spec.hinges.size(); i-- > 0;)
        if (dropHinge[i]) spec.hinges.erase(spec.hinges.begin() + static_cast<std::ptrdiff_t>(i));

    world.forget([this](const physics::Key& k) {
        return k.object < objects_.size() && objects_[k.object].alive && objects_[k.object].gen == k.gen;
    });
    world.sync(spec);
    physicsDirty_ = false;
    physicsTimes_.syncUs += microsSince(t0);
}

// ---- Step 2 -------------------------------------------------------------------------------

void Engine::stepPhysics() {
    physicsAccumulator_ += frameDeltaExact_;
    for (int taken = 0; physicsAccumulator_ >= kStep - kStepEps; ++taken) {
        // A frame of a second or less (all the command line takes) needs at
        // most 50 steps; a longer one drops the time it cannot catch up on
        // rather than stepping for ever.
        if (taken == kMaxStepsPerFrame) {
            physicsAccumulator_ = 0;
            break;
        }
        physicsAccumulator_ -= kStep;
        player_->beforePhysicsStep();
        physicsSync();
        physics::World& world = physicsWorld();
        world.step(static_cast<float>(kStep));
        physicsTimes_.bulletUs += world.times().bulletUs;
        physicsTimes_.pairsUs += world.times().pairsUs;
        ++physicsTimes_.steps;
        physicsWriteBack();
        auto t0 = std::chrono::steady_clock::now();
        dispatchPairs(world.takeEvents());
        physicsTimes_.hooksUs += microsSince(t0);
    }
}

void Engine::physicsWriteBack() {
    physics::World& world = *physics_;
    physicsWriting_ = true;
    auto t0 = std::chrono::steady_clock::now();
    ++stepCount_;
    // Before and after, as the drawing between steps needs them.
    const bool keep = keepStepPoses_;
    auto noteStep = [&](uint32_t o, const Vec3& beforePos, const Quat& beforeRot, bool rotates) {
        StepPose& sp = stepPoses_[o];
        sp.step = stepCount_;
        sp.gen = objects_[o].gen;
        sp.rotates = rotates;
        sp.beforePos = beforePos;
        sp.beforeRot = beforeRot;
        sp.afterPos = worldPosition(o);
        sp.afterRot = worldRotation(o);
    };
    for (const auto& [key, pose] : world.dynamicPoses()) {
        if (!object(key.object) || objects_[key.object].gen != key.gen) continue;
        const Vec3 beforePos = keep ? worldPosition(key.object) : Vec3{};
        const Quat beforeRot = keep ? worldRotation(key.object) : Quat{};
        setWorldPosition(key.object, pose.position);
        setWorldRotation(key.object, pose.rotation);
        world.acknowledge(key, {worldPosition(key.object), worldRotation(key.object)});
        if (keep) noteStep(key.object, beforePos, beforeRot, true);
    }
    for (const auto& [key, pos] : world.characterPositions()) {
        if (!object(key.object) || objects_[key.object].gen != key.gen) continue;
        const Vec3 beforePos = keep ? worldPosition(key.object) : Vec3{};
        setWorldPosition(key.object, pos);
        world.acknowledgeCharacter(key, worldPosition(key.object));
        if (keep) noteStep(key.object, beforePos, {}, false);
    }
    // Bodies gone or asleep for a while are drawn where they are.
    if (keep && stepCount_ % 64 == 0)
        std::erase_if(stepPoses_, [&](const auto& kv) { return kv.second.step + 1 < stepCount_; });
    physicsWriting_ = false;
    physicsTimes_.syncUs += microsSince(t0);
}

float Engine::stepFraction() const {
    return static_cast<float>(std::clamp(physicsAccumulator_ / kStep, 0.0, 1.0));
}

void Engine::drawnPose(uint32_t object, float alpha, Vec3& position, Quat& rotation) const {
    const ObjectRec& rec = objects_[object];
    const StepPose* sp = nullptr;
    if (auto it = stepPoses_.find(object); it != stepPoses_.end() && it->second.step == stepCount_ &&
                                           it->second.gen == rec.gen)
        sp = &it->second;
    if (rec.parent) {
        Vec3 pp;
        Quat pr;
        drawnPose(rec.parent, alpha, pp, pr);
        position = pp + pr.rotate(scaleBy(rec.lpos, worldScale(rec.parent)));
        rotation = (pr * rec.lrot).normalized();
    } else {
        position = rec.lpos;
        rotation = rec.lrot.normalized();
    }
    if (!sp) return;
    // Only a pose the step left as it was is drawn between: one moved since is drawn as it is.
    const Vec3 p = worldPosition(object);
    if (p == sp->afterPos) position = sp->beforePos + (sp->afterPos - sp->beforePos) * alpha;
    if (sp->rotates && worldRotation(object) == sp->afterRot) {
        // Normalised lerp along the shorter arc: steps turn bodies by small angles.
        Quat a = sp->beforeRot, b = sp->afterRot;
        const float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
        const float s = d < 0 ? -1.0f : 1.0f;
        rotation = Quat{a.x + (s * b.x - a.x) * alpha, a.y + (s * b.y - a.y) * alpha, a.z + (s * b.z - a.z) * alpha,
                        a.w + (s * b.w - a.w) * alpha}
                       .normalized();
    }
}

namespace {
HandleId keyHandle(const physics::Key& k) {
    HandleId h;
    h.index = k.object;
    h.gen = k.gen;
    h.slot = k.slot;
    return h;
}
}  // namespace

void Engine::dispatchPairs(const std::vector<physics::PairEvent>& events) {
    if (events.empty()) return;
    physics::World& world = *physics_;
    auto live = [&](const physics::Key& k) {
        return k.object < objects_.size() && objects_[k.object].alive && objects_[k.object].gen == k.gen;
    };
    // The object of the rigid body a collider belongs to, else its own; and its velocity.
    auto side = [&](const physics::Key& k, Vec3& velocity) -> uint32_t {
        for (uint32_t o = k.object; o; o = objects_[o].parent) {
            const ObjectRec& r = objects_[o];
            for (size_t i = 0; i < r.comps.size(); ++i) {
                if (r.comps[i].type != ComponentType::Rigidbody) continue;
                velocity = world.velocity({o, r.gen, static_cast<uint16_t>(i)});
                return o;
            }
        }
        const ComponentRec& c = objects_[k.object].comps[k.slot];
        velocity = c.type == ComponentType::CharacterBody ? world.characterVelocity(k) : Vec3{};
        return k.object;
    };
    auto run = [&](uint32_t o, auto&& call) {
        if (!objects_[o].alive || !objects_[o].activeInHierarchy) return;
        for (size_t i = 0; i < objects_[o].comps.size(); ++i) {
            const ComponentRec& c = objects_[o].comps[i];
            if (c.type != ComponentType::Count || !c.enabled) continue;
            ScriptRec& s = scripts_[c.script];
            if (s.alive) call(s);
        }
    };
    for (const physics::PairEvent& e : events) {
        if (!live(e.first) || !live(e.second)) continue;
        const Collider a(keyHandle(e.first)), b(keyHandle(e.second));
        using P = physics::PairEvent;
        if (e.phase == P::Exit || e.phase == P::Enter || e.phase == P::Stay) {
            auto hook = [&](const ScriptRec& s) {
                return e.phase == P::Exit ? s.cls->onTriggerExit
                       : e.phase == P::Enter ? s.cls->onTriggerEnter : s.cls->onTriggerStay;
            };
            run(e.first.object, [&](ScriptRec& s) { if (auto f = hook(s)) f(s.inst, b); });
            run(e.second.object, [&](ScriptRec& s) { if (auto f = hook(s)) f(s.inst, a); });
        } else {
            Vec3 va, vb;
            uint32_t oa = side(e.first, va), ob = side(e.second, vb);
            const Collision forA{b, GameObject(handleOf(ob)), vb - va};
            const Collision forB{a, GameObject(handleOf(oa)), va - vb};
            auto hook = [&](const ScriptRec& s) { return e.phase == P::End ? s.cls->onCollisionEnd : s.cls->onCollisionBegin; };
            run(oa, [&](ScriptRec& s) { if (auto f = hook(s)) f(s.inst, forA); });
            run(ob, [&](ScriptRec& s) { if (auto f = hook(s)) f(s.inst, forB); });
        }
    }
}

// ---- Pose writes ---------------------------------------------------------------------------

void Engine::physicsPoseReset(uint32_t object) {
    if (!physics_) return;
    std::vector<uint32_t> tree;
    collectSubtree(object, tree);
    for (uint32_t o : tree) {
        const ObjectRec& r = objects_[o];
        for (size_t i = 0; i < r.comps.size(); ++i)
            if (r.comps[i].type == ComponentType::Rigidbody || r.comps[i].type == ComponentType::CharacterBody)
                physics_->clearVelocity({o, r.gen, static_cast<uint16_t>(i)});
    }
}

void Engine::physicsRotationWritten(uint32_t object) {
    if (!physics_) return;
    const ObjectRec& r = objects_[object];
    for (size_t i = 0; i < r.comps.size(); ++i)
        if (r.comps[i].type == ComponentType::CharacterBody)
            physics_->clearVelocity({object, r.gen, static_cast<uint16_t>(i)});
}

// ---- Settings ------------------------------------------------------------------------------

bool Engine::queriesHitTriggers() const {
    auto it = sceneInstances_.find(currentScene_);
    return it == sceneInstances_.end() || !it->second.desc || it->second.desc->settings.queriesHitTriggers;
}

int Engine::layerIndex(std::string_view name) const {
    for (const auto& [id, si] : sceneInstances_) {
        if (!si.desc) continue;
        for (const auto& [index, layer] : si.desc->layers)
            if (layer == name) return index;
    }
    return name == "Default" ? 0 : -1;
}

// ---- The character body, for the first-person controller --------------------------------------

namespace {
int characterSlot(const ObjectRec* o) {
    if (!o) return -1;
    for (size_t i = 0; i < o->comps.size(); ++i)
        if (o->comps[i].type == ComponentType::CharacterBody) return static_cast<int>(i);
    return -1;
}
}  // namespace

void Engine::setCharacterWalk(uint32_t object, Vec3 velocity) {
    const ObjectRec* o = this->object(object);
    int slot = characterSlot(o);
    if (slot < 0) return;
    auto* state = std::get_if<PhysicsState>(&objects_[object].comps[static_cast<size_t>(slot)].state);
    if (!state) return;
    auto& st = *state;
    Vec3 walk{velocity.x, 0, velocity.z};
    if (st.walk == walk) return;
    st.walk = walk;
    physicsDirty_ = true;
}

void Engine::requestCharacterJump(uint32_t object, float speed) {
    const ObjectRec* o = this->object(object);
    int slot = characterSlot(o);
    if (slot < 0) return;
    physicsSync();
    physics_->requestJump({object, o->gen, static_cast<uint16_t>(slot)}, speed);
}

bool Engine::characterGrounded(uint32_t object) {
    const ObjectRec* o = this->object(object);
    int slot = characterSlot(o);
    if (slot < 0 || !physics_) return false;
    physicsSync();  // like any query
    return physics_->grounded({object, o->gen, static_cast<uint16_t>(slot)});
}

Vec3 Engine::characterVelocity(uint32_t object) {
    const ObjectRec* o = this->object(object);
    int slot = characterSlot(o);
    if (slot < 0 || !physics_) return {};
    return physics_->characterVelocity({object, o->gen, static_cast<uint16_t>(slot)});
}

}  // namespace dusk::engine

// ---- platform/physics.h ----------------------------------------------------------------------------

namespace dusk {

using engine::ComponentRec;
using engine::ComponentType;
using engine::currentEngine;
using engine::Engine;
using engine::PhysicsState;

namespace {

PhysicsState* physicsState(HandleId id, ComponentType want) {
    Engine* e = currentEngine();
    ComponentRec* c = e ? e->resolveComponent(id, want) : nullptr;
    return c ? std::get_if<PhysicsState>(&c->state) : nullptr;
}

engine::physics::Key keyOf(HandleId id) { return {id.index, id.gen, id.slot}; }

/// The world, synced, when the body exists; null otherwise.
engine::physics::World* bodyWorld(HandleId id) {
    if (!physicsState(id, ComponentType::Rigidbody)) return nullptr;
    Engine* e = currentEngine();
    e->physicsSync();
    return &e->physicsWorld();
}

bool useTriggers(QueryTriggers q) {
    if (q == QueryTriggers::Collide) return true;
    if (q == QueryTriggers::Ignore) return false;
    return currentEngine()->queriesHitTriggers();
}

HandleId handleOfKey(const engine::physics::Key& k) {
    HandleId h;
    h.index = k.object;
    h.gen = k.gen;
    h.slot = k.slot;
    return h;
}

GameObject objectOfKey(const engine::physics::Key& k) { return GameObject(currentEngine()->handleOf(k.object)); }

}  // namespace

bool Rigidbody::isKinematic() const {
    auto* s = physicsState(id_, ComponentType::Rigidbody);
    return s && s->kinematic;
}
void Rigidbody::setKinematic(bool on) const {
    auto* s = physicsState(id_, ComponentType::Rigidbody);
    if (!s || s->kinematic == on) return;
    s->kinematic = on;
    currentEngine()->markPhysicsDirty();
}
bool Rigidbody::useGravity() const {
    auto* s = physicsState(id_, ComponentType::Rigidbody);
    return s && s->gravity;
}
void Rigidbody::setUseGravity(bool on) const {
    auto* s = physicsState(id_, ComponentType::Rigidbody);
    if (!s || s->gravity == on) return;
    s->gravity = on;
    currentEngine()->markPhysicsDirty();
}
float Rigidbody::mass() const {
    auto* s = physicsState(id_, ComponentType::Rigidbody);
    return s ? s->mass : 0.0f;
}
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
    if (mode == ForceMode::Impulse) w->addImpulse(keyOf(id_), force);
    else w->addForce(keyOf(id_), force);
}

float HingeJoint::angle() const {
    if (!physicsState(id_, ComponentType::HingeJoint)) return 0;
    Engine* e = currentEngine();
    e->physicsSync();
    return e->physicsWorld().hingeAngle(keyOf(id_));
}
JointMotor HingeJoint::motor() const {
    auto* s = physicsState(id_, ComponentType::HingeJoint);
    return s ? JointMotor{s->targetVelocity, s->force, s->freeSpin} : JointMotor{};
}
void HingeJoint::setMotor(JointMotor m) const {
    auto* s = physicsState(id_, ComponentType::HingeJoint);
    if (!s) return;
    s->targetVelocity = m.targetVelocity;
    s->force = m.force;
    s->freeSpin = m.freeSpin;
    currentEngine()->markPhysicsDirty();
}
bool HingeJoint::useMotor() const {
    auto* s = physicsState(id_, ComponentType::HingeJoint);
    return s && s->useMotor;
}
void HingeJoint::setUseMotor(bool on) const {
    auto* s = physicsState(id_, ComponentType::HingeJoint);
    if (!s) return;
    s->useMotor = on;
    currentEngine()->markPhysicsDirty();
}

bool Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit* hit, LayerMask mask,
                      QueryTriggers triggers) {
    Engine* e = currentEngine();
    if (!e) return false;
    e->physicsSync();
    auto hits = e->physicsWorld().raycast(origin, direction, maxDistance, {mask.mask, useTriggers(triggers)}, true);
    if (hits.empty()) return false;
    if (hit) {
        const auto& h = hits.front();
        *hit = RaycastHit{Collider(handleOfKey(h.collider)), objectOfKey(h.body.isNull() ? h.collider : h.body),
                          h.point, h.normal, h.distance};
    }
    return true;
}

std::vector<RaycastHit> Physics::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                            QueryTriggers triggers) {
    Engine* e = currentEngine();
    if (!e) return {};
    e->physicsSync();
    std::vector<RaycastHit> out;
    for (const auto& h :
         e->physicsWorld().raycast(origin, direction, maxDistance, {mask.mask, useTriggers(triggers)}, false))
        out.push_back({Collider(handleOfKey(h.collider)), objectOfKey(h.body.isNull() ? h.collider : h.body), h.point,
                       h.normal, h.distance});
    return out;
}

std::vector<Collider> Physics::overlapSphere(Vec3 center, float radius, LayerMask mask, QueryTriggers triggers) {
    Engine* e = currentEngine();
    if (!e) return {};
    e->physicsSync();
    std::vector<Collider> out;
    for (const auto& k : e->physicsWorld().overlapSphere(center, radius, {mask.mask, useTriggers(triggers)}))
        out.emplace_back(handleOfKey(k));
    return out;
}

void Physics::ignoreCollision(const Collider& a, const Collider& b, bool ignore) {
    Engine* e = currentEngine();
    if (!e) return;
    ComponentRec* ca = e->resolveComponent(a.handleId(), ComponentType::BoxCollider);
    ComponentRec* cb = e->resolveComponent(b.handleId(), ComponentType::BoxCollider);
    if (!ca || !cb) return;
    e->physicsSync();
    e->physicsWorld().ignore(keyOf(a.handleId()), keyOf(b.handleId()), ignore);
}

int Physics::layerIndex(std::string_view name) {
    Engine* e = currentEngine();
    if (!e) return name == "Default" ? 0 : -1;
    return e->layerIndex(name);
}

}  // namespace dusk
