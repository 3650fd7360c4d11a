// Character bodies: an upright capsule moved by sweeps, never by the solver.
// Each step: out of any overlap, the walk (stepping up small ledges when on
// ground), then gravity. Rigid bodies meet it as an unmoving solid.

#include <algorithm>
#include <cmath>

#include "engine/physics/world_impl.h"

namespace dusk::engine::physics {

namespace {

constexpr float kPi = 3.14159265358979f;

/// The nearest solid along a sweep, leaving out the character itself,
/// triggers and ignored pairs.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const World::Impl& w, const CharRec& c, const btVector3& from, const btVector3& to,
                  const btVector3& dir)
        : ClosestConvexResultCallback(from, to), world(w), self(c), direction(dir) {}
    const World::Impl& world;
    const CharRec& self;
    btVector3 direction;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == self.obj.get() || !o->hasContactResponse()) return false;
        if (static_cast<Owner>(o->getUserIndex()) == Owner::Body &&
            static_cast<const BodyRec*>(o->getUserPointer())->children.empty())
            return false;
        return !world.ignoredWith(self.key, o);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A surface it slides along or moves away from does not stop it.
        if (n.dot(direction) >= -1e-4f) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }
};

/// Contacts of the inflated capsule with solids (skin contact) or of the
/// capsule itself with anything (overlap recovery).
struct ContactCallback : btCollisionWorld::ContactResultCallback {
    ContactCallback(const World::Impl& w, const CharRec& c, const btCollisionObject* probe)
        : world(w), self(c), probeObj(probe) {}
    const World::Impl& world;
    const CharRec& self;
    const btCollisionObject* probeObj;
    struct Found {
        const btCollisionObject* other;
        int index;
        float distance;
        btVector3 normal;  // pushes the character out
    };
    // A buffer of the thread's, reused from one test to the next (none of
    // them runs inside another).
    std::vector<Found>& found = buffer();
    static std::vector<Found>& buffer() {
        static thread_local std::vector<Found> b;
        b.clear();
        return b;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == self.obj.get() || o == probeObj || !o->hasContactResponse()) return false;
        if (static_cast<Owner>(o->getUserIndex()) == Owner::Body &&
            static_cast<const BodyRec*>(o->getUserPointer())->children.empty())
            return false;
        return !world.ignoredWith(self.key, o);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
        bool selfIsA = a->getCollisionObject() == probeObj;
        const btCollisionObject* other = selfIsA ? b->getCollisionObject() : a->getCollisionObject();
        // normalWorldOnB points from B to A.
        btVector3 n = selfIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        found.push_back({other, selfIsA ? indexB : indexA, cp.getDistance(), n});
        return 0;
    }
};

}  // namespace

void World::Impl::makeCharacter(CharRec& c) {
    float r = c.spec.shape.radius, h = std::max(0.0f, c.spec.shape.height - 2 * c.spec.shape.radius);
    c.shape = std::make_unique<btCapsuleShape>(r, h);
    c.inflated = std::make_unique<btCapsuleShape>(r + kSkin, h);
    c.obj = std::make_unique<btCollisionObject>();
    c.obj->setCollisionShape(c.shape.get());
    c.obj->setUserIndex(static_cast<int>(Owner::Character));
    c.obj->setUserPointer(&c);
    c.obj->setFriction(kFriction);
    c.obj->setRestitution(0);
    c.obj->setActivationState(DISABLE_DEACTIVATION);
    c.obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CHARACTER_OBJECT);
    c.probe = std::make_unique<btCollisionObject>();
    c.probe->setCollisionShape(c.inflated.get());
    placeCharacter(c);
    addObject(c.obj.get(), false);
}

void World::Impl::removeCharacter(CharRec& c) {
    if (c.obj && c.obj->getBroadphaseHandle()) removeObject(c.obj.get(), false);
}

void World::Impl::placeCharacter(CharRec& c) {
    // Upright whatever its object's rotation.
    btTransform t(btQuaternion::getIdentity(), bt(c.position));
    c.obj->setWorldTransform(t);
    c.obj->setInterpolationWorldTransform(t);
    c.probe->setWorldTransform(t);
    if (c.obj->getBroadphaseHandle()) dyn->updateSingleAabb(c.obj.get());
}

float World::Impl::sweep(const CharRec& c, const btVector3& from, const btVector3& dir, float dist,
                         btVector3* normal, bool* hit, btVector3* point) const {
    *hit = false;
    if (dist <= 0) return 0;
    btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), from + dir * dist);
    SweepCallback cb(*this, c, from, from + dir * dist, dir);
    dyn->convexSweepTest(c.shape.get(), a, b, cb, 0);
    if (!cb.hasHit()) return dist;
    *hit = true;
    if (normal) *normal = cb.m_hitNormalWorld.normalized();
    if (point) *point = cb.m_hitPointWorld;
    return std::max(0.0f, cb.m_closestHitFraction * dist - kGap);
}

bool World::Impl::groundedAt(const CharRec& c, const btVector3& pos) const {
    btVector3 n;
    bool hit = false;
    sweep(c, pos, btVector3(0, -1, 0), kSkin, &n, &hit);
    return hit && n.y() >= std::cos(c.spec.shape.maxSlope * kPi / 180.0f) - 1e-4f;
}

void World::Impl::recover(CharRec& c) {
    // Out of whatever overlaps it, a few passes at most.
    for (int pass = 0; pass < 4; ++pass) {
        c.probe->setCollisionShape(c.shape.get());
        c.probe->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(c.position)));
        ContactCallback cb(*this, c, c.probe.get());
        dyn->contactTest(c.probe.get(), cb);
        c.probe->setCollisionShape(c.inflated.get());
        btVector3 push(0, 0, 0);
        for (const auto& f : cb.found)
            if (f.distance < 0) push += f.normal * (-f.distance);
        if (push.length2() < 1e-12f) break;
        c.position += dv(push);
    }
}

void World::Impl::moveCharacter(CharRec& c, float dt) {
    Vec3 start = c.position;
    recover(c);
    btVector3 pos = bt(c.position);
    const float minNormalY = std::cos(c.spec.shape.maxSlope * kPi / 180.0f) - 1e-4f;
    // Standing on anything (a ledge's edge too) lets it step up and follow
    // the ground down; only walkable ground lets it jump.
    btVector3 below;
    bool supported = false;
    sweep(c, pos, btVector3(0, -1, 0), kSkin, &below, &supported);
    supported = supported && c.vy <= 0;
    bool onGround = supported && below.y() >= minNormalY;
    if (c.jumpPending) {
        if (onGround) {
            c.vy = c.jumpSpeed;
            supported = onGround = false;
        }
        c.jumpPending = false;
    }
    // The walk, at once, then gravity; on ground it may step up a ledge and
    // follows the ground down steps and slopes.
    const btVector3 walk(c.spec.walk.x * dt, 0, c.spec.walk.z * dt);
    const float vy = c.vy - kGravity * dt;
    const float bottom = pos.y() - 0.5f * std::max(c.spec.shape.height, 2 * c.spec.shape.radius);
    auto attempt = [&](bool stepUp, btVector3& at, float& vyOut, bool& landedLow, float& raised) {
        at = pos;
        vyOut = vy;
        landedLow = false;
        raised = 0;
        btVector3 n;
        bool hit;
        if (stepUp) {
            raised = sweep(c, at, btVector3(0, 1, 0), c.spec.shape.stepHeight, &n, &hit);
            at.setY(at.y() + raised);
        }
        btVector3 remaining = walk;
        for (int i = 0; i < 4 && remaining.length2() > 1e-12f; ++i) {
            float len = remaining.length();
            btVector3 dir = remaining / len;
            float d = sweep(c, at, dir, len, &n, &hit);
            at += dir * d;
            if (!hit) break;
            btVector3 rest = dir * (len - d);
            remaining = rest - n * rest.dot(n);
            // Only walkable slopes lift it; walls and edges do not.
            if (n.y() < minNormalY && remaining.y() > 0) remaining.setY(0);
        }
        float dy = vyOut * dt - raised;
        hit = false;
        if (dy < 0) {
            float want = -dy;
            float reach = want + (supported ? c.spec.shape.stepHeight : 0.0f);
            btVector3 p;
            float d = sweep(c, at, btVector3(0, -1, 0), reach, &n, &hit, &p);
            if (hit) {
                at.setY(at.y() - d);
                if (vyOut < 0) vyOut = 0;
                landedLow = p.y() <= bottom + c.spec.shape.stepHeight + kGap;
            } else {
                at.setY(at.y() - want);
            }
        } else if (dy > 0) {
            float d = sweep(c, at, btVector3(0, 1, 0), dy, &n, &hit);
            at.setY(at.y() + d);
            if (hit && vyOut > 0) vyOut = 0;
        }
    };
    btVector3 at;
    float vyOut, raised;
    bool low;
    attempt(supported && walk.length2() > 0 && c.spec.shape.stepHeight > 0, at, vyOut, low, raised);
    if (raised > 0 && !low && at.y() > pos.y() + 1e-4f) {
        // It would stand on something higher than a step (a ledge's edge): walk without stepping up.
        attempt(false, at, vyOut, low, raised);
    }
    pos = at;
    c.vy = vyOut;
    c.position = dv(pos);
    c.lastVelocity = (c.position - start) / dt;
    placeCharacter(c);
}

void World::Impl::characterContacts(const CharRec& c, std::vector<PairRec>& out) const {
    c.probe->setCollisionShape(c.inflated.get());
    c.probe->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(c.position)));
    ContactCallback cb(*this, c, c.probe.get());
    dyn->contactTest(c.probe.get(), cb);
    for (const auto& f : cb.found) {
        if (f.distance > 0) continue;
        Side other = sideAt(f.other, f.index);
        if (other.key.isNull() || other.trigger) continue;
        out.push_back(pairRec(PairKind::Collision, Side{c.key, c.spec.order, false}, other));
    }
}

}  // namespace dusk::engine::physics
