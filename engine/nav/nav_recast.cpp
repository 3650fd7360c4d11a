// The browser build's navigation backend: the bake, the mesh queries and the
// crowd are Recast and Detour from the @recast-navigation npm packages, reached
// through recast_bridge.js. What the crowd does not do by itself is done here,
// as natively: the last stretch to a destination in sight is walked at full
// speed and ends exactly on it, and an agent with no mesh under it walks
// straight on the xz plane. Paths need not match the native backend's.
#include "engine/nav/nav_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace dusk::engine::nav {

namespace {

// The bridge's calls; positions are float triples in the game's memory.
// clang-format off
EM_JS(int, recastReady, (), { return Module['duskNav'].ready() ? 1 : 0; });
EM_JS(void, recastWhy, (char* out, int size), { stringToUTF8(Module['duskNav'].why(), out, size); });
EM_JS(int, recastBake, (const float* verts, int nverts, const int32_t* tris, int ntris, const float* doors, int ndoors,
                        float cs, float radius, float height, float climb, float slope),
      { return Module['duskNav'].bake(verts, nverts, tris, ntris, doors, ndoors, cs, radius, height, climb, slope); });
EM_JS(int, recastPolygons, (int mesh), { return Module['duskNav'].polygons(mesh); });
EM_JS(void, recastFreeMesh, (int mesh), { Module['duskNav'].freeMesh(mesh); });
EM_JS(int, recastMakeBackend, (int maxAgents), { return Module['duskNav'].makeBackend(maxAgents); });
EM_JS(void, recastFreeBackend, (int b), { Module['duskNav'].freeBackend(b); });
EM_JS(int, recastSetMesh, (int b, int mesh), { return Module['duskNav'].setMesh(b, mesh); });
EM_JS(uint32_t, recastNearest, (int b, const float* p, float ex, float ey, float ez, float* out),
      { return Module['duskNav'].nearest(b, p, ex, ey, ez, out) >>> 0; });
EM_JS(int, recastAddAgent, (int b, const float* p, float radius, float height, float speed, float accel),
      { return Module['duskNav'].addAgent(b, p, radius, height, speed, accel); });
EM_JS(void, recastRemoveAgent, (int b, int i), { Module['duskNav'].removeAgent(b, i); });
EM_JS(void, recastMoveTarget, (int b, int i, uint32_t ref, const float* p), { Module['duskNav'].moveTarget(b, i, ref >>> 0, p); });
EM_JS(void, recastResetTarget, (int b, int i), { Module['duskNav'].resetTarget(b, i); });
EM_JS(void, recastSetSpeed, (int b, int i, float speed), { Module['duskNav'].setSpeed(b, i, speed); });
EM_JS(void, recastTeleport, (int b, int i, const float* p), { Module['duskNav'].teleport(b, i, p); });
EM_JS(void, recastStep, (int b, float dt), { Module['duskNav'].step(b, dt); });
EM_JS(void, recastAgentState, (int b, int i, float* out), { Module['duskNav'].agentState(b, i, out); });
EM_JS(int, recastFindPath, (int b, const float* from, const float* to, float* out, int max),
      { return Module['duskNav'].findPath(b, from, to, out, max); });
EM_JS(void, recastSetDoor, (int b, int door, int open), { Module['duskNav'].setDoor(b, door, open); });
// clang-format on

constexpr int kMaxPath = 512;
// How far from a point an agent may stand and still count as on the mesh,
// and how far a destination is looked for.
constexpr float kStand[3] = {1.0f, 2.0f, 1.0f};
constexpr float kSnap[3] = {2.0f, 4.0f, 2.0f};
constexpr float kWideSnap[3] = {50.0f, 50.0f, 50.0f};

float distXZ(Vec3 a, Vec3 b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z)); }

// Whether the bridge's packages loaded; says once why not.
bool available() {
    if (recastReady()) return true;
    static bool said = false;
    if (!said) {
        said = true;
        char why[512] = {0};
        recastWhy(why, sizeof why);
        std::fprintf(stderr, "navigation: the recast-navigation packages did not load (%s); agents walk straight at their destinations\n", why);
    }
    return false;
}

class RecastMesh final : public BakedMesh {
public:
    RecastMesh(int id, float lift) : id(id), polygons(recastPolygons(id)), lift(lift) {}
    ~RecastMesh() override { recastFreeMesh(id); }
    int polygonCount() const override { return polygons; }
    const int id;
    const int polygons;
    // Recast's polygons stand one cell height above the surface they were cut
    // from: what goes to the bridge is raised by this and what comes back
    // lowered, so agents' feet touch the floor.
    const float lift;
};

struct Agent {
    bool alive = false;
    AgentParams params;
    int crowd = -1;  // crowd index; -1: no mesh under it
    Vec3 position;   // off the mesh, on the last stretch, and where an arrival put it
    Vec3 velocity;   // the same
    float currentSpeed = 0;
    bool hasDest = false;
    Vec3 dest;       // as asked
    Vec3 target;     // snapped to the mesh
    uint32_t targetRef = 0;
    bool arrived = false;
    bool finishing = false;  // walking the last stretch in a straight line
};

struct CrowdState {
    Vec3 position, velocity;
    int corners = 0;
    bool lastIsEnd = false;
    float along = 0;  // still to walk along the path
    bool walking = false;
};

class RecastBackend final : public Backend {
public:
    explicit RecastBackend(int maxAgents) : id_(recastMakeBackend(maxAgents)) {}
    ~RecastBackend() override { recastFreeBackend(id_); }

    void setMesh(std::shared_ptr<const BakedMesh> mesh) override {
        for (size_t i = 0; i < agents_.size(); ++i) {
            Agent& a = agents_[i];
            if (!a.alive) continue;
            a.position = currentPosition(a);
            a.crowd = -1;
            a.targetRef = 0;
        }
        mesh_ = std::dynamic_pointer_cast<const RecastMesh>(mesh);
        onMesh_ = mesh_ && recastSetMesh(id_, mesh_->id);
        lift_ = mesh_ ? mesh_->lift : 0;
        if (!mesh_) recastSetMesh(id_, 0);
        for (size_t i = 0; i < agents_.size(); ++i)
            if (agents_[i].alive) place(agents_[i], agents_[i].position);
    }

    int addAgent(Vec3 position, const AgentParams& params) override {
        agents_.emplace_back();
        Agent& a = agents_.back();
        a.alive = true;
        a.params = params;
        place(a, position);
        return static_cast<int>(agents_.size() - 1);
    }

    void removeAgent(int id) override {
        Agent* a = get(id);
        if (!a) return;
        if (a->crowd >= 0) recastRemoveAgent(id_, a->crowd);
        *a = Agent{};
    }

    void setDestination(int id, Vec3 destination) override {
        Agent* a = get(id);
        if (!a) return;
        a->hasDest = true;
        a->dest = destination;
        a->arrived = false;
        a->finishing = false;
        snapTarget(*a);
        request(*a);
    }

    void setSpeed(int id, float speed) override {
        Agent* a = get(id);
        if (!a) return;
        a->params.speed = speed;
        if (a->crowd >= 0) recastSetSpeed(id_, a->crowd, speed);
    }

    void warp(int id, Vec3 position) override {
        if (Agent* a = get(id)) place(*a, position);
    }

    void step(float dt) override {
        if (dt <= 0) return;
        std::vector<Vec3> before(agents_.size());
        for (size_t i = 0; i < agents_.size(); ++i)
            if (agents_[i].alive && agents_[i].crowd >= 0) before[i] = currentPosition(agents_[i]);
        if (onMesh_) recastStep(id_, dt);
        for (size_t i = 0; i < agents_.size(); ++i) {
            Agent& a = agents_[i];
            if (!a.alive) continue;
            if (a.crowd < 0) {
                walkStraight(a, dt, a.dest);
                continue;
            }
            if (!a.hasDest || a.arrived || !a.targetRef) continue;
            const Vec3 from = before[i];
            const float d = distXZ(from, a.target);
            const float reach = a.params.speed * dt;
            if (!a.finishing) {
                const CrowdState s = state(a);
                // The crowd would crawl the last two radii and stop short: in
                // sight of the destination they are walked here at full speed.
                if (!s.walking || (d > reach && !(s.corners == 1 && s.lastIsEnd && d <= 2 * a.params.radius)))
                    continue;
                a.finishing = true;
                a.position = from;
                a.currentSpeed = a.params.speed;
            }
            walkStraight(a, dt, a.target);
            if (a.arrived) {
                a.position = a.target;
                recastTeleport(id_, a.crowd, up(a.target).data());
                recastResetTarget(id_, a.crowd);
                a.finishing = false;
            }
        }
    }

    AgentPose pose(int id) const override {
        const Agent* a = get(id);
        if (!a) return {};
        AgentPose p;
        p.position = currentPosition(*a);
        p.onMesh = a->crowd >= 0;
        p.moving = a->hasDest && !a->arrived;
        if (a->crowd >= 0 && !a->arrived && !a->finishing) p.velocity = state(*a).velocity;
        else if (!a->arrived) p.velocity = a->velocity;
        return p;
    }

    float remainingDistance(int id) const override {
        const Agent* a = get(id);
        if (!a || !a->hasDest || a->arrived) return 0;
        if (a->crowd < 0) return distXZ(a->position, a->dest);
        if (a->finishing) return distXZ(a->position, a->target);
        return state(*a).along;
    }

    std::vector<Vec3> findPath(Vec3 from, Vec3 to) const override {
        std::vector<Vec3> out;
        if (!onMesh_) return out;
        std::vector<float> pts(kMaxPath * 3);
        const int n = recastFindPath(id_, up(from).data(), up(to).data(), pts.data(), kMaxPath);
        for (int i = 0; i < n; ++i) out.push_back(down(&pts[static_cast<size_t>(i) * 3]));
        return out;
    }

    void setDoorOpen(int door, bool open) override {
        if (!onMesh_) return;
        recastSetDoor(id_, door, open ? 1 : 0);
        // Paths planned with the door the other way are planned again.
        for (Agent& a : agents_)
            if (a.alive && a.crowd >= 0 && a.hasDest && !a.arrived && !a.finishing) request(a);
    }

private:
    Agent* get(int id) {
        return id >= 0 && id < static_cast<int>(agents_.size()) && agents_[static_cast<size_t>(id)].alive
                   ? &agents_[static_cast<size_t>(id)]
                   : nullptr;
    }
    const Agent* get(int id) const { return const_cast<RecastBackend*>(this)->get(id); }

    // World points to the bridge's mesh and back (see RecastMesh::lift).
    std::array<float, 3> up(Vec3 p) const { return {p.x, p.y + lift_, p.z}; }
    Vec3 down(const float* p) const { return {p[0], p[1] - lift_, p[2]}; }

    CrowdState state(const Agent& a) const {
        float s[10] = {0};
        recastAgentState(id_, a.crowd, s);
        return {down(s), {s[3], s[4], s[5]}, static_cast<int>(s[6]), s[7] != 0, s[8], s[9] != 0};
    }

    Vec3 currentPosition(const Agent& a) const {
        if (a.crowd < 0 || a.arrived || a.finishing) return a.position;
        return state(a).position;
    }

    uint32_t nearest(Vec3 p, const float (&extents)[3], Vec3& out) const {
        if (!onMesh_) return 0;
        float pt[3] = {0, 0, 0};
        uint32_t ref = recastNearest(id_, up(p).data(), extents[0], extents[1], extents[2], pt);
        if (ref) out = down(pt);
        return ref;
    }

    void snapTarget(Agent& a) {
        a.targetRef = 0;
        a.target = a.dest;
        Vec3 pt;
        uint32_t ref = nearest(a.dest, kSnap, pt);
        if (!ref) ref = nearest(a.dest, kWideSnap, pt);
        if (ref) a.targetRef = ref, a.target = pt;
    }

    // Stands the agent at a point: in the crowd when the mesh is under it,
    // else on its own. Its destination stands.
    void place(Agent& a, Vec3 position) {
        if (a.crowd >= 0) recastRemoveAgent(id_, a.crowd);
        a.crowd = -1;
        a.position = position;
        a.velocity = {};
        a.currentSpeed = 0;
        a.arrived = false;
        a.finishing = false;
        Vec3 pt;
        if (nearest(position, kStand, pt)) {
            a.crowd = recastAddAgent(id_, up(pt).data(), a.params.radius, a.params.height, a.params.speed, a.params.acceleration);
            if (a.crowd >= 0) a.position = pt;
        }
        if (a.hasDest) {
            if (a.crowd >= 0 && !a.targetRef) snapTarget(a);
            request(a);
        }
    }

    void request(Agent& a) {
        if (a.crowd < 0) return;
        if (a.targetRef) {
            recastMoveTarget(id_, a.crowd, a.targetRef, up(a.target).data());
        } else {
            recastResetTarget(id_, a.crowd);
        }
    }

    // Speeds up at the agent's acceleration, straight at `to` on the xz
    // plane, and stops on it.
    static void walkStraight(Agent& a, float dt, Vec3 to) {
        if (!a.hasDest || a.arrived) {
            a.velocity = {};
            return;
        }
        const float d = distXZ(a.position, to);
        a.currentSpeed = std::min(a.params.speed, a.currentSpeed + a.params.acceleration * dt);
        const float stepLen = a.currentSpeed * dt;
        if (d <= stepLen || d == 0) {
            a.position = {to.x, a.crowd >= 0 ? to.y : a.position.y, to.z};
            a.arrived = true;
            a.velocity = {};
            a.currentSpeed = 0;
            return;
        }
        const Vec3 dir{(to.x - a.position.x) / d, 0, (to.z - a.position.z) / d};
        a.position += dir * stepLen;
        a.velocity = dir * a.currentSpeed;
    }

    const int id_;
    std::shared_ptr<const RecastMesh> mesh_;
    bool onMesh_ = false;
    float lift_ = 0;
    std::vector<Agent> agents_;
};

}  // namespace

std::shared_ptr<const BakedMesh> bakeMesh(const Geometry& g, const BakeSettings& s) {
    if (g.triangles.empty() || !available()) return nullptr;
    std::vector<float> verts;
    verts.reserve(g.vertices.size() * 3);
    for (Vec3 v : g.vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
    std::vector<int32_t> tris;
    tris.reserve(g.triangles.size() * 3);
    for (const auto& t : g.triangles) tris.insert(tris.end(), {t[0], t[1], t[2]});
    std::vector<float> doors;
    for (const DoorBox& d : g.doors) doors.insert(doors.end(), {d.min.x, d.min.y, d.min.z, d.max.x, d.max.y, d.max.z});
    const int id = recastBake(verts.data(), static_cast<int>(g.vertices.size()), tris.data(),
                              static_cast<int>(g.triangles.size()), doors.data(), static_cast<int>(g.doors.size()),
                              s.cellSize, s.agentRadius, s.agentHeight, s.agentClimb, s.agentSlope);
    if (!id) return nullptr;
    return std::make_shared<RecastMesh>(id, s.cellSize * 0.5f);
}

std::unique_ptr<Backend> makeBackend(int maxAgents) {
    available();
    return std::make_unique<RecastBackend>(maxAgents);
}

}  // namespace dusk::engine::nav
