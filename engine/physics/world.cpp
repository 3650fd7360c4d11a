// Objects, sync, the fixed step and the pairs it leaves.

#include "engine/physics/world.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/physics/world_impl.h"

namespace dusk::engine::physics {

namespace {

// Keeps a Bullet dynamics world in line with a list of wanted bodies, colliders, characters and
// hinges, and reports what touches. A sync matches the list to keyed records and makes, changes or
// drops the Bullet objects behind them. A step then applies forces and motors, moves characters,
// simulates, pulls back small fast bodies and compares the touching pairs with those of the step
// before, which gives the events. Poses read after a step should be acknowledged, so that the next
// sync can tell the world's own results from poses set by the engine.
constexpr float kPi = 3.14159265358979f;
constexpr float kSmallBody = 1.0f;  // m: the longest side of a body that is swept

bool isTriggerCat(Category c) {
    return c == Category::StaticTrigger || c == Category::DynamicTrigger || c == Category::KinematicTrigger;
}
// Used by qualifies to drop trigger pairs in which neither side can move, such as a static trigger
// around a static wall.
bool movesCat(Category c) {
    return c == Category::DynamicSolid || c == Category::DynamicTrigger || c == Category::KinematicSolid ||
           c == Category::KinematicTrigger || c == Category::Character;
}

double microsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

// Compares component by component with an absolute tolerance of 1e-6, enough to absorb rounding.
// The quaternions q and -q are the same turn but count as different here, which merely sets the
// pose once more.
bool near(const Pose& a, const Pose& b) {
    auto close = [](float x, float y) { return std::fabs(x - y) <= 1e-6f; };
    return close(a.position.x, b.position.x) && close(a.position.y, b.position.y) &&
           close(a.position.z, b.position.z) && close(a.rotation.x, b.rotation.x) &&
           close(a.rotation.y, b.rotation.y) && close(a.rotation.z, b.rotation.z) &&
           close(a.rotation.w, b.rotation.w);
}

}  // namespace

// ---- Bullet world -------------------------------------------------------------------

World::Impl::Impl(const std::set<std::pair<Key, Key>>* ignoredPairs) : ignored(ignoredPairs) { build(); }

World::Impl::~Impl() { teardown(); }

void World::Impl::build() {
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    dyn = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    dyn->setGravity(btVector3(0, -kGravity, 0));
    // Impl is itself the filter: Bullet asks needBroadphaseCollision when a pair is about to enter
    // the cache. A pair already cached is not asked about again, which is why changes of category
    // or of the ignore list take objects out and put them back.
    dyn->getPairCache()->setOverlapFilterCallback(this);
    dyn->getSolverInfo().m_numIterations = 10;
}

void World::Impl::teardown() {
    // Joints, then bodies and objects leave the world before they are deleted.
    for (auto& [k, h] : hinges) removeHinge(*h);
    for (auto& [k, c] : characters) removeCharacter(*c);
    for (auto& [k, c] : colliders)
        if (c->obj) removeObject(c->obj.get(), false);
    for (auto& [k, b] : bodies)
        if (b->inWorld) removeObject(b->rb.get(), true), b->inWorld = false;
    hinges.clear();
    characters.clear();
    // Compounds and rigid bodies hold bare pointers to the colliders' shapes, so the bodies have
    // to be out of the world before these are freed.
    colliders.clear();
    bodies.clear();
    bodyOrder.clear();
    charOrder.clear();
    hingeOrder.clear();
    // The world goes first because it points at the solver, the broadphase and the dispatcher; the
    // configuration goes last because the dispatcher points at it.
    dyn.reset();
    solver.reset();
    broadphase.reset();
    dispatcher.reset();
    config.reset();
}

// The flag has to tell the object's real type, since the cast is unchecked, and removal has to use
// the same flag: Bullet keeps rigid bodies in a list of their own besides the common one.
void World::Impl::addObject(btCollisionObject* o, bool isBody) {
    if (isBody) dyn->addRigidBody(static_cast<btRigidBody*>(o));
    else dyn->addCollisionObject(o);
}

void World::Impl::removeObject(btCollisionObject* o, bool isBody) {
    if (isBody) dyn->removeRigidBody(static_cast<btRigidBody*>(o));
    else dyn->removeCollisionObject(o);
}

// ---- Pair rules ---------------------------------------------------------------------------

Category World::Impl::categoryOf(const btCollisionObject* o) const {
    // The user index says which record type the user pointer holds. Both must be set before an
    // object is added, because adding it already makes the broadphase ask for its category.
    switch (static_cast<Owner>(o->getUserIndex())) {
        case Owner::Collider: return static_cast<const ColRec*>(o->getUserPointer())->category;
        case Owner::Body: {
            auto* b = static_cast<const BodyRec*>(o->getUserPointer());
            // A body without solid colliders has just a placeholder shape; as Empty it is turned
            // away by qualifies and pairs with nothing.
            if (b->children.empty()) return Category::Empty;
            return b->kinematic ? Category::KinematicSolid : Category::DynamicSolid;
        }
        case Owner::Character: return Category::Character;
    }
    return Category::Empty;
}

bool World::Impl::ignoredWith(Key k, const btCollisionObject* o) const {
    if (ignored->empty()) return false;
    // The set holds each pair once, smaller key first, so the lookup has to put the two keys in
    // that order, as World::ignore does when it inserts.
    auto has = [&](Key other) { return ignored->count(k < other ? std::pair{k, other} : std::pair{other, k}) > 0; };
    switch (static_cast<Owner>(o->getUserIndex())) {
        case Owner::Collider: return has(static_cast<const ColRec*>(o->getUserPointer())->key);
        case Owner::Character: return has(static_cast<const CharRec*>(o->getUserPointer())->key);
        case Owner::Body:
            for (const ColRec* c : static_cast<const BodyRec*>(o->getUserPointer())->children)
                if (has(c->key)) return true;
            return false;
    }
    return false;
}

// Splits side a into its colliders and lets ignoredWith split side b: bodies of two and three
// colliders take up to six lookups. The early return spares all of them while nothing is ignored.
bool World::Impl::ignoredBetween(const btCollisionObject* a, const btCollisionObject* b) const {
    if (ignored->empty()) return false;
    // A body's pair is ignored when any of its colliders is ignored with the other side.
    switch (static_cast<Owner>(a->getUserIndex())) {
        case Owner::Collider: return ignoredWith(static_cast<const ColRec*>(a->getUserPointer())->key, b);
        case Owner::Character: return ignoredWith(static_cast<const CharRec*>(a->getUserPointer())->key, b);
        case Owner::Body:
            for (const ColRec* c : static_cast<const BodyRec*>(a->getUserPointer())->children)
                if (ignoredWith(c->key, b)) return true;
            return false;
    }
    return false;
}

// Decides by category whether two objects may pair, in either argument order. Two solids need a
// dynamic one among them, so a kinematic door against a wall gives nothing, and neither does a
// character against a wall; a character against a dynamic crate qualifies, and so does a character
// in a static trigger.
bool World::Impl::qualifies(const btCollisionObject* a, const btCollisionObject* b) const {
    Category ca = categoryOf(a), cb = categoryOf(b);
    if (ca == Category::Empty || cb == Category::Empty) return false;
    // A body's own trigger volumes never pair with it.
    auto bodyOf = [](const btCollisionObject* o) -> const void* {
        switch (static_cast<Owner>(o->getUserIndex())) {
            case Owner::Collider: return static_cast<const ColRec*>(o->getUserPointer())->body;
            case Owner::Body: return o->getUserPointer();
            default: return nullptr;
        }
    };
    const void* ba = bodyOf(a);
    // The null test matters: two colliders without a body both give null and must not be taken for
    // parts of the same body.
    if (ba && ba == bodyOf(b)) return false;
    if (isTriggerCat(ca) || isTriggerCat(cb)) return movesCat(ca) || movesCat(cb);
    if (ca == Category::Character && cb == Category::Character) return false;
    return ca == Category::DynamicSolid || cb == Category::DynamicSolid;
}

// Also asked by the sweep in sweepFastBodies, so a swept body is stopped by the same kinds of
// things that the simulation lets it collide with.
bool World::Impl::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    return qualifies(a, b) && !ignoredBetween(a, b);
}

// Finds the collider behind a contact point. The index names a compound's child; for a body with
// one collider it may be something else, such as -1, so it is not looked at. An index out of range
// falls back to the first collider, and characters have no collider record.
const ColRec* World::Impl::colRecAt(const btCollisionObject* o, int index) const {
    switch (static_cast<Owner>(o->getUserIndex())) {
        case Owner::Collider: return static_cast<const ColRec*>(o->getUserPointer());
        case Owner::Body: {
            auto* b = static_cast<const BodyRec*>(o->getUserPointer());
            if (b->children.empty()) return nullptr;
            if (b->children.size() == 1 || index < 0 || static_cast<size_t>(index) >= b->children.size())
                return b->children[0];
            return b->children[static_cast<size_t>(index)];
        }
        default: return nullptr;
    }
}

// An unknown key gets the largest value and so sorts behind everything known.
uint64_t World::Impl::orderOf(Key k) const {
    if (auto it = colliders.find(k); it != colliders.end()) return it->second->order;
    if (auto it = characters.find(k); it != characters.end()) return it->second->spec.order;
    return ~0ull;
}

bool World::Impl::isTrigger(Key k) const {
    auto it = colliders.find(k);
    return it != colliders.end() && it->second->trigger;
}

// ---- Colliders and bodies ----------------------------------------------------------------

void World::Impl::makeShape(ColRec& c) {
    const Shape& s = c.shape;
    c.meshData.reset();
    switch (s.kind) {
        case ShapeKind::Box: c.bt = std::make_unique<btBoxShape>(bt(s.halfExtents)); break;
        case ShapeKind::Sphere: c.bt = std::make_unique<btSphereShape>(s.radius); break;
        case ShapeKind::Capsule:
            // Bullet measures a capsule between the centres of its end spheres: height 1.8 with
            // radius 0.4 gives 1.0. A height below twice the radius is clamped to 0, which leaves
            // a sphere.
            c.bt = std::make_unique<btCapsuleShape>(s.radius, std::max(0.0f, s.height - 2 * s.radius));
            break;
        case ShapeKind::Mesh: {
            c.meshVerts.clear();
            c.meshIndices.clear();
            if (s.mesh) {
                for (Vec3 v : s.mesh->vertices) {
                    // A mesh takes its centre offset here, in the vertices. Code that places
                    // shapes therefore leaves the offset out for meshes; adding it there too would
                    // shift them twice.
                    c.meshVerts.push_back(v.x + s.center.x);
                    c.meshVerts.push_back(v.y + s.center.y);
                    c.meshVerts.push_back(v.z + s.center.z);
                }
                for (const auto& t : s.mesh->triangles) c.meshIndices.insert(c.meshIndices.end(), t.begin(), t.end());
            }
            if (c.meshIndices.empty()) {
                // Nothing to collide with: a point that never pairs.
                c.bt = std::make_unique<btSphereShape>(0.0f);
                break;
            }
            // The array keeps pointers into meshIndices and meshVerts and copies nothing, so
            // neither vector may change while the shape built on it is in use.
            c.meshData = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(c.meshIndices.size() / 3), c.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
                static_cast<int>(c.meshVerts.size() / 3), c.meshVerts.data(), 3 * static_cast<int>(sizeof(btScalar)));
            c.bt = std::make_unique<btBvhTriangleMeshShape>(c.meshData.get(), true);
            break;
        }
    }
}

void World::Impl::placeStatic(ColRec& c) {
    // The centre offset is part of the object's transform (meshes carry it in their vertices).
    btTransform t = bt(c.pose);
    // The offset turns with the collider: centre (0,1,0) on a pose at (5,0,0) turned 90 degrees
    // about z puts the object at (4,0,0).
    if (c.shape.kind != ShapeKind::Mesh) t.setOrigin(t.getOrigin() + t.getBasis() * bt(c.shape.center));
    c.obj->setWorldTransform(t);
    c.obj->setInterpolationWorldTransform(t);
    // Before the object is first added it has no broadphase handle, and adding it computes its
    // bounds; after that a move has to refresh them here.
    if (c.obj->getBroadphaseHandle()) dyn->updateSingleAabb(c.obj.get());
}

// Deletes the Bullet object but keeps the record and its shape; syncColliders makes a new object
// when the collider still needs one of its own.
void World::Impl::removeCollider(ColRec& c) {
    if (c.obj) removeObject(c.obj.get(), false);
    c.obj.reset();
}

// Taking the object out and putting it back drops its cached pairs and makes the broadphase judge
// them afresh. A solid collider on a body has no object and is left alone.
void World::Impl::readdCollider(ColRec& c) {
    if (!c.obj) return;
    removeObject(c.obj.get(), false);
    addObject(c.obj.get(), false);
}

void World::Impl::removeBody(BodyRec& b) {
    if (b.inWorld) removeObject(b.rb.get(), true);
    b.inWorld = false;
}

void World::Impl::readdBody(BodyRec& b) {
    if (b.inWorld) removeObject(b.rb.get(), true);
    addObject(b.rb.get(), true);
    // Bullet puts bodies it takes for static to sleep as they are added: none of ours ever sleeps.
    b.rb->forceActivationState(DISABLE_DEACTIVATION);
    // Gravity is set per body, so that one can float while others fall. It is set again at each
    // adding, since kind and gravity flag may have changed in between.
    b.rb->setGravity(b.gravity && !b.kinematic ? btVector3(0, -kGravity, 0) : btVector3(0, 0, 0));
    b.inWorld = true;
}

void World::Impl::rebuildBody(BodyRec& b) {
    // A new compound of the body's solid colliders, mass properties to match.
    bool wasIn = b.inWorld;
    // Shape and mass change while the body is out of the world, so that Bullet never simulates it
    // half changed; readdBody at the end puts it back.
    if (wasIn) removeBody(b);
    b.children = b.nextChildren;
    b.childT.clear();
    for (size_t i = 0; i < b.children.size(); ++i) {
        ColRec* c = b.children[i];
        btTransform t = bt(c->local);
        if (c->shape.kind != ShapeKind::Mesh) t.setOrigin(t.getOrigin() + t.getBasis() * bt(c->shape.center));
        b.childT.push_back(t);
        // The index tells syncColliders that this collider's shape is part of its body's shape and
        // must outlive the next rebuild, and lets colRecAt find the collider of a contact.
        c->child = static_cast<int>(i);
    }
    // The common body, one collider at its origin, goes without a compound:
    // Bullet's pairs of plain shapes cost far less.
    b.direct = b.children.size() == 1 && b.childT[0] == btTransform::getIdentity();
    b.compound.reset();
    btCollisionShape* shape = nullptr;
    if (b.direct) {
        shape = b.children[0]->bt.get();
    } else {
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
        for (size_t i = 0; i < b.children.size(); ++i) b.compound->addChildShape(b.childT[i], b.children[i]->bt.get());
        shape = b.compound.get();
    }
    if (b.children.empty()) {
        // Bullet needs some shape on a rigid body. This one lets a body without solid colliders
        // still fall, take forces and hold a hinge.
        if (!b.placeholder) b.placeholder = std::make_unique<btSphereShape>(0.01f);
        shape = b.placeholder.get();
    }
    btVector3 inertia(0, 0, 0);
    // Bullet reads mass 0 as infinite, so forces and contacts do not move a kinematic body. The
    // wanted mass stays in b.mass for a later switch back to dynamic.
    float mass = b.kinematic ? 0.0f : b.mass;
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    if (!b.rb) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_friction = kFriction;
        info.m_restitution = 0;
        info.m_linearDamping = 0;
        info.m_angularDamping = 0;
        info.m_startWorldTransform = bt(b.ack);
        b.rb = std::make_unique<btRigidBody>(info);
        b.rb->setUserIndex(static_cast<int>(Owner::Body));
        // The record's address is stored in Bullet, so a BodyRec must not move in memory; the map
        // holds it through a pointer for as long as it exists.
        b.rb->setUserPointer(&b);
        b.rb->setActivationState(DISABLE_DEACTIVATION);
        // Without this flag, adding the body to the world would overwrite its own gravity with the
        // world's.
        b.rb->setFlags(b.rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    } else {
        b.rb->setCollisionShape(shape);
        b.rb->setMassProps(mass, inertia);
        // setMassProps changes the inertia in the body's own space; the tensor in world space has
        // to be worked out again from it.
        b.rb->updateInertiaTensor();
    }
    // Mass 0 marks a body static; a kinematic one is kinematic only.
    int flags = b.rb->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.rb->setCollisionFlags(flags);
    // Small bodies (no side longer than 1 m: what the player carries and
    // throws) are swept after each step; see World::step.
    btVector3 lo, hi;
    shape->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 extent = hi - lo;
    const bool small = !b.children.empty() && std::max({extent.x(), extent.y(), extent.z()}) <= kSmallBody;
    // Half the thinnest side: bounds of 0.3 by 0.1 by 0.2 give 0.05. A value of 0 takes the body
    // out of the sweep, as for bodies with a side over the limit or without solid colliders.
    b.sweepRadius = small ? 0.5f * std::min({extent.x(), extent.y(), extent.z()}) : 0.0f;
    readdBody(b);
}

// ---- Hinges ------------------------------------------------------------------------------------

void World::Impl::removeHinge(HingeRec& h) {
    if (h.c) dyn->removeConstraint(h.c.get());
    h.c.reset();
}

void World::Impl::makeHinge(HingeRec& h) {
    removeHinge(h);
    // Without a first body no constraint is made. The record stays, and as its constraint is null
    // syncHinge tries again the next time.
    if (!h.a || !h.a->rb) return;
    Vec3 axis = h.spec.axis.normalized();
    if (axis.length() == 0) axis = {0, 1, 0};
    btVector3 z = bt(axis), x, y;
    // Completes the axis to a full set of perpendicular directions. They become the columns of the
    // basis with the hinge axis as z, the axis about which a Bullet hinge turns.
    btPlaneSpace1(z, x, y);
    btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    btTransform frameA(basis, bt(h.spec.anchor));
    if (h.b && h.b->rb) {
        // Expresses A's hinge frame in B's space at the present poses, so the two frames coincide
        // now and the way the bodies stand at this moment becomes angle zero.
        btTransform frameB = h.b->rb->getWorldTransform().inverse() * h.a->rb->getWorldTransform() * frameA;
        h.c = std::make_unique<btHingeConstraint>(*h.a->rb, *h.b->rb, frameA, frameB);
    } else {
        h.c = std::make_unique<btHingeConstraint>(*h.a->rb, frameA);
    }
    // The second argument turns off collision between the two joined bodies, which would otherwise
    // push against each other at the hinge.
    dyn->addConstraint(h.c.get(), true);
}

// ---- Pairs -------------------------------------------------------------------------------------

Side World::Impl::sideAt(const btCollisionObject* o, int index) const {
    if (static_cast<Owner>(o->getUserIndex()) == Owner::Character) {
        auto* c = static_cast<const CharRec*>(o->getUserPointer());
        return {c->key, c->spec.order, false};
    }
    const ColRec* c = colRecAt(o, index);
    // With no collider behind the contact the result has a null key, which collectPairs skips.
    return c ? Side{c->key, c->order, c->trigger} : Side{};
}

// Works in stages: gather the pairs that touch now, sort them and drop duplicates, merge them
// against the last step's sorted list to find what began, went on or ended, then put the events in
// hook order. The new list becomes the base for the next step.
void World::Impl::collectPairs() {
    std::vector<PairRec>& now = pairsNow;
    now.clear();
    const int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (m->getNumContacts() == 0 || !qualifies(a, b) || ignoredBetween(a, b)) continue;
        // Bullet keeps the points of a pair whose boxes moved apart along the
        // contact normal (they look like deep penetration): bounds that no
        // longer meet mean no contact.
        const btBroadphaseProxy* pa = a->getBroadphaseHandle();
        const btBroadphaseProxy* pb = b->getBroadphaseHandle();
        // Objects without a broadphase handle are no longer in the world and count as not
        // touching.
        if (!pa || !pb || !TestAabbAgainstAabb2(pa->m_aabbMin, pa->m_aabbMax, pb->m_aabbMin, pb->m_aabbMax)) {
            m->clearManifold();
            continue;
        }
        bool aChar = static_cast<Owner>(a->getUserIndex()) == Owner::Character;
        bool bChar = static_cast<Owner>(b->getUserIndex()) == Owner::Character;
        // Between two single colliders one touching point settles the pair.
        auto single = [](const btCollisionObject* o) {
            return static_cast<Owner>(o->getUserIndex()) != Owner::Body ||
                   static_cast<const BodyRec*>(o->getUserPointer())->children.size() <= 1;
        };
        const bool onePair = single(a) && single(b);
        Key lastA, lastB;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            // The step's contact points at the poses it left: a body that its
            // contact stopped touches with the velocity it has left. (Bullet's
            // own refresh would drop the points of a sliding body.)
            const btManifoldPoint& pt = m->getContactPoint(p);
            btVector3 onA = a->getWorldTransform() * pt.m_localPointA;
            btVector3 onB = b->getWorldTransform() * pt.m_localPointB;
            // The product is the signed gap along the normal: with the normal pointing up, A's
            // point at height 0.98 and B's at 1.00 give -0.02, an overlap. Gaps up to kTouching
            // still count as contact.
            if ((onA - onB).dot(pt.m_normalWorldOnB) > kTouching) continue;
            Side sa = sideAt(a, pt.m_index0), sb = sideAt(b, pt.m_index1);
            // Several points of the same two colliders often follow one another; this skips such
            // runs cheaply, and the unique call below removes the repeats that remain.
            if (sa.key.isNull() || sb.key.isNull() || (sa.key == lastA && sb.key == lastB)) continue;
            lastA = sa.key;
            lastB = sb.key;
            bool trig = sa.trigger || sb.trigger;
            // A character's solid contacts come from its own test (its skin).
            if (!trig && (aChar || bChar)) continue;
            now.push_back(pairRec(trig ? PairKind::Trigger : PairKind::Collision, sa, sb));
            if (onePair) break;
        }
    }
    for (CharRec* c : charOrder) characterContacts(*c, now);
    // Sorting brings equal ids together, as unique needs, and puts the list in the id order on
    // which the merge with the last step's list rests.
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end(), [](const PairRec& x, const PairRec& y) { return x.id == y.id; }),
              now.end());

    // The diff, in hook order.
    std::vector<SortedEvent>& out = sortedEvents;
    out.clear();
    using Sorted = SortedEvent;
    auto add = [&](PairEvent::Phase ph, const PairRec& r) {
        auto [kind, x, y] = r.id;
        uint64_t ox = r.order0, oy = r.order1;
        bool xFirst;
        // Where just one side is a trigger it is named first, whatever the scene order: a trigger
        // of order 7 comes before a solid of order 3. Otherwise the lower order goes first, and
        // the keys settle a tie.
        if (kind == PairKind::Trigger && r.trigger0 != r.trigger1) xFirst = r.trigger0;
        else xFirst = ox < oy || (ox == oy && x < y);
        if (!xFirst) {
            std::swap(x, y);
            std::swap(ox, oy);
        }
        out.push_back(Sorted{ox, oy, PairEvent{ph, x, y}});
    };
    size_t i = 0, j = 0;
    // Walks both sorted lists at once. With A and B touching before and B and C now, A ends, B
    // goes on and C begins. Once one list runs out, the rest of the other is handled the same way.
    while (i < pairs.size() || j < now.size()) {
        if (j == now.size() || (i < pairs.size() && pairs[i].id < now[j].id)) {
            // Gone: an exit, unless a collider left the world (then no hook).
            PairRec r = pairs[i++];
            Key x = std::get<1>(r.id), y = std::get<2>(r.id);
            if (!present(x) || !present(y)) continue;
            // The stored order and trigger flags date from the last step, and a sync may have
            // changed them since; the event should go by the present ones.
            r.order0 = orderOf(x), r.order1 = orderOf(y);
            r.trigger0 = isTrigger(x), r.trigger1 = isTrigger(y);
            add(std::get<0>(r.id) == PairKind::Trigger ? PairEvent::Exit : PairEvent::End, r);
        } else if (i == pairs.size() || now[j].id < pairs[i].id) {
            const PairRec& r = now[j++];
            add(std::get<0>(r.id) == PairKind::Trigger ? PairEvent::Enter : PairEvent::Begin, r);
        } else {
            const PairRec& r = now[j++];
            ++i;
            // A solid contact that goes on makes no event; just triggers report staying.
            if (std::get<0>(r.id) == PairKind::Trigger) add(PairEvent::Stay, r);
        }
    }
    // Phase comes first, so the events of one phase stand together. The keys at the end settle
    // equal orders, which keeps the sequence the same from run to run.
    std::sort(out.begin(), out.end(), [](const Sorted& l, const Sorted& r) {
        if (l.e.phase != r.e.phase) return l.e.phase < r.e.phase;
        if (l.o1 != r.o1) return l.o1 < r.o1;
        if (l.o2 != r.o2) return l.o2 < r.o2;
        return std::tie(l.e.first, l.e.second) < std::tie(r.e.first, r.e.second);
    });
    // Events that were not taken before this step are lost here.
    events.clear();
    events.reserve(out.size());
    for (const Sorted& s : out) events.push_back(s.e);
    // The pairs of this step become the base for the next, and the old buffer is kept in pairsNow
    // for reuse.
    pairs.swap(now);
}

// ---- World ---------------------------------------------------------------------------------------

World::World() : impl_(std::make_unique<Impl>(&ignored_)) {}
World::~World() = default;

// Drops all Bullet objects, velocities and pending events but carries over the touching pairs.
// After the next sync, a pair that still touches is not reported as new, and one whose colliders
// did not come back ends without an event.
void World::clear() {
    std::vector<PairRec> keep = std::move(impl_->pairs);
    impl_ = std::make_unique<Impl>(&ignored_);
    impl_->pairs = std::move(keep);
}

size_t World::colliderCount() const { return impl_->colliders.size() + impl_->characters.size(); }

// A sync in steps, in this order: bodies first (colliders name them), then
// colliders, the bodies' compounds and poses, characters, what the sync list no
// longer names, and hinges last (made once both ends exist).
struct World::Impl::SyncPass {
    // The number of this sync. Records named by the list take it as their seen value, and whatever
    // carries another number afterwards is dropped.
    uint32_t stamp = 0;
    std::vector<BodyRec*> bodies;  // by spec index
    std::vector<bool> fresh, kindChanged, gravityChanged;
    // Shapes replaced while a compound still holds them live until the end of the sync.
    std::vector<std::unique_ptr<btCollisionShape>> graveyard;
    // A mesh shape reads its triangles through this array, so the array has to be kept for as long
    // as the shape.
    std::vector<std::unique_ptr<btTriangleIndexVertexArray>> meshGraveyard;
};

void World::sync(const SyncSpec& spec) {
    Impl& w = *impl_;
    Impl::SyncPass p;
    p.stamp = ++w.stamp;
    p.bodies.assign(spec.bodies.size(), nullptr);
    p.fresh.assign(spec.bodies.size(), false);
    // At this point fresh holds false throughout, so the copy gives both lists the right size and
    // value.
    p.kindChanged = p.gravityChanged = p.fresh;
    w.colOrder.clear();
    w.syncBodyRecords(spec, p);
    w.syncColliders(spec, p);
    w.syncBodies(spec, p);
    w.syncCharacters(spec, p);
    w.dropUnnamed(p);
    // The order lists turn an index of the sync list into its record until the next whole sync.
    // step walks them and syncChanged indexes them, so they are refilled after the dropped records
    // have gone.
    w.bodyOrder = p.bodies;
    w.charOrder.clear();
    for (const CharacterSpec& s : spec.characters) w.charOrder.push_back(w.characters[s.key].get());
    w.syncHinges(spec, p);
    w.hingeOrder.clear();
    for (const HingeSpec& s : spec.hinges) w.hingeOrder.push_back(w.hinges[s.key].get());
}

void World::Impl::syncBodyRecords(const SyncSpec& spec, SyncPass& p) {
    for (size_t i = 0; i < spec.bodies.size(); ++i) {
        const BodySpec& s = spec.bodies[i];
        auto& slot = bodies[s.key];
        if (!slot) {
            slot = std::make_unique<BodyRec>();
            slot->key = s.key;
            slot->mass = s.mass;
            slot->kinematic = s.kinematic;
            slot->gravity = s.gravity;
            // Starts out equal to the wanted pose, so that syncBody does not take a new body for
            // one the engine has moved.
            slot->ack = s.pose;
            slot->hasAck = true;
            p.fresh[i] = true;
        }
        BodyRec& b = *slot;
        b.seen = p.stamp;
        // Has to be compared before the new values are stored below. A fresh body reports no
        // change, since it is built from scratch anyway.
        p.kindChanged[i] = !p.fresh[i] && b.kinematic != s.kinematic;
        p.gravityChanged[i] = !p.fresh[i] && b.gravity != s.gravity;
        b.kinematic = s.kinematic;
        b.gravity = s.gravity;
        b.mass = s.mass;
        // Both lists are gathered anew by syncColliders; rebuildBody later takes nextChildren over
        // as the actual children.
        b.nextChildren.clear();
        b.triggers.clear();
        p.bodies[i] = &b;
    }
}

/// Colliders: made, moved, or changed.
void World::Impl::syncColliders(const SyncSpec& spec, SyncPass& p) {
    for (const ColliderSpec& s : spec.colliders) {
        auto& slot = colliders[s.key];
        // A negative index means no body. Otherwise the record exists already, because
        // syncBodyRecords has run for the whole list.
        BodyRec* body = s.body >= 0 ? p.bodies[static_cast<size_t>(s.body)] : nullptr;
        bool isNew = !slot;
        if (isNew) {
            slot = std::make_unique<ColRec>();
            slot->key = s.key;
        }
        ColRec& c = *slot;
        colOrder.push_back(&c);
        c.seen = p.stamp;
        c.order = s.order;
        bool shapeChanged = isNew || !(c.shape == s.shape);
        bool roleChanged = isNew || c.trigger != s.trigger || c.body != body;
        if (shapeChanged) {
            c.shape = s.shape;
            if (c.child >= 0 && c.body) {
                // Its old shape sits in a compound until that body is rebuilt below.
                c.body->dirty = true;
                p.graveyard.push_back(std::move(c.bt));
                p.meshGraveyard.push_back(std::move(c.meshData));
            }
            // The object points at the old shape, so it must leave the world before makeShape
            // replaces that shape.
            if (c.obj) removeCollider(c);
            makeShape(c);
            roleChanged = true;
        }
        // The Bullet flags are set when the object is made, so a changed trigger setting or body
        // calls for a new object instead of an update.
        if (roleChanged && c.obj) removeCollider(c);
        // The body it leaves still has this collider among its children and has to be rebuilt
        // without it.
        if (roleChanged && c.body && c.body != body) c.body->dirty = true;
        c.trigger = s.trigger;
        c.body = body;
        c.layer = s.layer;
        c.local = s.local;
        c.pose = s.pose;
        Category cat = !body ? (s.trigger ? Category::StaticTrigger : Category::StaticSolid)
                             : body->kinematic ? (s.trigger ? Category::KinematicTrigger : Category::KinematicSolid)
                                               : (s.trigger ? Category::DynamicTrigger : Category::DynamicSolid);
        bool catChanged = c.category != cat;
        c.category = cat;
        // A solid on a body gets no object of its own: its shape becomes part of the body's shape
        // in rebuildBody, and Bullet sees the body alone.
        if (body && !s.trigger) {
            body->nextChildren.push_back(&c);
            continue;
        }
        // Marks the collider as not part of any compound, so a later change of shape need not keep
        // the old one alive.
        c.child = -1;
        if (body) body->triggers.push_back(&c);
        if (!c.obj) {
            c.obj = std::make_unique<btCollisionObject>();
            c.obj->setCollisionShape(c.bt.get());
            c.obj->setUserIndex(static_cast<int>(Owner::Collider));
            c.obj->setUserPointer(&c);
            c.obj->setFriction(kFriction);
            c.obj->setRestitution(0);
            c.obj->setActivationState(DISABLE_DEACTIVATION);
            // Triggers on moving bodies are flagged static too: Bullet does not move them,
            // placeStatic does. A trigger also gives no contact response, so overlaps are found
            // but nothing is pushed.
            int flags = btCollisionObject::CF_STATIC_OBJECT;
            if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            c.obj->setCollisionFlags(flags);
            placeStatic(c);
            addObject(c.obj.get(), false);
        } else {
            placeIfMoved(c);
            // Moving an object does not make the broadphase judge its cached pairs again, so a new
            // category, for example after the body turned kinematic, needs the object put in
            // afresh.
            if (catChanged) readdCollider(c);
        }
    }
}

void World::Impl::placeIfMoved(ColRec& c) {
    btTransform want = bt(c.pose);
    if (c.shape.kind != ShapeKind::Mesh) want.setOrigin(want.getOrigin() + want.getBasis() * bt(c.shape.center));
    // An exact comparison: a collider that has not moved costs no update of its bounds.
    if (!(c.obj->getWorldTransform() == want)) placeStatic(c);
}

/// Bodies: compounds, kinds, poses.
void World::Impl::syncBodies(const SyncSpec& spec, SyncPass& p) {
    for (size_t i = 0; i < spec.bodies.size(); ++i)
        syncBody(spec.bodies[i], *p.bodies[i], p.fresh[i], p.kindChanged[i], p.gravityChanged[i]);
}

// Picks the cheapest way to the wanted state: a full rebuild for a new body, another set of
// colliders or another kind, a call to Bullet for gravity alone, or nothing. The pose is looked at
// separately afterwards, as it can change together with any of these.
void World::Impl::syncBody(const BodySpec& s, BodyRec& b, bool fresh, bool kindChanged, bool gravityChanged) {
    // The lists are compared by pointer and position, so the same colliders in another order also
    // lead to a rebuild. A collider whose shape was replaced keeps its pointer; the dirty flag
    // reports that case.
    bool same = !fresh && !b.dirty && b.children == b.nextChildren;
    b.dirty = false;
    for (size_t k = 0; same && k < b.children.size(); ++k) {
        // Children moved within the body.
        ColRec* c = b.children[k];
        btTransform t = bt(c->local);
        if (c->shape.kind != ShapeKind::Mesh) t.setOrigin(t.getOrigin() + t.getBasis() * bt(c->shape.center));
        if (b.childT[k] == t) continue;
        if (b.direct) {
            same = false;  // it needs a compound now
        } else {
            // Moving a child inside an existing compound is enough here; the last argument makes
            // Bullet recompute the compound's bounds.
            b.compound->updateChildTransform(static_cast<int>(k), t, true);
            b.childT[k] = t;
        }
    }
    if (fresh) {
        b.ack = s.pose;
        rebuildBody(b);
    } else if (!same || kindChanged) {
        if (kindChanged) {
            // Switched either way, it starts at rest.
            b.rb->setLinearVelocity(btVector3(0, 0, 0));
            b.rb->setAngularVelocity(btVector3(0, 0, 0));
            b.force = btVector3(0, 0, 0);
        }
        rebuildBody(b);
        // The body's triggers are separate objects, so rebuilding the body leaves their pairs as
        // they were; these have to be judged again under the new kind.
        if (kindChanged)
            for (ColRec* t : b.triggers) readdCollider(*t);
    } else if (gravityChanged) {
        b.rb->setGravity(b.gravity && !b.kinematic ? btVector3(0, -kGravity, 0) : btVector3(0, 0, 0));
    }
    // A pose that is not the one written back was set by the engine: move there.
    if (!b.hasAck || !near(b.ack, s.pose)) {
        btTransform t = bt(s.pose);
        b.rb->setWorldTransform(t);
        // A kinematic body keeps its old interpolation transform on purpose: Bullet derives its
        // velocity from the difference between the two, so a move of 0.1 in a step of 0.02 s meets
        // other bodies at 5 units a second. A dynamic body is teleported, with no such difference.
        if (!b.kinematic) b.rb->setInterpolationWorldTransform(t);
        if (b.inWorld) dyn->updateSingleAabb(b.rb.get());
        b.ack = s.pose;
        b.hasAck = true;
    }
}

void World::Impl::syncCharacters(const SyncSpec& spec, SyncPass& p) {
    for (const CharacterSpec& s : spec.characters) {
        auto& slot = characters[s.key];
        if (!slot) {
            slot = std::make_unique<CharRec>();
            slot->key = s.key;
            slot->spec = s;
            slot->position = s.position;
            // Equal to the wanted position, so syncCharacter below does not treat a new character
            // as moved.
            slot->ack = s.position;
            makeCharacter(*slot);
        }
        slot->seen = p.stamp;
        syncCharacter(s, *slot);
    }
}

void World::Impl::syncCharacter(const CharacterSpec& s, CharRec& c) {
    // A new radius or height makes the capsule anew; other settings simply come in with the stored
    // spec.
    bool reshaped = c.spec.shape.radius != s.shape.radius || c.spec.shape.height != s.shape.height;
    c.spec = s;
    if (reshaped) {
        removeCharacter(c);
        makeCharacter(c);
    }
    // The comparison is exact, unlike the tolerance used for bodies: the position acknowledged
    // after a step must come back unchanged, or the character loses its fall speed.
    if (!(c.ack == s.position)) {
        // Moved by the engine: there at once, at rest.
        c.position = s.position;
        c.ack = s.position;
        c.vy = 0;
        c.lastVelocity = {};
        placeCharacter(c);
    }
}

/// Whatever was not named is gone: characters, hinges, colliders, bodies, in key order.
void World::Impl::dropUnnamed(const SyncPass& p) {
    for (auto it = characters.begin(); it != characters.end();) {
        if (it->second->seen == p.stamp) { ++it; continue; }
        removeCharacter(*it->second);
        it = characters.erase(it);
    }
    std::vector<BodyRec*> dropBodies;
    for (auto& [k, b] : bodies)
        if (b->seen != p.stamp) dropBodies.push_back(b.get());
    // A constraint refers to its bodies directly, so it must go before either of them does.
    // Clearing both ends also keeps the record from holding pointers to deleted bodies.
    for (auto& [k, h] : hinges) {
        bool dropped = std::find(dropBodies.begin(), dropBodies.end(), h->a) != dropBodies.end() ||
                       std::find(dropBodies.begin(), dropBodies.end(), h->b) != dropBodies.end();
        if (dropped) removeHinge(*h), h->a = h->b = nullptr;
    }
    // Bodies leave the world before the shapes their compounds hold are freed.
    for (BodyRec* b : dropBodies) removeBody(*b);
    for (auto it = colliders.begin(); it != colliders.end();) {
        if (it->second->seen == p.stamp) { ++it; continue; }
        removeCollider(*it->second);
        it = colliders.erase(it);
    }
    for (auto it = bodies.begin(); it != bodies.end();)
        it = it->second->seen == p.stamp ? std::next(it) : bodies.erase(it);
}

/// Hinges, made once both ends exist; the unnamed ones go.
void World::Impl::syncHinges(const SyncSpec& spec, SyncPass& p) {
    for (const HingeSpec& s : spec.hinges) {
        auto& slot = hinges[s.key];
        if (!slot) {
            slot = std::make_unique<HingeRec>();
            slot->key = s.key;
        }
        slot->seen = p.stamp;
        syncHinge(s, *slot, p.bodies);
    }
    // Hinges that lost a body above are still in the map with their constraint removed; those not
    // named go here, and a named one has been made again if its first body exists.
    for (auto it = hinges.begin(); it != hinges.end();) {
        if (it->second->seen == p.stamp) { ++it; continue; }
        removeHinge(*it->second);
        it = hinges.erase(it);
    }
}

void World::Impl::syncHinge(const HingeSpec& s, HingeRec& h, const std::vector<BodyRec*>& bodyAt) {
    BodyRec* a = s.body >= 0 ? bodyAt[static_cast<size_t>(s.body)] : nullptr;
    BodyRec* b = s.connected >= 0 ? bodyAt[static_cast<size_t>(s.connected)] : nullptr;
    // A changed motor needs no new constraint, because step reads it from the spec each time.
    // Remaking a hinge between two bodies also takes their present pose as the new angle zero.
    bool remake = !h.c || h.a != a || h.b != b || !(h.spec.anchor == s.anchor) || !(h.spec.axis == s.axis);
    h.spec = s;
    h.a = a;
    h.b = b;
    if (remake) makeHinge(h);
}

// The list must have the same entries in the same order as at the last whole sync, because the
// indices go unchecked into the order lists. It suits moved colliders, poses and hinge settings; a
// new shape, role or body kind needs a whole sync.
void World::syncChanged(const SyncSpec& spec, const SyncChanges& changed) {
    // What a whole sync does to these entries, in its order; it does nothing
    // to the others, whose wanted state has not moved since.
    Impl& w = *impl_;
    for (uint32_t i : changed.colliders) {
        const ColliderSpec& s = spec.colliders[i];
        ColRec& c = *w.colOrder[i];
        c.local = s.local;
        c.pose = s.pose;
        // A solid on a body has no object here. Its new local pose reaches Bullet through
        // syncBody, so its body has to be among the changed ones as well.
        if (c.obj) w.placeIfMoved(c);
    }
    // nextChildren still holds the set from the last whole sync, so syncBody finds the same
    // colliders and looks just at their places and the body's pose.
    for (uint32_t i : changed.bodies) w.syncBody(spec.bodies[i], *w.bodyOrder[i], false, false, false);
    for (uint32_t i : changed.characters) w.syncCharacter(spec.characters[i], *w.charOrder[i]);
    for (uint32_t i : changed.hinges) w.syncHinge(spec.hinges[i], *w.hingeOrder[i], w.bodyOrder);
}

// The order matters: forces, motors and character moves go in before the simulation, fast bodies
// are corrected right after it, triggers then follow their bodies, and pairs are judged last, at
// the final poses.
void World::step(float dt) {
    Impl& w = *impl_;
    auto t0 = std::chrono::steady_clock::now();
    for (BodyRec* b : w.bodyOrder) {
        // A force given to a body that cannot use it is thrown away, so it does not act later when
        // the body becomes dynamic.
        if (!b->inWorld || b->kinematic) {
            b->force = btVector3(0, 0, 0);
            continue;
        }
        if (!b->force.isZero()) b->rb->applyCentralForce(b->force);
        // A force acts for one step; to push steadily, addForce has to be called before each step.
        b->force = btVector3(0, 0, 0);
    }
    for (HingeRec* h : w.hingeOrder) {
        if (!h->c) continue;
        const HingeSpec& s = h->spec;
        if (!s.useMotor) {
            h->c->enableMotor(false);
            continue;
        }
        // The setting is in degrees a second and Bullet wants radians: 90 becomes about 1.57.
        float target = s.motor.targetVelocity * kPi / 180.0f;
        bool drive = true;
        if (s.motor.freeSpin) {
            // Free spin: the motor only ever pushes up to its target, never brakes.
            btVector3 axisW = h->a->rb->getWorldTransform().getBasis() * h->c->getAFrame().getBasis().getColumn(2);
            btVector3 rel = h->a->rb->getAngularVelocity() - (h->b ? h->b->rb->getAngularVelocity() : btVector3(0, 0, 0));
            float spin = rel.dot(axisW);
            // With a target of 1.57 and a spin of 2 the motor is switched off and the hinge
            // coasts. A negative target works the same way in the other direction.
            if ((target >= 0 && spin >= target) || (target < 0 && spin <= target)) drive = false;
        }
        // Bullet takes the largest impulse for one step, not a force: a force of 100 over 0.02 s
        // allows 2.
        h->c->enableAngularMotor(drive, target, s.motor.force * dt);
    }
    // Characters move first, so that the step's own collision detection sees
    // where they went (trigger volumes, bodies meeting them).
    for (CharRec* c : w.charOrder) w.moveCharacter(*c, dt);
    // Remembers where the centre was before the simulation; sweepFastBodies starts its sweep
    // there.
    for (BodyRec* b : w.bodyOrder)
        if (b->sweepRadius > 0) b->stepFrom = b->rb->getWorldTransform().getOrigin();
    // With 0 substeps Bullet neither saves up time nor interpolates: it makes a single step of
    // exactly dt.
    w.dyn->stepSimulation(dt, 0, dt);
    w.sweepFastBodies();
    // Trigger volumes on moving bodies go with them before the pairs are judged.
    for (BodyRec* b : w.bodyOrder) {
        // Triggers on kinematic bodies were already placed by the sync, since the simulation does
        // not move those bodies.
        if (b->kinematic || !b->inWorld) continue;
        for (ColRec* c : b->triggers) {
            c->pose.position = dv(b->rb->getWorldTransform().getOrigin()) +
                               dq(b->rb->getWorldTransform().getRotation()).rotate(c->local.position);
            c->pose.rotation = (dq(b->rb->getWorldTransform().getRotation()) * c->local.rotation).normalized();
            w.placeStatic(*c);
        }
    }
    // Queries after the step see the bodies where they are now.
    w.dyn->updateAabbs();
    // Takes in the motors, the character moves and the sweep as well as Bullet's own step.
    times_.bulletUs = microsSince(t0);
    auto t1 = std::chrono::steady_clock::now();
    // Runs after the bounds were refreshed, because it drops contacts whose bounds no longer meet.
    w.collectPairs();
    times_.pairsUs = microsSince(t1);
}

// Continuous collision for small fast bodies. A body that moved more than
// half its thickness in the step is swept: a small sphere (a fifth of that
// half) from where its centre began to where it ended, against what the body
// collides with. Only when the centre passed into or through a solid is the
// body put back where the sphere met it, its motion into that surface taken
// away: a thrown key stops at a wall instead of passing it between two steps,
// and a step whose centre stays clear, every ordinary landing, is untouched.
void World::Impl::sweepFastBodies() {
    for (BodyRec* b : bodyOrder) {
        if (b->sweepRadius <= 0 || b->kinematic || !b->inWorld) continue;
        btTransform to = b->rb->getWorldTransform();
        const btVector3 motion = to.getOrigin() - b->stepFrom;
        // Compared as squares to spare a root: with a sweepRadius of 0.05 a move of 0.04 is left
        // alone and one of 0.2 is swept.
        if (motion.length2() <= b->sweepRadius * b->sweepRadius) continue;
        btSphereShape probe(0.2f * b->sweepRadius);
        // Start and end share the rotation the step left, so the probe travels in a straight line
        // without turning.
        btTransform from = to;
        from.setOrigin(b->stepFrom);
        // Only what the body itself collides with: no triggers, no ignored pairs.
        struct Solid final : btCollisionWorld::ClosestConvexResultCallback {
            Solid(const Impl& w, btRigidBody* self, const btVector3& a, const btVector3& z)
                : ClosestConvexResultCallback(a, z), world(w), me(self) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                return other != me && other->hasContactResponse() &&
                       world.needBroadphaseCollision(proxy, me->getBroadphaseHandle());
            }
            const Impl& world;
            btRigidBody* me;
        };
        Solid hit(*this, b->rb.get(), b->stepFrom, to.getOrigin());
        dyn->convexSweepTest(&probe, from, to, hit, 0);
        if (!hit.hasHit()) continue;
        const btVector3 n = hit.m_hitNormalWorld.normalized();
        if (motion.dot(n) >= 0) continue;  // leaving the surface, not going into it
        // The fraction is the part of the way covered before the hit: a move from x 0 to 0.4 that
        // meets a wall at 0.25 ends at 0.1. The rotation from the step is kept.
        to.setOrigin(b->stepFrom + motion * hit.m_closestHitFraction);
        b->rb->setWorldTransform(to);
        b->rb->setInterpolationWorldTransform(to);
        btVector3 v = b->rb->getLinearVelocity();
        const btScalar into = v.dot(n);
        // Takes away just the part that goes into the surface: velocity (3,-4,0) on a floor with
        // normal (0,1,0) becomes (3,0,0), so the body can still slide.
        if (into < 0) b->rb->setLinearVelocity(v - n * into);
    }
}

// Moves the list out, so a second call before the next step gives nothing.
std::vector<PairEvent> World::takeEvents() { return std::move(impl_->events); }

void World::takeEvents(std::vector<PairEvent>& out) {
    // The buffers trade places: each keeps its capacity for the next step.
    out.clear();
    out.swap(impl_->events);
}

// Fills a buffer that is reused, so the returned reference holds its content until the next call.
// Kinematic bodies are left out because their poses come from the engine.
const std::vector<std::pair<Key, Pose>>& World::dynamicPoses() const {
    auto& out = impl_->posesOut;
    out.clear();
    for (BodyRec* b : impl_->bodyOrder) {
        if (b->kinematic || !b->inWorld) continue;
        const btTransform& t = b->rb->getWorldTransform();
        out.push_back({b->key, Pose{dv(t.getOrigin()), dq(t.getRotation()).normalized()}});
    }
    return out;
}

const std::vector<std::pair<Key, Vec3>>& World::characterPositions() const {
    auto& out = impl_->positionsOut;
    out.clear();
    for (CharRec* c : impl_->charOrder) out.push_back({c->key, c->position});
    return out;
}

// Tells the world which pose was written back for a body. When the next sync brings that pose
// again, the body keeps its exact transform and is not set anew; any other pose counts as a move
// by the engine. Unknown keys are ignored.
void World::acknowledge(Key body, const Pose& pose) {
    auto it = impl_->bodies.find(body);
    if (it == impl_->bodies.end()) return;
    it->second->ack = pose;
    it->second->hasAck = true;
}

void World::acknowledgeCharacter(Key character, Vec3 position) {
    auto it = impl_->characters.find(character);
    if (it != impl_->characters.end()) it->second->ack = position;
}

bool World::hasBody(Key body) const { return impl_->bodies.count(body) > 0; }

// Unknown and kinematic bodies read as at rest, even while the engine is moving a kinematic one.
Vec3 World::velocity(Key body) const {
    auto it = impl_->bodies.find(body);
    if (it == impl_->bodies.end() || it->second->kinematic || !it->second->rb) return {};
    return dv(it->second->rb->getLinearVelocity());
}

void World::setVelocity(Key body, Vec3 v) {
    auto it = impl_->bodies.find(body);
    if (it == impl_->bodies.end() || it->second->kinematic || !it->second->rb) return;
    it->second->rb->setLinearVelocity(bt(v));
}

// Forces add up until the next step: (1,0,0) and (2,0,0) act together as (3,0,0).
void World::addForce(Key body, Vec3 f) {
    auto it = impl_->bodies.find(body);
    if (it == impl_->bodies.end() || it->second->kinematic) return;
    it->second->force += bt(f);
}

// Changes the velocity at once instead of waiting for the step: an impulse of 6 on a mass of 2
// adds 3 units a second. It acts at the centre, so it gives no spin.
void World::addImpulse(Key body, Vec3 impulse) {
    auto it = impl_->bodies.find(body);
    if (it == impl_->bodies.end() || it->second->kinematic || !it->second->rb) return;
    BodyRec& b = *it->second;
    b.rb->setLinearVelocity(b.rb->getLinearVelocity() + bt(impulse) / b.mass);
}

// Looks in both tables, so callers need not know whether the key names a body or a character.
void World::clearVelocity(Key key) {
    if (auto it = impl_->bodies.find(key); it != impl_->bodies.end() && it->second->rb) {
        it->second->rb->setLinearVelocity(btVector3(0, 0, 0));
        it->second->rb->setAngularVelocity(btVector3(0, 0, 0));
    }
    if (auto it = impl_->characters.find(key); it != impl_->characters.end()) {
        it->second->vy = 0;
        it->second->lastVelocity = {};
    }
}

// Only notes the wish in the character's record; asked twice before it is used, the later speed
// counts.
void World::requestJump(Key character, float speed) {
    auto it = impl_->characters.find(character);
    if (it == impl_->characters.end()) return;
    it->second->jumpPending = true;
    it->second->jumpSpeed = speed;
}

// Tests the ground afresh at the character's present position, so the answer also holds right
// after a sync has moved it.
bool World::grounded(Key character) {
    auto it = impl_->characters.find(character);
    if (it == impl_->characters.end()) return false;
    return impl_->groundedAt(*it->second, bt(it->second->position));
}

Vec3 World::characterVelocity(Key character) const {
    auto it = impl_->characters.find(character);
    return it == impl_->characters.end() ? Vec3{} : it->second->lastVelocity;
}

float World::hingeAngle(Key hinge) const {
    auto it = impl_->hinges.find(hinge);
    if (it == impl_->hinges.end() || !it->second->c) return 0;
    float deg = it->second->c->getHingeAngle() * 180.0f / kPi;
    // Brings the angle into the range above -180 up to and including 180: 190 becomes -170, and
    // -180 becomes 180.
    if (deg <= -180.0f) deg += 360.0f;
    if (deg > 180.0f) deg -= 360.0f;
    return deg;
}

// Turns collisions between two keys off or on, in either order; an unchanged setting returns early
// and spares the re-adding. Two touching colliders that are set to ignore each other are no longer
// gathered by collectPairs, so their contact ends at the next step with the usual event.
void World::ignore(Key a, Key b, bool on) {
    if (a == b) return;
    auto p = a < b ? std::pair{a, b} : std::pair{b, a};
    bool had = ignored_.count(p) > 0;
    if (on == had) return;
    if (on) ignored_.insert(p);
    else ignored_.erase(p);
    // The broadphase judges pairs as they form: put both sides in again.
    Impl& w = *impl_;
    for (Key k : {a, b}) {
        if (auto it = w.colliders.find(k); it != w.colliders.end()) {
            ColRec& c = *it->second;
            // A solid that belongs to a body has no object of its own, so in that case the whole
            // body goes out and in again.
            if (c.obj) w.readdCollider(c);
            else if (c.body && c.body->inWorld) w.readdBody(*c.body);
        } else if (auto ch = w.characters.find(k); ch != w.characters.end() && ch->second->obj) {
            w.removeObject(ch->second->obj.get(), false);
            w.addObject(ch->second->obj.get(), false);
        }
    }
}

}  // namespace dusk::engine::physics
