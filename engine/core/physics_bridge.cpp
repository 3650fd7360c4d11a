// The physics bridge: the world built from the objects (sync), the steps and
// their write-back, drawing between steps, and the character bodies.
//
// The world is described afresh at each sync from the objects active in the
// hierarchy, walked in scene order: a Rigidbody's body is the colliders on its
// object and on descendants without a Rigidbody of their own; a collider
// under none is static. Sizes follow the world scale (box per axis, sphere by
// the largest axis, capsule radius by the larger of x and z, height by y).
// Ignored pairs between a body and another collider hold for the whole body
// (Bullet judges pairs per body).

#include "engine/core/physics_bridge.h"

#include "engine/core/engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/physics/world.h"
#include "engine/scene/scene_desc.h"

namespace dusk::engine {

namespace {

// Slack for rounding in the summed frame times: a sum that lands a hair below 0.02 still counts as
// a whole step.
constexpr double kStepEps = 1e-9;
constexpr int kMaxStepsPerFrame = 50;
constexpr float kPi = 3.14159265358979f;

bool isColliderType(ComponentType t) {
    return t == ComponentType::BoxCollider || t == ComponentType::SphereCollider ||
           t == ComponentType::CapsuleCollider || t == ComponentType::MeshCollider;
}

// Sizes are taken from the absolute scale, so an object mirrored by a negative scale still gets
// positive extents and radii.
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
    // Corners a, b, c, d go round the edge of the face; the two triangles share the diagonal from
    // a to c.
    auto quad = [&](int a, int b, int c, int d) {
        t.push_back({a, b, c});
        t.push_back({a, c, d});
    };
    switch (shape) {
        case MeshShape::Box:
            // The bits of the index choose the corner: bit 0 is x, bit 1 is y, bit 2 is z. Index 5
            // (binary 101) is (0.5, -0.5, 0.5). The quads below rely on this numbering.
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
                // The rings of radius 0 at both ends close the caps, so the cylinder needs no code
                // of its own for them. It reaches from y = -1 to y = 1 before scaling.
                rings = {{-1, 0}, {-1, 0.5f}, {1, 0.5f}, {1, 0}};
            } else {
                const float half = shape == MeshShape::Capsule ? 0.5f : 0.0f;  // the straight part's half length
                // Nine rings from pole to pole, with i = 4 at the equator. For a capsule the lower
                // rings shift down by half and the upper ones up by half, so the poles land at y =
                // -1 and y = 1.
                for (int i = 0; i <= 8; ++i) {
                    float a = -kPi / 2 + kPi * static_cast<float>(i) / 8;
                    float y = 0.5f * std::sin(a);
                    rings.push_back({y + (i < 4 ? -half : i > 4 ? half : 0), 0.5f * std::cos(a)});
                    // The capsule's equator is needed twice, at -0.5 and at +0.5, as the ends of
                    // its straight part. That makes ten rings where the sphere has nine.
                    if (i == 4 && half > 0) {
                        rings.back().first = -half;
                        rings.push_back({half, 0.5f});
                    }
                }
            }
            // A pole also gets its full 16 vertices, all but coincident. That keeps the numbering
            // regular: side k of ring i is vertex i * 16 + k, which the triangles below count on.
            for (auto [y, r] : rings)
                for (int k = 0; k < kSides; ++k) {
                    float a = 2 * kPi * static_cast<float>(k) / kSides;
                    v.push_back({r * std::cos(a), y, r * std::sin(a)});
                }
            for (size_t i = 0; i + 1 < rings.size(); ++i)
                for (int k = 0; k < kSides; ++k) {
                    // The modulo closes the ring: side 15 is joined to side 0. At a pole one of
                    // the quad's two triangles collapses to nothing and the other forms the cap.
                    int a = static_cast<int>(i) * kSides + k, b = static_cast<int>(i) * kSides + (k + 1) % kSides;
                    quad(a, b, b + kSides, a + kSides);
                }
            break;
        }
    }
    // Scaling comes last and per axis, so an uneven scale stretches the round shapes too, unlike
    // the sphere and capsule colliders, which stay round.
    for (Vec3& p : v) p = scaleBy(p, s);
    return m;
}

}  // namespace

PhysicsBridge::PhysicsBridge(Engine& engine, ObjectTables& tables) : engine_(engine), tables_(tables) {}

// Defined here and not in the header because the unique_ptr members need the complete physics
// types to delete them, and the header only declares those.
PhysicsBridge::~PhysicsBridge() = default;

// ---- The world as the objects describe it -------------------------------------------------

physics::World& PhysicsBridge::world() {
    // Made on demand: code that tests world_ first, such as poseReset and characterGrounded, does
    // not bring a world into being.
    if (!world_) world_ = std::make_unique<physics::World>();
    return *world_;
}

/// What one sync builds up as it walks the objects in scene order.
struct PhysicsBridge::SyncPass {
    physics::SyncSpec& spec;
    // Grows in step with spec.bodies: one entry is pushed for each body, so the same index serves
    // both.
    std::vector<uint32_t> bodyObject;  // body index -> object
    // A hinge whose other body may not have been described yet. It is held by object and
    // generation until connectHinges can look up the body's index.
    struct PendingHinge {
        size_t hinge;
        uint32_t object, gen;
    };
    std::vector<PendingHinge> pendingHinges;
};

// A full sync takes precedence, since it reads the objects anew and so covers whatever is pending.
// The call to world() comes first because syncPending uses world_ directly.
void PhysicsBridge::sync() {
    world();
    if (dirty_) fullSync();
    else if (!pending_.empty()) syncPending();
}

void PhysicsBridge::fullSync() {
    physics::World& w = world();
    auto t0 = std::chrono::steady_clock::now();
    if (!spec_) spec_ = std::make_unique<physics::SyncSpec>();
    physics::SyncSpec& spec = *spec_;
    spec.bodies.clear();
    spec.colliders.clear();
    spec.characters.clear();
    spec.hinges.clear();
    // Starts at -1, no body. describeObject reads the parent's value from here, so the scene order
    // must bring a parent before its children.
    bodyOf_.assign(tables_.objects.size(), -1);
    SyncPass pass{spec, {}, {}};
    const std::vector<uint32_t>& order = tables_.sceneOrder();
    for (size_t rank = 0; rank < order.size(); ++rank) describeObject(order[rank], rank, pass);
    // Has to wait for the whole walk, when the body indices are known, and come before the spec
    // goes to the world, as it may remove hinges.
    connectHinges(pass);
    w.forget([this](const physics::Key& k) { return tables_.live(k.object, k.gen); });
    w.sync(spec);
    dirty_ = false;
    ++times_.fullSyncs;

    // Where each object's entries are, for the syncs of poses that follow.
    bodyObject_.swap(pass.bodyObject);
    const size_t n = tables_.objects.size();
    entries_.assign(n, Entries{});
    for (size_t i = 0; i < spec.bodies.size(); ++i) entries_[spec.bodies[i].key.object].body = static_cast<int32_t>(i);
    // Finds each object's run in a list. This works because describeObject adds an object's
    // entries in one go, so they lie side by side. With colliders of objects 5, 5 and 7, object 5
    // gets first 0 and count 2, object 7 first 2 and count 1.
    auto runs = [&](const auto& list, uint32_t Entries::*first, uint32_t Entries::*count) {
        for (size_t i = 0; i < list.size(); ++i) {
            Entries& e = entries_[list[i].key.object];
            if (e.*count == 0) e.*first = static_cast<uint32_t>(i);
            ++(e.*count);
        }
    };
    runs(spec.colliders, &Entries::col0, &Entries::colN);
    runs(spec.characters, &Entries::char0, &Entries::charN);
    runs(spec.hinges, &Entries::hinge0, &Entries::hingeN);
    // Only moves of these objects can move anything in the world.
    inTree_.assign(n, 0);
    // Starts at 1 because 0 stands for no object, which is also how the climb through the parents
    // ends.
    for (uint32_t o = 1; o < n; ++o) {
        const Entries& e = entries_[o];
        if (e.body < 0 && !e.colN && !e.charN && !e.hingeN) continue;
        // The climb stops at the first ancestor already marked, since everything above it was
        // marked by an earlier climb. noteChange reads these marks to drop moves that cannot
        // matter.
        for (uint32_t a = o; a && !inTree_[a]; a = tables_.objects[a].parent) inTree_[a] = 1;
    }
    hasEntries_ = !spec.bodies.empty() || !spec.colliders.empty() || !spec.characters.empty() || !spec.hinges.empty();
    // The marks must be cleared along with the list: noteChange queues an object only while its
    // mark is 0, so a mark left behind would keep later changes out of pending_.
    for (uint32_t o : pending_)
        if (o < pendingMark_.size()) pendingMark_[o] = 0;
    pending_.clear();
    pendingMark_.resize(n, 0);
    visited_.resize(n, 0);
    times_.syncUs += microsSince(t0);
}

void PhysicsBridge::syncPending() {
    auto t0 = std::chrono::steady_clock::now();
    if (!changes_) changes_ = std::make_unique<physics::SyncChanges>();
    physics::SyncChanges& ch = *changes_;
    ch.clear();
    // A new number for each pass spares clearing visited_: an entry counts as visited only if it
    // equals the current number. Numbers start at 1, so the initial zeros match none.
    ++pass_;
    for (uint32_t o : pending_) {
        const uint8_t mark = pendingMark_[o];
        pendingMark_[o] = 0;
        // A changed walk or motor concerns this object's own entries alone, so its descendants
        // need no visit.
        if (!(mark & kTreeMoved)) {
            refreshObject(o);
            continue;
        }
        // The object and everything below it moved.
        stack_.clear();
        stack_.push_back(o);
        while (!stack_.empty()) {
            const uint32_t x = stack_.back();
            stack_.pop_back();
            // If a parent and its child are both pending, the child's subtree may come up twice;
            // the second time it ends here.
            if (visited_[x] == pass_) continue;
            visited_[x] = pass_;
            refreshObject(x);
            const std::vector<uint32_t>& kids = tables_.objects[x].children;
            // Pushed in reverse so that the first child is popped first.
            for (size_t k = kids.size(); k-- > 0;) stack_.push_back(kids[k]);
        }
    }
    pending_.clear();
    // The same index can be named several times, for instance a body once for itself and once for
    // each of its moved colliders. Sorting brings the duplicates together so that unique can drop
    // them.
    auto tidy = [](std::vector<uint32_t>& v) {
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
    };
    tidy(ch.colliders);
    tidy(ch.bodies);
    tidy(ch.characters);
    tidy(ch.hinges);
    // Can be empty: a settings change on an object that merely has described descendants refreshes
    // nothing.
    if (!ch.empty()) {
        physics::SyncSpec& spec = *spec_;
        // A body named for a collider of its own that moved is told its pose
        // as it stands, like every body in a whole sync.
        for (uint32_t b : ch.bodies) {
            const uint32_t o = bodyObject_[b];
            spec.bodies[b].pose = {tables_.worldPosition(o), tables_.worldRotation(o)};
        }
        world_->syncChanged(spec, ch);
        ++times_.changeSyncs;
    }
    times_.syncUs += microsSince(t0);
}

// Rewrites poses, walks and motors in place in spec_. Shapes, layers and triggers keep the values
// of the last full sync, so a change to those has to go through markDirty.
void PhysicsBridge::refreshObject(uint32_t o) {
    if (o >= entries_.size()) return;
    const Entries& e = entries_[o];
    if (e.body < 0 && !e.colN && !e.charN && !e.hingeN) return;
    physics::SyncSpec& spec = *spec_;
    physics::SyncChanges& ch = *changes_;
    ObjectRec& rec = tables_.objects[o];
    const physics::Pose pose{tables_.worldPosition(o), tables_.worldRotation(o)};
    if (e.body >= 0) ch.bodies.push_back(static_cast<uint32_t>(e.body));
    for (uint32_t i = e.col0; i < e.col0 + e.colN; ++i) {
        physics::ColliderSpec& s = spec.colliders[i];
        s.pose = pose;
        // A collider that moves within its body changes the body as well, so both are named. On
        // the body's own object the local pose does not change and is left alone.
        if (s.body >= 0) {
            const uint32_t b = bodyObject_[static_cast<size_t>(s.body)];
            if (b != o) poseInBody(o, b, s.local.position, s.local.rotation);
            ch.bodies.push_back(static_cast<uint32_t>(s.body));
        }
        ch.colliders.push_back(i);
    }
    for (uint32_t i = e.char0; i < e.char0 + e.charN; ++i) {
        physics::CharacterSpec& s = spec.characters[i];
        const auto& st = std::get<PhysicsState>(rec.comps[s.key.slot].state);
        s.position = pose.position;
        s.walk = {st.walk.x, 0, st.walk.z};
        ch.characters.push_back(i);
    }
    for (uint32_t i = e.hinge0; i < e.hinge0 + e.hingeN; ++i) {
        physics::HingeSpec& s = spec.hinges[i];
        const auto& st = std::get<PhysicsState>(rec.comps[s.key.slot].state);
        s.useMotor = st.useMotor;
        s.motor = st.motor;
        ch.hinges.push_back(i);
    }
}

// Climbs from the object to just below the body's object, taking the pose through each parent's
// scale, rotation and position in turn. For a collider at x = 1 under an unrotated object at x = 2
// with scale 3, p.x becomes 2 + 3 * 1 = 5.
void PhysicsBridge::poseInBody(uint32_t o, uint32_t b, Vec3& position, Quat& rotation) const {
    const ObjectRec& rec = tables_.objects[o];
    Vec3 p = rec.lpos;
    Quat q = rec.lrot;
    for (uint32_t a = rec.parent; a && a != b; a = tables_.objects[a].parent) {
        const ObjectRec& ar = tables_.objects[a];
        p = ar.lpos + ar.lrot.rotate(scaleBy(p, ar.lscale));
        q = ar.lrot * q;
    }
    // A physics body has a position and a rotation but no scale, so the body object's world scale
    // is worked into the offset here. In the example above, a scale of 2 turns 5 into 10.
    position = scaleBy(p, tables_.worldScale(b));
    rotation = q.normalized();
}

void PhysicsBridge::describeObject(uint32_t o, size_t rank, SyncPass& pass) {
    ObjectRec& rec = tables_.objects[o];
    // An object skipped here keeps the -1 it was given in bodyOf_, and no entry in the spec.
    if (!rec.alive || !rec.activeInHierarchy) return;
    physics::SyncSpec& spec = pass.spec;
    // Its body: a Rigidbody of its own, else its parent's.
    int32_t body = rec.parent ? bodyOf_[rec.parent] : -1;
    // The first Rigidbody with physics state becomes the object's body and the search ends there,
    // so an object has at most one.
    for (size_t i = 0; i < rec.comps.size(); ++i) {
        if (rec.comps[i].type != ComponentType::Rigidbody) continue;
        auto* state = std::get_if<PhysicsState>(&rec.comps[i].state);
        if (!state) continue;
        physics::BodySpec b;
        b.key = {o, rec.gen, static_cast<uint16_t>(i)};
        b.mass = state->mass;
        b.kinematic = state->kinematic;
        b.gravity = state->gravity;
        b.pose = {tables_.worldPosition(o), tables_.worldRotation(o)};
        body = static_cast<int32_t>(spec.bodies.size());
        spec.bodies.push_back(b);
        pass.bodyObject.push_back(o);
        break;
    }
    // Must be stored before the early return below: an object without colliders still passes its
    // body on to its descendants.
    bodyOf_[o] = body;
    bool hasCollider = false;
    for (const ComponentRec& c : rec.comps)
        hasCollider |= (isColliderType(c.type) || c.type == ComponentType::CharacterBody ||
                        c.type == ComponentType::HingeJoint) && c.enabled;
    if (!hasCollider) return;

    const Vec3 scale = tables_.worldScale(o);
    const physics::Pose pose{tables_.worldPosition(o), tables_.worldRotation(o)};
    // True when the body was made by this very object and not inherited. Hinges require it, and
    // local can then stay at its default.
    const bool ownBody = body >= 0 && pass.bodyObject[static_cast<size_t>(body)] == o;
    physics::Pose local;
    if (body >= 0 && !ownBody)
        poseInBody(o, pass.bodyObject[static_cast<size_t>(body)], local.position, local.rotation);
    for (size_t i = 0; i < rec.comps.size(); ++i) {
        ComponentRec& c = rec.comps[i];
        // Every physics component carries its run-time state (scene_build.cpp).
        if (!c.enabled || !c.desc || !std::holds_alternative<PhysicsState>(c.state)) continue;
        const physics::Key key{o, rec.gen, static_cast<uint16_t>(i)};
        // Rank in the upper bits and component index in the lower 16, so that keys sort by scene
        // order and then by component. Rank 3, component 2 gives 3 * 65536 + 2 = 196610.
        const uint64_t orderKey = (static_cast<uint64_t>(rank) << 16) | i;
        auto& st = std::get<PhysicsState>(c.state);
        if (isColliderType(c.type)) {
            if (c.type == ComponentType::MeshCollider && body >= 0 && !spec.bodies[static_cast<size_t>(body)].kinematic) {
                // Bullet cannot move a triangle mesh as a dynamic body: it
                // is left out while its body is dynamic.
                if (!st.meshOnDynamicReported)
                    engine_.error("MeshCollider on " + rec.id + ": its Rigidbody is not kinematic; the mesh is left out until it is");
                // Keeps the error to one report rather than one per full sync. The flag is cleared
                // below once the mesh is accepted, so a later return to a dynamic body is reported
                // again.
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
            s.shape = colliderShape(rec, c, scale);
            spec.colliders.push_back(std::move(s));
        } else if (c.type == ComponentType::CharacterBody) {
            // The character's shape is passed on as described, without the world scale that
            // colliders get.
            const auto& d = std::get<CharacterBodyDesc>(c.desc->settings);
            physics::CharacterSpec s;
            s.key = key;
            s.shape = d;
            s.position = pose.position;
            s.layer = rec.layer;
            s.order = orderKey;
            s.walk = {st.walk.x, 0, st.walk.z};
            spec.characters.push_back(s);
        } else if (c.type == ComponentType::HingeJoint && ownBody) {
            // Reached only for an object with a Rigidbody of its own; a joint on an object that
            // merely inherits a body adds nothing to the spec.
            const auto& d = std::get<HingeJointDesc>(c.desc->settings);
            physics::HingeSpec s;
            s.key = key;
            s.body = body;
            s.anchor = scaleBy(d.anchor, scale);
            s.axis = d.axis;
            s.useMotor = st.useMotor;
            s.motor = st.motor;
            // Has to come before the push_back: the list's size is at this moment the index the
            // new hinge is about to get.
            if (st.connected) pass.pendingHinges.push_back({spec.hinges.size(), st.connected, st.connectedGen});
            spec.hinges.push_back(s);
        }
    }
}

physics::Shape PhysicsBridge::colliderShape(const ObjectRec& rec, ComponentRec& c, Vec3 scale) {
    // Sizes follow the world scale: box per axis, sphere by the largest axis,
    // capsule radius by the larger of x and z and height by y.
    const Vec3 as = absV(scale);
    physics::Shape sh;
    auto& st = std::get<PhysicsState>(c.state);
    const auto& set = c.desc->settings;
    if (auto* d = std::get_if<BoxColliderDesc>(&set)) {
        sh.kind = physics::ShapeKind::Box;
        sh.halfExtents = scaleBy(absV(d->size), as) * 0.5f;
        sh.center = scaleBy(d->center, scale);
    } else if (auto* d = std::get_if<SphereColliderDesc>(&set)) {
        sh.kind = physics::ShapeKind::Sphere;
        // A radius of 0.5 under scale (1, 3, 2) becomes 1.5.
        sh.radius = std::fabs(d->radius) * std::max({as.x, as.y, as.z});
        sh.center = scaleBy(d->center, scale);
    } else if (auto* d = std::get_if<CapsuleColliderDesc>(&set)) {
        sh.kind = physics::ShapeKind::Capsule;
        // With radius 0.5, height 2 and scale (2, 3, 1), the capsule gets radius 1 and height 6.
        sh.radius = std::fabs(d->radius) * std::max(as.x, as.z);
        sh.height = std::fabs(d->height) * as.y;
        sh.center = scaleBy(d->center, scale);
    } else if (auto* d = std::get_if<MeshColliderDesc>(&set)) {
        sh.kind = physics::ShapeKind::Mesh;
        // Built once per scale and kept in the component's state.
        if (!st.mesh || !(st.meshScale == scale)) {
            if (d->self) {
                // Box is the fallback when the object has no Mesh component with a description.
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
        // The spec shares the triangles with the component's state, so repeated full syncs at an
        // unchanged scale hand over the same mesh object.
        sh.mesh = st.mesh;
    }
    return sh;
}

void PhysicsBridge::connectHinges(SyncPass& pass) {
    // A connected body may come later in scene order; a missing one leaves the joint out.
    auto& hinges = pass.spec.hinges;
    std::vector<bool> dropHinge(hinges.size(), false);
    for (const SyncPass::PendingHinge& p : pass.pendingHinges) {
        const ObjectRec* other = tables_.object(p.object);
        // The generation must match too, or the number could by now belong to another object that
        // took the freed place.
        int32_t b = other && other->gen == p.gen && p.object < bodyOf_.size() ? bodyOf_[p.object] : -1;
        // bodyOf_ may name a body inherited from an ancestor; the joint accepts only a body that
        // belongs to the named object itself.
        if (b >= 0 && pass.bodyObject[static_cast<size_t>(b)] == p.object) hinges[p.hinge].connected = b;
        else dropHinge[p.hinge] = true;
    }
    // Runs from the back so that an erase does not shift the indices still to be checked. The
    // remaining hinges keep their order, which the runs in fullSync need.
    for (size_t i = hinges.size(); i-- > 0;)
        if (dropHinge[i]) hinges.erase(hinges.begin() + static_cast<std::ptrdiff_t>(i));
}

void PhysicsBridge::newScene() {
    if (world_) world_->clear();
    dirty_ = true;
}

// ---- Steps ----------------------------------------------------------------------------------

bool PhysicsBridge::takeStep(int taken) {
    // With 0.05 s saved up, two steps are granted and about 0.01 s stays for the next frame;
    // stepFraction then answers about 0.5.
    if (accumulator_ < kStep - kStepEps) return false;
    // A frame of a second or less (all the command line takes) needs at
    // most 50 steps; a longer one drops the time it cannot catch up on
    // rather than stepping for ever.
    if (taken == kMaxStepsPerFrame) {
        accumulator_ = 0;
        return false;
    }
    // Because of the slack in the test above, this can leave a tiny negative remainder, which
    // stepFraction clamps to 0.
    accumulator_ -= kStep;
    return true;
}

void PhysicsBridge::step() {
    // Changes made since the last step, by scripts for example, have to reach the world before it
    // moves on.
    sync();
    physics::World& w = world();
    w.step(static_cast<float>(kStep));
    times_.bulletUs += w.times().bulletUs;
    times_.pairsUs += w.times().pairsUs;
    ++times_.steps;
    writeBack();
}


void PhysicsBridge::writeBack() {
    physics::World& world = *world_;
    // Raised for the whole write-back, so that code reached through the engine's pose setters can
    // ask writingBack() and tell these writes from others.
    writing_ = true;
    auto t0 = std::chrono::steady_clock::now();
    // Advanced before any pose is noted: drawnPose uses only poses that carry the current count.
    ++stepCount_;
    // Before and after, as the drawing between steps needs them.
    const bool keep = keepStepPoses_;
    auto noteStep = [&](uint32_t o, const Vec3& beforePos, const Quat& beforeRot, bool rotates) {
        StepPose& sp = stepPoses_[o];
        sp.step = stepCount_;
        sp.gen = tables_.objects[o].gen;
        sp.rotates = rotates;
        sp.beforePos = beforePos;
        sp.beforeRot = beforeRot;
        sp.afterPos = tables_.worldPosition(o);
        sp.afterRot = tables_.worldRotation(o);
    };
    for (const auto& [key, pose] : world.dynamicPoses()) {
        // Poses of objects that are gone, or whose number has passed to a newer object, are
        // skipped.
        if (!tables_.object(key.object) || tables_.objects[key.object].gen != key.gen) continue;
        // Read before the setters below overwrite it, and only when drawing between steps wants
        // it.
        const Vec3 beforePos = keep ? tables_.worldPosition(key.object) : Vec3{};
        const Quat beforeRot = keep ? tables_.worldRotation(key.object) : Quat{};
        engine_.setWorldPosition(key.object, pose.position);
        engine_.setWorldRotation(key.object, pose.rotation);
        // The world is told the pose as the tables now give it, not the one it sent, since storing
        // it relative to a parent can round it slightly.
        world.acknowledge(key, {tables_.worldPosition(key.object), tables_.worldRotation(key.object)});
        if (keep) noteStep(key.object, beforePos, beforeRot, true);
    }
    for (const auto& [key, pos] : world.characterPositions()) {
        if (!tables_.object(key.object) || tables_.objects[key.object].gen != key.gen) continue;
        const Vec3 beforePos = keep ? tables_.worldPosition(key.object) : Vec3{};
        engine_.setWorldPosition(key.object, pos);
        world.acknowledgeCharacter(key, tables_.worldPosition(key.object));
        // Marked as not rotating, so drawnPose ignores the empty rotation passed here.
        if (keep) noteStep(key.object, beforePos, {}, false);
    }
    // Bodies gone or asleep for a while are drawn where they are.
    if (keep && stepCount_ % 64 == 0)
        std::erase_if(stepPoses_, [&](const auto& kv) { return kv.second.step + 1 < stepCount_; });
    writing_ = false;
    // The time for writing back is counted under syncUs, together with the syncs.
    times_.syncUs += microsSince(t0);
}

float PhysicsBridge::stepFraction() const {
    // 0.005 s left over gives 0.25. The clamp also covers a remainder of more than one step, when
    // the frame's steps have not been taken yet.
    return static_cast<float>(std::clamp(accumulator_ / kStep, 0.0, 1.0));
}

// Works down from the root by recursion: the parent's drawn pose comes first and the local pose is
// laid on top. A child that no step moved thus follows its parent smoothly. An alpha of 0 gives
// the pose before the last step and 1 the pose after it.
void PhysicsBridge::drawnPose(uint32_t object, float alpha, Vec3& position, Quat& rotation) const {
    const ObjectRec& rec = tables_.objects[object];
    const StepPose* sp = nullptr;
    if (auto it = stepPoses_.find(object); it != stepPoses_.end() && it->second.step == stepCount_ &&
                                           it->second.gen == rec.gen)
        sp = &it->second;
    if (rec.parent) {
        Vec3 pp;
        Quat pr;
        drawnPose(rec.parent, alpha, pp, pr);
        position = pp + pr.rotate(scaleBy(rec.lpos, tables_.worldScale(rec.parent)));
        rotation = (pr * rec.lrot).normalized();
    } else {
        position = rec.lpos;
        rotation = rec.lrot.normalized();
    }
    if (!sp) return;
    // Only a pose the step left as it was is drawn between: one moved since is drawn as it is.
    const Vec3 p = tables_.worldPosition(object);
    // The comparison is exact on purpose: any write since the step makes the values differ and
    // turns blending off. From x = 1 to x = 1.4 with alpha 0.25, the object is drawn at 1.1.
    if (p == sp->afterPos) position = sp->beforePos + (sp->afterPos - sp->beforePos) * alpha;
    if (sp->rotates && tables_.worldRotation(object) == sp->afterRot) {
        // Normalised lerp along the shorter arc: steps turn bodies by small angles.
        Quat a = sp->beforeRot, b = sp->afterRot;
        // A quaternion and its negative are the same rotation. A negative dot product means the
        // two lie on opposite sides, so b is flipped to avoid turning the long way round.
        const float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
        const float s = d < 0 ? -1.0f : 1.0f;
        rotation = Quat{a.x + (s * b.x - a.x) * alpha, a.y + (s * b.y - a.y) * alpha, a.z + (s * b.z - a.z) * alpha,
                        a.w + (s * b.w - a.w) * alpha}
                       .normalized();
    }
}

// ---- Pose writes ---------------------------------------------------------------------------

void PhysicsBridge::poseReset(uint32_t object) {
    // Without a world there are no velocities to clear, and none is made just for that.
    if (!world_) return;
    std::vector<uint32_t> tree;
    // Descendants are included, as bodies and characters below the object are moved along with it.
    tables_.collectSubtree(object, tree);
    for (uint32_t o : tree) {
        const ObjectRec& r = tables_.objects[o];
        for (size_t i = 0; i < r.comps.size(); ++i)
            if (r.comps[i].type == ComponentType::Rigidbody || r.comps[i].type == ComponentType::CharacterBody)
                world_->clearVelocity({o, r.gen, static_cast<uint16_t>(i)});
    }
}

// Looks at this object's own character bodies only; Rigidbodies and descendants keep their
// velocity, unlike in poseReset.
void PhysicsBridge::rotationWritten(uint32_t object) {
    if (!world_) return;
    const ObjectRec& r = tables_.objects[object];
    for (size_t i = 0; i < r.comps.size(); ++i)
        if (r.comps[i].type == ComponentType::CharacterBody)
            world_->clearVelocity({object, r.gen, static_cast<uint16_t>(i)});
}

// ---- The character body, for the first-person controller --------------------------------------

namespace {
// The slot is part of the key under which describeObject registered the character. Gives -1 for a
// null object too, so callers can pass on a failed lookup unchecked.
int characterSlot(const ObjectRec* o) {
    if (!o) return -1;
    for (size_t i = 0; i < o->comps.size(); ++i)
        if (o->comps[i].type == ComponentType::CharacterBody) return static_cast<int>(i);
    return -1;
}
}  // namespace

void PhysicsBridge::setCharacterWalk(uint32_t object, Vec3 velocity) {
    const ObjectRec* o = tables_.object(object);
    int slot = characterSlot(o);
    if (slot < 0) return;
    auto* state = std::get_if<PhysicsState>(&tables_.objects[object].comps[static_cast<size_t>(slot)].state);
    if (!state) return;
    auto& st = *state;
    // The vertical part is dropped: a walk is horizontal, and upward speed is asked for through
    // requestCharacterJump.
    Vec3 walk{velocity.x, 0, velocity.z};
    // An unchanged walk queues nothing, so setting the same one every frame costs no sync work.
    if (st.walk == walk) return;
    st.walk = walk;
    settingsChanged(object);
}

void PhysicsBridge::requestCharacterJump(uint32_t object, float speed) {
    const ObjectRec* o = tables_.object(object);
    int slot = characterSlot(o);
    if (slot < 0) return;
    // Needed before the request: it makes the world if there is none yet, so world_ can be used
    // below, and describes a character added since the last sync.
    sync();
    world_->requestJump({object, o->gen, static_cast<uint16_t>(slot)}, speed);
}

bool PhysicsBridge::characterGrounded(uint32_t object) {
    const ObjectRec* o = tables_.object(object);
    int slot = characterSlot(o);
    if (slot < 0 || !world_) return false;
    sync();  // like any query
    return world_->grounded({object, o->gen, static_cast<uint16_t>(slot)});
}

// Does not sync, unlike characterGrounded: the answer is what the world holds at the moment,
// without changes still pending.
Vec3 PhysicsBridge::characterVelocity(uint32_t object) {
    const ObjectRec* o = tables_.object(object);
    int slot = characterSlot(o);
    if (slot < 0 || !world_) return {};
    return world_->characterVelocity({object, o->gen, static_cast<uint16_t>(slot)});
}

}  // namespace dusk::engine

