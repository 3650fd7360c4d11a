// Ray and sphere queries. Bullet finds the candidates; boxes, spheres and
// capsules are then judged exactly here (a sphere touching counts, a ray
// never hits a collider that holds its origin).

#include <algorithm>
#include <cmath>

#include "engine/physics/world_impl.h"

namespace dusk::engine::physics {

namespace {

/// A primitive in world space, for the exact tests.
struct Solid {
    ShapeKind kind = ShapeKind::Box;
    btTransform t = btTransform::getIdentity();
    btVector3 half{0, 0, 0};  // box
    float radius = 0;
    float halfSegment = 0;  // capsule: half the distance between its sphere centres
};

btVector3 closestOnSegment(const btVector3& p, const btVector3& a, const btVector3& b) {
    btVector3 ab = b - a;
    float l2 = ab.length2();
    float t = l2 > 0 ? std::clamp((p - a).dot(ab) / l2, 0.0f, 1.0f) : 0.0f;
    return a + ab * t;
}

/// Distance from a point to the solid's surface; <= 0 inside.
float distanceTo(const Solid& s, const btVector3& p) {
    btVector3 local = s.t.invXform(p);
    switch (s.kind) {
        case ShapeKind::Box: {
            btVector3 q(std::fabs(local.x()) - s.half.x(), std::fabs(local.y()) - s.half.y(),
                        std::fabs(local.z()) - s.half.z());
            btVector3 outside(std::max(q.x(), 0.0f), std::max(q.y(), 0.0f), std::max(q.z(), 0.0f));
            return outside.length() + std::min(std::max(q.x(), std::max(q.y(), q.z())), 0.0f);
        }
        case ShapeKind::Sphere: return local.length() - s.radius;
        case ShapeKind::Capsule: {
            btVector3 c = closestOnSegment(local, btVector3(0, -s.halfSegment, 0), btVector3(0, s.halfSegment, 0));
            return (local - c).length() - s.radius;
        }
        case ShapeKind::Mesh: return 1;  // a surface holds nothing
    }
    return 1;
}

Solid solidOf(const btCollisionShape* shape, const btTransform& t, ShapeKind kind) {
    Solid s;
    s.kind = kind;
    s.t = t;
    switch (kind) {
        case ShapeKind::Box: s.half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(); break;
        case ShapeKind::Sphere: s.radius = static_cast<const btSphereShape*>(shape)->getRadius(); break;
        case ShapeKind::Capsule: {
            auto* c = static_cast<const btCapsuleShape*>(shape);
            s.radius = c->getRadius();
            s.halfSegment = c->getHalfHeight();
            break;
        }
        case ShapeKind::Mesh: break;
    }
    return s;
}

/// Every collider a Bullet object stands for, with its world solid.
struct Part {
    Key collider;
    Key body;
    int layer;
    bool trigger;
    uint64_t order;
    Solid solid;
    const btCollisionObject* obj;
    int child;
};

void partsOf(const btCollisionObject* o, std::vector<Part>& out) {
    switch (static_cast<Owner>(o->getUserIndex())) {
        case Owner::Collider: {
            auto* c = static_cast<const ColRec*>(o->getUserPointer());
            out.push_back({c->key, c->body ? c->body->key : Key{}, c->layer, c->trigger, c->order,
                           solidOf(c->bt.get(), o->getWorldTransform(), c->shape.kind), o, -1});
            break;
        }
        case Owner::Body: {
            auto* b = static_cast<const BodyRec*>(o->getUserPointer());
            for (size_t i = 0; i < b->children.size(); ++i) {
                const ColRec* c = b->children[i];
                btTransform t = o->getWorldTransform() * b->childT[i];
                out.push_back({c->key, b->key, c->layer, false, c->order, solidOf(c->bt.get(), t, c->shape.kind), o,
                               static_cast<int>(i)});
            }
            break;
        }
        case Owner::Character: {
            auto* c = static_cast<const CharRec*>(o->getUserPointer());
            out.push_back({c->key, Key{}, c->spec.layer, false, c->spec.order,
                           solidOf(c->shape.get(), o->getWorldTransform(), ShapeKind::Capsule), o, -1});
            break;
        }
    }
}

bool passes(const Part& p, QueryFilter f) {
    if (p.layer < 0 || p.layer > 31 || !((f.mask >> p.layer) & 1)) return false;
    return f.triggers || !p.trigger;
}

/// Every hit that the query wants, judged as Bullet finds them; a nearest
/// query shortens the ray to its best hit so far (a little past it, so that
/// hits at the same distance still come for the tie by scene order).
struct Found {
    Part part;
    float fraction;
    btVector3 normal;
};

/// An object a ray's broadphase walk met: where the ray enters its bounds,
/// and its place in the walk.
struct RayCandidate {
    float entry;
    uint32_t seq;
    btCollisionObject* obj;
};

/// The buffers queries reuse from one to the next (the world lives on one thread).
struct QueryBuffers {
    std::vector<Found> found;
    std::vector<Part> parts;
    std::vector<Hit> hits, nearest;
    std::vector<const btCollisionObject*> objects;
    std::vector<std::pair<uint64_t, Key>> keys;
    std::vector<RayCandidate> candidates;
};
QueryBuffers& buffers() {
    static thread_local QueryBuffers b;
    return b;
}

/// Where the segment from + t (to - from), t in [0, 1], enters a box; above 1
/// when it misses.
float entryFraction(const btVector3& from, const btVector3& to, const btVector3& lo, const btVector3& hi) {
    float t0 = 0, t1 = 1;
    for (int a = 0; a < 3; ++a) {
        const float o = from[a], d = to[a] - from[a];
        if (d == 0) {
            if (o < lo[a] || o > hi[a]) return 2;
            continue;
        }
        float n = (lo[a] - o) / d, f = (hi[a] - o) / d;
        if (n > f) std::swap(n, f);
        t0 = std::max(t0, n);
        t1 = std::min(t1, f);
        if (t0 > t1) return 2;
    }
    return t0;
}

struct Rays : btCollisionWorld::RayResultCallback {
    Rays(QueryFilter f, btVector3 o, btVector3 t, bool nearest, QueryBuffers& b)
        : filter(f), from(o), to(t), nearestOnly(nearest), found(b.found), parts(b.parts) {
        found.clear();
    }
    QueryFilter filter;
    btVector3 from, to;
    bool nearestOnly;
    std::vector<Found>& found;
    std::vector<Part>& parts;
    /// Whether an object whose bounds the ray enters at `entry` could still
    /// give a hit as near as the best so far: its surface lies inside its
    /// bounds. The slack keeps rounding in the entry point from ever dropping
    /// a hit that would count.
    bool mayHit(float entry) const { return entry <= m_closestHitFraction * (1 + 1e-4f) + 1e-6f; }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        parts.clear();
        partsOf(r.m_collisionObject, parts);
        for (const Part& p : parts) {
            if (child >= 0 && p.child >= 0 && p.child != child && parts.size() > 1) continue;
            if (!passes(p, filter)) continue;
            if (p.solid.kind != ShapeKind::Mesh && distanceTo(p.solid, from) <= 0) continue;
            found.push_back({p, r.m_hitFraction, n});
            m_collisionObject = r.m_collisionObject;
            if (nearestOnly) m_closestHitFraction = std::min(m_closestHitFraction, r.m_hitFraction * (1 + 1e-5f) + 1e-7f);
        }
        return m_closestHitFraction;
    }
};

/// The objects whose broadphase volumes a ray crosses, with where it enters
/// their bounds.
struct RayCandidates : btBroadphaseRayCallback {
    RayCandidates(const btVector3& f, const btVector3& t, std::vector<RayCandidate>& c)
        : from(f), to(t), found(c) {
        found.clear();
        // As Bullet's own ray walk sets itself up.
        btVector3 dir = (to - from).normalized();
        for (int a = 0; a < 3; ++a) {
            m_rayDirectionInverse[a] = dir[a] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[a];
            m_signs[a] = m_rayDirectionInverse[a] < 0.0;
        }
        m_lambda_max = dir.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        found.push_back({entryFraction(from, to, proxy->m_aabbMin, proxy->m_aabbMax),
                         static_cast<uint32_t>(found.size()), static_cast<btCollisionObject*>(proxy->m_clientObject)});
        return true;
    }
    btVector3 from, to;
    std::vector<RayCandidate>& found;
};

struct AabbCollector : btBroadphaseAabbCallback {
    explicit AabbCollector(std::vector<const btCollisionObject*>& f) : found(f) { found.clear(); }
    std::vector<const btCollisionObject*>& found;
    bool process(const btBroadphaseProxy* proxy) override {
        found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

struct MeshTouch : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe;
    int child;
    bool touching = false;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int ia,
                             const btCollisionObjectWrapper*, int, int ib) override {
        int idx = a->getCollisionObject() == probe ? ib : ia;
        if (cp.getDistance() <= 1e-5f && (child < 0 || idx == child || idx < 0)) touching = true;
        return 0;
    }
};

}  // namespace

namespace {

/// Every wanted hit of the ray in `out`, nearest first (distance, then scene
/// order), one per collider; only the nearest when `nearestOnly`.
void castRay(World::Impl& w, Vec3 origin, Vec3 direction, float maxDistance, QueryFilter f, bool nearestOnly,
             std::vector<Hit>& out) {
    out.clear();
    Vec3 dir = direction.normalized();
    if (dir.length() == 0 || !(maxDistance >= 0)) return;
    // Long enough to reach a hit at exactly the maximum; the far end is capped
    // so that Bullet's float arithmetic stays sound.
    float reach = std::min(maxDistance, 1e5f);
    float len = reach * (1 + 1e-5f) + 1e-4f;
    btVector3 from = bt(origin), to = bt(origin + dir * len);
    QueryBuffers& buf = buffers();
    Rays cb(f, from, to, nearestOnly, buf);
    if (nearestOnly) {
        // Nearest first, by where the ray enters each candidate's bounds, and
        // none tested once the rest all start beyond the best hit: a ray of
        // unlimited length costs what its nearest hit does, not every
        // collider along the line. Each is tested as Bullet's own ray walk
        // tests it, on the same segment, so the nearest hit is the same.
        RayCandidates near(from, to, buf.candidates);
        w.broadphase->rayTest(from, to, near);
        // Ties keep the walk's order (std::stable_sort would want a buffer).
        std::sort(near.found.begin(), near.found.end(), [](const auto& a, const auto& b) {
            return a.entry < b.entry || (a.entry == b.entry && a.seq < b.seq);
        });
        const btTransform fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to);
        for (const auto& [entry, seq, obj] : near.found) {
            if (!cb.mayHit(entry)) break;
            if (!cb.needsCollision(obj->getBroadphaseHandle())) continue;
            btCollisionWorld::rayTestSingle(fromT, toT, obj, obj->getCollisionShape(), obj->getWorldTransform(), cb);
        }
    } else {
        w.dyn->rayTest(from, to, cb);
    }
    std::vector<Hit>& all = buf.hits;
    all.clear();
    for (const auto& h : cb.found) {
        float d = h.fraction * len;
        if (d > reach * (1 + 1e-6f) + 1e-6f) continue;
        d = std::min(d, maxDistance);
        all.push_back({h.part.collider, h.part.body, origin + dir * d, dv(h.normal.normalized()), d, h.part.order});
    }
    auto before = [](const Hit& a, const Hit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        if (a.order != b.order) return a.order < b.order;
        return a.collider < b.collider;
    };
    std::sort(all.begin(), all.end(), before);
    if (nearestOnly) {
        if (!all.empty()) out.push_back(all.front());
        return;
    }
    // One hit per collider (a mesh may be crossed more than once).
    for (const Hit& h : all) {
        bool seen = false;
        for (const Hit& u : out)
            if (u.collider == h.collider) { seen = true; break; }
        if (!seen) out.push_back(h);
    }
}

}  // namespace

std::vector<Hit> World::raycast(Vec3 origin, Vec3 direction, float maxDistance, QueryFilter f, bool nearestOnly) {
    std::vector<Hit> out;
    castRay(*impl_, origin, direction, maxDistance, f, nearestOnly, out);
    return out;
}

bool World::raycastNearest(Vec3 origin, Vec3 direction, float maxDistance, QueryFilter f, Hit& hit) {
    std::vector<Hit>& out = buffers().nearest;
    castRay(*impl_, origin, direction, maxDistance, f, true, out);
    if (out.empty()) return false;
    hit = out.front();
    return true;
}

std::vector<Key> World::overlapSphere(Vec3 center, float radius, QueryFilter f) {
    if (!(radius >= 0)) return {};
    QueryBuffers& buf = buffers();
    std::vector<std::pair<uint64_t, Key>>& found = buf.keys;
    found.clear();
    btVector3 c = bt(center);
    btVector3 ext(radius + 1e-3f, radius + 1e-3f, radius + 1e-3f);
    AabbCollector cb(buf.objects);
    impl_->broadphase->aabbTest(c - ext, c + ext, cb);
    std::vector<Part>& parts = buf.parts;
    btSphereShape probeShape(std::max(radius, 1e-6f));
    btCollisionObject probe;
    probe.setCollisionShape(&probeShape);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), c));
    for (const btCollisionObject* o : cb.found) {
        parts.clear();
        partsOf(o, parts);
        for (const Part& p : parts) {
            if (!passes(p, f)) continue;
            bool hit;
            if (p.solid.kind == ShapeKind::Mesh) {
                MeshTouch t;
                t.probe = &probe;
                t.child = p.child;
                impl_->dyn->contactPairTest(&probe, const_cast<btCollisionObject*>(o), t);
                hit = t.touching;
            } else {
                hit = distanceTo(p.solid, c) <= radius * (1 + 1e-6f) + 1e-6f;
            }
            if (hit) found.push_back({p.order, p.collider});
        }
    }
    std::sort(found.begin(), found.end());
    std::vector<Key> out;
    for (const auto& [o, k] : found)
        if (out.empty() || !(out.back() == k)) out.push_back(k);
    return out;
}

}  // namespace dusk::engine::physics
