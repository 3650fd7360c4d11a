#pragma once
// The physics bridge: the physics world as the objects describe it. It builds
// the world from the objects active in the hierarchy (sync), steps it at a
// fixed rate, writes the bodies' poses back, keeps the poses around each step
// for drawing between steps, and drives the character bodies for the
// first-person controller. The engine runs the hooks the steps' pairs call.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/math.h"

namespace dusk::engine {

class Engine;
class ObjectTables;
struct ObjectRec;
struct ComponentRec;
namespace physics {
class World;
struct SyncSpec;
struct SyncChanges;
struct Shape;
}  // namespace physics

/// Where the physics steps spent their time, summed since the last reset (for
/// the benchmark).
struct PhysicsTimes {
    double syncUs = 0, bulletUs = 0, pairsUs = 0, hooksUs = 0;
    int64_t steps = 0;
    int64_t fullSyncs = 0;    // the world described afresh from every object
    int64_t changeSyncs = 0;  // only the entries of the objects that changed told
};

class PhysicsBridge {
public:
    /// Seconds a physics step lasts.
    static constexpr double kStep = 0.02;

    PhysicsBridge(Engine& engine, ObjectTables& tables);
    ~PhysicsBridge();
    PhysicsBridge(const PhysicsBridge&) = delete;
    PhysicsBridge& operator=(const PhysicsBridge&) = delete;

    /// The world, made on first use.
    physics::World& world();
    bool hasWorld() const { return world_ != nullptr; }
    /// Brings the world up to date with the objects. Every step and every
    /// query calls it first: after a change to what is in the world (objects
    /// made, freed, switched on or off, reparented, rescaled; components,
    /// kinds, layers, triggers) the world is described afresh from every
    /// object; after poses, walks and motors alone, only the objects they
    /// touched are told.
    void sync();
    /// What is in the world may have changed.
    void markDirty() { dirty_ = true; }
    /// The object's local pose changed: its world pose and its descendants' moved.
    void poseChanged(uint32_t object) { noteChange(object, kTreeMoved); }
    /// A walk or a motor of the object's components changed.
    void settingsChanged(uint32_t object) { noteChange(object, kSettings); }
    /// A scene switch: a new world for the new scene order; pairs and ignored
    /// pairs of colliders that live on carry over.
    void newScene();

    // ---- Steps ----------------------------------------------------------------------
    /// Adds a frame's time; takeStep() then answers whether another step is
    /// due, `taken` steps into the frame, and takes it off the time not yet
    /// stepped.
    void advance(double seconds) { accumulator_ += seconds; }
    bool takeStep(int taken);
    /// One step of the synced world, and the poses it moved written back.
    void step();
    /// While the bridge writes poses back, pose writes are not the engine's own.
    bool writingBack() const { return writing_; }

    // ---- Drawing between steps ------------------------------------------------------
    void keepStepPoses(bool on) { keepStepPoses_ = on; }
    /// How far the time not yet stepped reaches into the next step (0..1).
    float stepFraction() const;
    /// See Engine::drawnPose.
    void drawnPose(uint32_t object, float alpha, Vec3& position, Quat& rotation) const;

    // ---- Pose writes ----------------------------------------------------------------
    /// `put` and `turn`: the bodies they move lose their velocity.
    void poseReset(uint32_t object);
    /// A script wrote a character body's rotation: it loses its velocity too.
    void rotationWritten(uint32_t object);

    // ---- The character body, for the first-person controller -------------------------
    void setCharacterWalk(uint32_t object, Vec3 velocity);
    void requestCharacterJump(uint32_t object, float speed);
    bool characterGrounded(uint32_t object);
    Vec3 characterVelocity(uint32_t object);

    const PhysicsTimes& times() const { return times_; }
    void resetTimes() { times_ = {}; }
    void addHooksTime(double us) { times_.hooksUs += us; }

private:
    struct SyncPass;
    static constexpr uint8_t kTreeMoved = 1, kSettings = 2;
    void noteChange(uint32_t object, uint8_t what) {
        // A world described afresh at the next sync, or one with nothing in
        // it, needs no account of the change.
        if (dirty_ || !hasEntries_ || object >= inTree_.size() || !inTree_[object]) return;
        uint8_t& m = pendingMark_[object];
        if (!m) pending_.push_back(object);
        m |= what;
    }
    void fullSync();
    void syncPending();
    /// Refreshes the sync list's entries of one object and names them changed.
    void refreshObject(uint32_t object);
    /// The object's pose in the frame of its body's object, from the local chain below it.
    void poseInBody(uint32_t object, uint32_t bodyObject, Vec3& position, Quat& rotation) const;
    /// One object's part of the world: its body, colliders, character and hinges.
    void describeObject(uint32_t object, size_t rank, SyncPass& pass);
    physics::Shape colliderShape(const ObjectRec& rec, ComponentRec& c, Vec3 scale);
    /// Joins hinges to the bodies they connect, now that every body is known.
    void connectHinges(SyncPass& pass);
    void writeBack();

    Engine& engine_;
    ObjectTables& tables_;
    std::unique_ptr<physics::World> world_;
    std::unique_ptr<physics::SyncSpec> spec_;  // reused between syncs
    std::vector<int32_t> bodyOf_;              // object -> body index in spec_, -1
    std::vector<uint32_t> bodyObject_;         // body index in spec_ -> its object
    /// Each object's entries in spec_ as last described: its own body, and
    /// runs of colliders, characters and hinges.
    struct Entries {
        int32_t body = -1;
        uint32_t col0 = 0, colN = 0, char0 = 0, charN = 0, hinge0 = 0, hingeN = 0;
    };
    std::vector<Entries> entries_;
    bool hasEntries_ = false;  // the last description put anything in the world
    std::vector<uint8_t> inTree_;  // by object: it or a descendant has entries
    // Objects changed since the last sync (marks by object), when only poses,
    // walks and motors changed.
    std::vector<uint32_t> pending_;
    std::vector<uint8_t> pendingMark_;
    std::vector<uint32_t> visited_;  // by object: the pass that walked its subtree
    uint32_t pass_ = 0;
    std::vector<uint32_t> stack_;
    std::unique_ptr<physics::SyncChanges> changes_;
    double accumulator_ = 0;
    // Bodies' world poses around the last step they moved in, for drawing.
    struct StepPose {
        uint64_t step = 0;
        uint32_t gen = 0;
        bool rotates = true;  // character bodies move only; their turning is the controller's
        Vec3 beforePos, afterPos;
        Quat beforeRot, afterRot;
    };
    std::unordered_map<uint32_t, StepPose> stepPoses_;
    bool keepStepPoses_ = false;
    uint64_t stepCount_ = 0;
    bool dirty_ = true;
    bool writing_ = false;
    PhysicsTimes times_;
};

}  // namespace dusk::engine
