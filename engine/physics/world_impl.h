#pragma once
// The Bullet side of World, shared by its three source files (world.cpp:
// objects, sync, step, pairs; world_query.cpp: rays and spheres;
// world_character.cpp: character bodies).

#include <btBulletDynamicsCommon.h>

#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include "engine/physics/world.h"

namespace dusk::engine::physics {

constexpr float kGravity = 9.81f;
constexpr float kFriction = 0.5f;
constexpr float kSkin = 0.02f;   // a character's contact and ground distance
constexpr float kGap = 0.005f;   // how far a character's sweeps stop short of a surface
/// Contact: a point at distance <= 0, give or take Bullet's rounding. A body
/// the solver holds exactly on a surface rests a hair above it (1e-7 or so).
constexpr float kTouching = 1e-4f;

/// What a Bullet collision object stands for (its user index).
enum class Owner : int { Collider = 1, Body = 2, Character = 3 };

/// The pair rules work on these.
enum class Category : uint8_t { StaticSolid, StaticTrigger, DynamicSolid, DynamicTrigger, KinematicSolid,
                                KinematicTrigger, Character, Empty };

struct BodyRec;

struct ColRec {
    Key key;
    Shape shape;
    bool trigger = false;
    int layer = 0;
    uint64_t order = 0;
    BodyRec* body = nullptr;  // null: static
    Pose pose, local;
    std::unique_ptr<btCollisionShape> bt;
    std::unique_ptr<btTriangleIndexVertexArray> meshData;
    std::vector<int> meshIndices;
    std::vector<btScalar> meshVerts;
    std::unique_ptr<btCollisionObject> obj;  // static colliders and triggers have their own
    int child = -1;                          // solid colliders of bodies: index in the compound
    Category category = Category::StaticSolid;
    uint32_t seen = 0;
};

struct BodyRec {
    Key key;
    float mass = 1;
    bool kinematic = false;
    bool gravity = true;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder;  // a body with no solid collider
    std::unique_ptr<btRigidBody> rb;
    std::vector<ColRec*> children;  // solid colliders, in compound order
    std::vector<btTransform> childT;  // their poses in the body's frame
    bool direct = false;  // one collider at the body's origin: its own shape, no compound
    std::vector<ColRec*> triggers;
    std::vector<ColRec*> nextChildren;
    Pose ack;
    bool hasAck = false;
    btVector3 force{0, 0, 0};
    bool inWorld = false;
    bool dirty = false;  // a child's shape changed
    uint32_t seen = 0;
    // Continuous collision (small bodies only): half the thinnest side, 0 for none.
    float sweepRadius = 0;
    btVector3 stepFrom{0, 0, 0};  // the centre where the current step began
};

struct CharRec {
    Key key;
    CharacterSpec spec;
    std::unique_ptr<btCapsuleShape> shape;
    std::unique_ptr<btCapsuleShape> inflated;
    std::unique_ptr<btCollisionObject> obj;
    std::unique_ptr<btCollisionObject> probe;  // the inflated capsule, never in the world
    Vec3 position;
    Vec3 ack;
    float vy = 0;
    Vec3 lastVelocity;
    bool jumpPending = false;
    float jumpSpeed = 0;
    uint32_t seen = 0;
};

struct HingeRec {
    Key key;
    HingeSpec spec;
    BodyRec* a = nullptr;
    BodyRec* b = nullptr;
    std::unique_ptr<btHingeConstraint> c;
    float sign = 1;
    uint32_t seen = 0;
};

using PairId = std::tuple<PairKind, Key, Key>;  // keys in order

/// A pair found after a step, with what its hooks are ordered by.
struct PairRec {
    PairId id;
    uint64_t order0 = 0, order1 = 0;  // of the two keys, as in `id`
    bool trigger0 = false, trigger1 = false;
    bool operator<(const PairRec& o) const { return id < o.id; }
};

/// What a contact point's side stands for.
struct Side {
    Key key;
    uint64_t order = 0;
    bool trigger = false;
};

struct World::Impl : btOverlapFilterCallback {
    explicit Impl(const std::set<std::pair<Key, Key>>* ignoredPairs);
    ~Impl() override;

    const std::set<std::pair<Key, Key>>* ignored;
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> dyn;

    std::map<Key, std::unique_ptr<BodyRec>> bodies;
    std::map<Key, std::unique_ptr<ColRec>> colliders;
    std::map<Key, std::unique_ptr<CharRec>> characters;
    std::map<Key, std::unique_ptr<HingeRec>> hinges;
    std::vector<ColRec*> colOrder;    // as last synced, by sync list index
    std::vector<BodyRec*> bodyOrder;  // as last synced
    std::vector<CharRec*> charOrder;
    std::vector<HingeRec*> hingeOrder;
    uint32_t stamp = 0;

    std::vector<PairRec> pairs;  // after the last step, by id
    std::vector<PairEvent> events;
    // Buffers kept for their capacity: a step in steady state allocates nothing.
    struct SortedEvent {
        uint64_t o1, o2;
        PairEvent e;
    };
    std::vector<PairRec> pairsNow;
    std::vector<SortedEvent> sortedEvents;
    std::vector<std::pair<Key, Pose>> posesOut;
    std::vector<std::pair<Key, Vec3>> positionsOut;

    void build();
    void teardown();

    // btOverlapFilterCallback
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    bool qualifies(const btCollisionObject* a, const btCollisionObject* b) const;
    bool ignoredBetween(const btCollisionObject* a, const btCollisionObject* b) const;
    bool ignoredWith(Key k, const btCollisionObject* o) const;
    Category categoryOf(const btCollisionObject* o) const;
    const ColRec* colRecAt(const btCollisionObject* o, int index) const;
    bool present(Key k) const { return colliders.count(k) || characters.count(k); }
    uint64_t orderOf(Key k) const;
    bool isTrigger(Key k) const;

    // sync steps (World::sync)
    struct SyncPass;
    void syncBodyRecords(const SyncSpec& spec, SyncPass& p);
    void syncColliders(const SyncSpec& spec, SyncPass& p);
    void syncBodies(const SyncSpec& spec, SyncPass& p);
    void syncBody(const BodySpec& s, BodyRec& b, bool fresh, bool kindChanged, bool gravityChanged);
    void placeIfMoved(ColRec& c);
    void syncCharacters(const SyncSpec& spec, SyncPass& p);
    void syncCharacter(const CharacterSpec& s, CharRec& c);
    void dropUnnamed(const SyncPass& p);
    void syncHinges(const SyncSpec& spec, SyncPass& p);
    void syncHinge(const HingeSpec& s, HingeRec& h, const std::vector<BodyRec*>& bodyAt);

    // objects
    void addObject(btCollisionObject* o, bool isBody);
    void removeObject(btCollisionObject* o, bool isBody);
    void makeShape(ColRec& c);
    void placeStatic(ColRec& c);
    void rebuildBody(BodyRec& b);
    void readdBody(BodyRec& b);
    void readdCollider(ColRec& c);
    void removeBody(BodyRec& b);
    void removeCollider(ColRec& c);
    void removeHinge(HingeRec& h);
    void makeHinge(HingeRec& h);

    // characters (world_character.cpp)
    void makeCharacter(CharRec& c);
    void removeCharacter(CharRec& c);
    void moveCharacter(CharRec& c, float dt);
    void placeCharacter(CharRec& c);
    bool groundedAt(const CharRec& c, const btVector3& pos) const;
    /// Distance free along `dir` (unit) up to `dist`, stopping kGap short.
    float sweep(const CharRec& c, const btVector3& from, const btVector3& dir, float dist, btVector3* normal,
                bool* hit, btVector3* point = nullptr) const;
    void recover(CharRec& c);
    void characterContacts(const CharRec& c, std::vector<PairRec>& out) const;
    Side sideAt(const btCollisionObject* o, int index) const;

    // pairs
    void collectPairs();
    void sweepFastBodies();
};

inline btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 dv(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat dq(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform bt(const Pose& p) { return btTransform(bt(p.rotation), bt(p.position)); }
inline PairRec pairRec(PairKind kind, const Side& a, const Side& b) {
    if (b.key < a.key) return {PairId{kind, b.key, a.key}, b.order, a.order, b.trigger, a.trigger};
    return {PairId{kind, a.key, b.key}, a.order, b.order, a.trigger, b.trigger};
}

}  // namespace dusk::engine::physics
