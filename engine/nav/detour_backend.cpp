// The native navigation backend on DetourCrowd. Two things the crowd does not
// do by itself are done here: it slows an agent down to a crawl near the end
// of its path and leaves it a little short, still "walking", so the last
// stretch in a straight line is walked at full speed and the agent is put
// exactly on its destination; and an agent with no mesh under it walks
// straight on the xz plane.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/nav/detour_mesh.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

namespace dusk::engine::nav {

namespace {

// The crowd is set up for agents up to this radius.
constexpr float kMaxAgentRadius = 1.0f;
constexpr int kQueryNodes = 4096;
// Caps both the polygons of a path and the corner points drawn from it in findPath.
constexpr int kMaxPath = 512;
// How far from a point an agent may stand and still count as on the mesh,
// and how far a destination is looked for.
constexpr float kStandExtents[3] = {1.0f, 2.0f, 1.0f};
// Half sizes, measured from the point outwards: this box is 4 by 8 by 4 units.
constexpr float kSnapExtents[3] = {2.0f, 4.0f, 2.0f};
constexpr float kWideSnapExtents[3] = {50.0f, 50.0f, 50.0f};

float distXZ(Vec3 a, Vec3 b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z)); }
Vec3 fromArr(const float* p) { return {p[0], p[1], p[2]}; }

struct Agent {
    bool alive = false;
    AgentParams params;
    int crowd = -1;  // crowd index; -1: no mesh under it
    Vec3 position;   // off the mesh, and where an arrival put it
    Vec3 velocity;   // off the mesh
    // Used only by walkStraight; on the mesh the crowd keeps its own speed.
    float currentSpeed = 0;
    bool hasDest = false;
    Vec3 dest;         // as asked
    Vec3 target;       // snapped to the mesh
    // Polygon that target lies on, valid only for the nav mesh now loaded. 0 means none was found,
    // and then the crowd gets no move target.
    dtPolyRef targetRef = 0;
    bool arrived = false;
};

// An agent's id is its index in agents_, and it lives either in the crowd (crowd >= 0) or on its
// own. The nav mesh, query and crowd are owned here, made together in setMesh and freed together
// in release, so a crowd index of 0 or more implies that crowd_ is set.
class DetourBackend final : public Backend {
public:
    explicit DetourBackend(int maxAgents) : maxAgents_(maxAgents) {}
    ~DetourBackend() override { release(); }

    void setMesh(std::shared_ptr<const BakedMesh> mesh) override {
        // Must come first: it saves where the agents stand while the old crowd can still be read.
        release();
        // Null, or a mesh some other backend made, ends up as null here, so no crowd is built and
        // every agent walks straight.
        mesh_ = std::dynamic_pointer_cast<const DetourMesh>(mesh);
        if (mesh_ && !mesh_->data.empty()) {
            // The nav mesh works on a private copy, because opening a door writes flags into the
            // tile while the baked mesh is shared and const. It comes from dtAlloc since
            // DT_TILE_FREE_DATA has Detour free it along with the tile.
            auto* data = static_cast<unsigned char*>(dtAlloc(mesh_->data.size(), DT_ALLOC_PERM));
            std::memcpy(data, mesh_->data.data(), mesh_->data.size());
            nav_ = dtAllocNavMesh();
            if (!nav_ || dtStatusFailed(nav_->init(data, static_cast<int>(mesh_->data.size()), DT_TILE_FREE_DATA))) {
                if (nav_) dtFreeNavMesh(nav_);
                else dtFree(data);
                nav_ = nullptr;
            }
        }
        if (nav_) {
            query_ = dtAllocNavMeshQuery();
            query_->init(nav_, kQueryNodes);
            crowd_ = dtAllocCrowd();
            crowd_->init(maxAgents_, kMaxAgentRadius, nav_);
            // Slot 0 is the filter every agent uses, as crowdParams leaves the filter type at
            // zero. It must agree with filter_, or destinations could be snapped to floor the
            // crowd will not cross.
            dtQueryFilter* f = crowd_->getEditableFilter(0);
            f->setIncludeFlags(kWalk);
            f->setExcludeFlags(0);
            filter_.setIncludeFlags(kWalk);
            filter_.setExcludeFlags(0);
            // The bake is one tile, so its base reference joined with a polygon index names any
            // polygon; setDoorOpen relies on this. The cast picks the const getTile, the public
            // one.
            const dtMeshTile* tile = static_cast<const dtNavMesh*>(nav_)->getTile(0);
            base_ = tile ? nav_->getPolyRefBase(tile) : 0;
        }
        // Placing also clears arrived and, since release dropped the old polygon references, looks
        // up each destination again on the new mesh.
        for (size_t i = 0; i < agents_.size(); ++i)
            if (agents_[i].alive) place(static_cast<int>(i), currentPosition(agents_[i]));
    }

    int addAgent(Vec3 position, const AgentParams& params) override {
        agents_.emplace_back();
        Agent& a = agents_.back();
        a.alive = true;
        a.params = params;
        a.position = position;
        const int id = static_cast<int>(agents_.size() - 1);
        place(id, position);
        return id;
    }

    void removeAgent(int id) override {
        Agent* a = get(id);
        if (!a) return;
        // The crowd slot is given back before the record is blanked. The record itself stays in
        // agents_ as a dead entry, so later ids do not shift.
        if (a->crowd >= 0) crowd_->removeAgent(a->crowd);
        *a = Agent{};
    }

    void setDestination(int id, Vec3 destination) override {
        Agent* a = get(id);
        if (!a) return;
        a->hasDest = true;
        a->dest = destination;
        a->arrived = false;
        a->targetRef = 0;
        a->target = destination;
        if (query_) {
            float c[3] = {destination.x, destination.y, destination.z}, pt[3];
            dtPolyRef ref = 0;
            // The near box is tried first and the wide one only when it finds nothing. If both
            // fail, targetRef stays 0 and request clears the crowd's move target, so an agent on
            // the mesh stops following its old one.
            query_->findNearestPoly(c, kSnapExtents, &filter_, &ref, pt);
            if (!ref) query_->findNearestPoly(c, kWideSnapExtents, &filter_, &ref, pt);
            if (ref) a->targetRef = ref, a->target = fromArr(pt);
        }
        request(*a);
    }

    void setSpeed(int id, float speed) override {
        Agent* a = get(id);
        if (!a) return;
        // Stored first, because crowdParams builds the crowd's settings from it. Off the mesh,
        // walkStraight reads it on the next step.
        a->params.speed = speed;
        if (a->crowd >= 0) {
            dtCrowdAgentParams p = crowdParams(a->params);
            crowd_->updateAgentParameters(a->crowd, &p);
        }
    }

    void warp(int id, Vec3 position) override {
        if (!get(id)) return;
        place(id, position);
    }

    void step(float dt) override {
        if (dt <= 0) return;
        // Positions before the crowd moves anyone. The last stretch is measured and walked from
        // here, so it replaces the crowd's movement for this step instead of adding to it.
        std::vector<Vec3> before(agents_.size());
        for (size_t i = 0; i < agents_.size(); ++i)
            if (agents_[i].alive && agents_[i].crowd >= 0) before[i] = currentPosition(agents_[i]);
        if (crowd_) crowd_->update(dt, nullptr);
        for (size_t i = 0; i < agents_.size(); ++i) {
            Agent& a = agents_[i];
            if (!a.alive) continue;
            if (a.crowd < 0) {
                walkStraight(a, dt);
                continue;
            }
            if (!a.hasDest || a.arrived || !a.targetRef) continue;
            const dtCrowdAgent* ag = crowd_->getAgent(a.crowd);
            // The crowd plans paths over several updates; until the target is valid its corners
            // may not belong to this destination.
            if (ag->state != DT_CROWDAGENT_STATE_WALKING || ag->targetState != DT_CROWDAGENT_TARGET_VALID) continue;
            // Within this step's reach of the destination the agent stops on
            // it (the crowd would step past it); in sight of it, the crowd
            // would crawl the last two radii, so they are walked at full speed.
            const Vec3 from = before[i];
            const float d = distXZ(from, a.target);
            const float reach = a.params.speed * dt;
            // The only corner left is the end of the path, so nothing needs walking around before
            // the target.
            const bool inSight = ag->ncorners == 1 && (ag->cornerFlags[0] & DT_STRAIGHTPATH_END);
            if (d > reach && !inSight) continue;
            // With speed 3.5, radius 0.5 and dt 0.1, reach is 0.35 and the last stretch starts 1
            // unit out. An agent in sight at 0.8 goes to 0.45, then to 0.10, and the next step
            // puts it on the target.
            if (d <= reach) {
                moveCrowdAgent(a, a.target);
                a.arrived = true;
                // Once arrived is set, currentPosition answers with this point and no longer asks
                // the crowd.
                a.position = a.target;
                crowd_->resetMoveTarget(a.crowd);
                dtCrowdAgent* e = crowd_->getEditableAgent(a.crowd);
                // Without clearing all three velocities the crowd would let the agent glide on
                // past its destination in later updates.
                dtVset(e->vel, 0, 0, 0);
                dtVset(e->dvel, 0, 0, 0);
                dtVset(e->nvel, 0, 0, 0);
            } else if (d <= 2 * a.params.radius) {
                // Here d is greater than reach, so with a speed of 0 or more the division is never
                // by zero.
                const Vec3 dir{(a.target.x - from.x) / d, 0, (a.target.z - from.z) / d};
                moveCrowdAgent(a, {from.x + dir.x * reach, from.y, from.z + dir.z * reach});
                dtCrowdAgent* e = crowd_->getEditableAgent(a.crowd);
                // The pose then reports full speed, and the crowd's next update starts from it
                // instead of from its slowed value.
                dtVset(e->vel, dir.x * a.params.speed, 0, dir.z * a.params.speed);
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
        if (a->crowd >= 0) {
            if (!a->arrived) p.velocity = fromArr(crowd_->getAgent(a->crowd)->vel);
        } else {
            p.velocity = a->velocity;
        }
        return p;
    }

    float remainingDistance(int id) const override {
        const Agent* a = get(id);
        if (!a || !a->hasDest || a->arrived) return 0;
        if (a->crowd < 0) return distXZ(a->position, a->dest);
        const dtCrowdAgent* ag = crowd_->getAgent(a->crowd);
        Vec3 at = fromArr(ag->npos);
        float sum = 0;
        for (int c = 0; c < ag->ncorners; ++c) {
            Vec3 next = fromArr(&ag->cornerVerts[c * 3]);
            sum += distance(at, next);
            at = next;
        }
        // The crowd knows only the next few corners. When the last is not the path's end, the rest
        // is counted as a straight line, so the sum can fall short of the real walk. From (0,0,0)
        // with corners (3,0,0) and (3,0,4) and target (3,0,10) it gives 3 + 4 + 6 = 13.
        if (ag->ncorners == 0 || !(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
            sum += distance(at, a->target);
        return sum;
    }

    std::vector<Vec3> findPath(Vec3 from, Vec3 to) const override {
        std::vector<Vec3> out;
        if (!query_) return out;
        float s[3] = {from.x, from.y, from.z}, e[3] = {to.x, to.y, to.z}, sp[3], ep[3];
        dtPolyRef sr = 0, er = 0;
        // Only the near box is used, unlike in setDestination: an end farther off the mesh gives
        // an empty path.
        query_->findNearestPoly(s, kSnapExtents, &filter_, &sr, sp);
        query_->findNearestPoly(e, kSnapExtents, &filter_, &er, ep);
        if (!sr || !er) return out;
        std::vector<dtPolyRef> path(kMaxPath);
        int n = 0;
        if (dtStatusFailed(query_->findPath(sr, er, sp, ep, &filter_, path.data(), &n, kMaxPath)) || n == 0)
            return out;
        // A partial path ends short of the goal: no path joins the two.
        if (path[static_cast<size_t>(n - 1)] != er) return out;
        std::vector<float> pts(kMaxPath * 3);
        int m = 0;
        query_->findStraightPath(sp, ep, path.data(), n, pts.data(), nullptr, nullptr, &m, kMaxPath);
        for (int i = 0; i < m; ++i) out.push_back(fromArr(&pts[static_cast<size_t>(i) * 3]));
        return out;
    }

    void setDoorOpen(int door, bool open) override {
        if (!nav_ || !mesh_ || door < 0 || door >= static_cast<int>(mesh_->doorPolygons.size())) return;
        // The filters ask for kWalk (1). An open door's polygons carry 3, which shares that bit; a
        // closed door's carry 2, which does not, so no path crosses them.
        for (int p : mesh_->doorPolygons[static_cast<size_t>(door)])
            nav_->setPolyFlags(base_ | static_cast<dtPolyRef>(p), open ? kWalk | kDoor : kDoor);
        // Paths planned with the door the other way are planned again.
        for (Agent& a : agents_)
            if (a.alive && a.crowd >= 0 && a.hasDest && !a.arrived) request(a);
    }

private:
    Agent* get(int id) {
        return id >= 0 && id < static_cast<int>(agents_.size()) && agents_[static_cast<size_t>(id)].alive
                   ? &agents_[static_cast<size_t>(id)]
                   : nullptr;
    }
    const Agent* get(int id) const { return const_cast<DetourBackend*>(this)->get(id); }

    Vec3 currentPosition(const Agent& a) const {
        // On arrival, the exact target was stored in position, while the crowd's own point may
        // differ slightly.
        if (a.crowd < 0 || a.arrived) return a.position;
        return fromArr(crowd_->getAgent(a.crowd)->npos);
    }

    static dtCrowdAgentParams crowdParams(const AgentParams& in) {
        dtCrowdAgentParams p;
        // The struct has no defaults of its own; zeroing also selects query filter 0, the one
        // setMesh configures.
        std::memset(&p, 0, sizeof p);
        p.radius = in.radius;
        p.height = in.height;
        p.maxAcceleration = in.acceleration;
        p.maxSpeed = in.speed;
        // Ranges grow with the agent: a radius of 0.5 looks 6 units around for neighbours and 15
        // ahead for shortcuts.
        p.collisionQueryRange = in.radius * 12;
        p.pathOptimizationRange = in.radius * 30;
        p.separationWeight = 0;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                        DT_CROWD_OBSTACLE_AVOIDANCE;
        p.obstacleAvoidanceType = 3;
        return p;
    }

    // Stands the agent at a point: in the crowd when the mesh is under it,
    // else on its own. Its destination stands.
    void place(int id, Vec3 position) {
        Agent& a = agents_[static_cast<size_t>(id)];
        // The old slot is freed before a new one is asked for, so a warp never holds two.
        if (a.crowd >= 0) crowd_->removeAgent(a.crowd);
        a.crowd = -1;
        a.position = position;
        a.velocity = {};
        a.currentSpeed = 0;
        a.arrived = false;
        if (crowd_) {
            float c[3] = {position.x, position.y, position.z}, pt[3];
            dtPolyRef ref = 0;
            query_->findNearestPoly(c, kStandExtents, &filter_, &ref, pt);
            if (ref) {
                dtCrowdAgentParams p = crowdParams(a.params);
                // Gives -1 when the crowd is full; the agent then keeps the asked position and
                // walks straight.
                a.crowd = crowd_->addAgent(pt, &p);
                if (a.crowd >= 0) a.position = fromArr(pt);
            }
        }
        if (a.hasDest) {
            // A destination without a polygon, as after a mesh change, is snapped again;
            // setDestination then makes the request itself. Off the mesh, request does nothing.
            if (a.crowd >= 0 && !a.targetRef) setDestination(id, a.dest);
            else request(a);
        }
    }

    void request(Agent& a) {
        if (a.crowd < 0) return;
        if (a.targetRef) {
            float t[3] = {a.target.x, a.target.y, a.target.z};
            crowd_->requestMoveTarget(a.crowd, a.targetRef, t);
        } else {
            crowd_->resetMoveTarget(a.crowd);
        }
    }

    void moveCrowdAgent(Agent& a, Vec3 to) {
        dtCrowdAgent* e = crowd_->getEditableAgent(a.crowd);
        float p[3] = {to.x, to.y, to.z};
        // Moving through the corridor keeps the agent's polygon path in step with its position and
        // holds it on the mesh. The result may differ from the point asked for, so npos is copied
        // back from the corridor.
        e->corridor.movePosition(p, query_, &filter_);
        dtVcopy(e->npos, e->corridor.getPos());
    }

    // Off the mesh: speeds up at the agent's acceleration, straight at the
    // destination on the xz plane, and stops on it.
    static void walkStraight(Agent& a, float dt) {
        if (!a.hasDest || a.arrived) {
            a.velocity = {};
            return;
        }
        const float d = distXZ(a.position, a.dest);
        // With acceleration 8, top speed 3.5 and dt 0.1 the speed runs 0.8, 1.6, 2.4, 3.2, 3.5. A
        // lowered top speed applies at once.
        a.currentSpeed = std::min(a.params.speed, a.currentSpeed + a.params.acceleration * dt);
        const float stepLen = a.currentSpeed * dt;
        if (d <= stepLen || d == 0) {
            // The agent keeps its own height, as there is no floor to take one from.
            a.position = {a.dest.x, a.position.y, a.dest.z};
            a.arrived = true;
            a.velocity = {};
            a.currentSpeed = 0;
            return;
        }
        const Vec3 dir{(a.dest.x - a.position.x) / d, 0, (a.dest.z - a.position.z) / d};
        a.position += dir * stepLen;
        a.velocity = dir * a.currentSpeed;
    }

    void release() {
        // Agents keep where they stood; a new mesh places them again.
        for (Agent& a : agents_) {
            if (!a.alive) continue;
            // Read before crowd is reset, since currentPosition needs the index and a live crowd.
            a.position = currentPosition(a);
            a.crowd = -1;
            a.targetRef = 0;
        }
        // The crowd and the query both point into the nav mesh, so it goes last.
        if (crowd_) dtFreeCrowd(crowd_);
        if (query_) dtFreeNavMeshQuery(query_);
        if (nav_) dtFreeNavMesh(nav_);
        crowd_ = nullptr;
        query_ = nullptr;
        nav_ = nullptr;
    }

    int maxAgents_;
    std::shared_ptr<const DetourMesh> mesh_;
    dtNavMesh* nav_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtCrowd* crowd_ = nullptr;
    dtQueryFilter filter_;
    dtPolyRef base_ = 0;
    // Never shrinks; methods that keep an Agent reference must not add agents meanwhile.
    std::vector<Agent> agents_;
};

}  // namespace

// The limit applies to the crowd alone: agents beyond it are still added, but walk straight.
std::unique_ptr<Backend> makeBackend(int maxAgents) { return std::make_unique<DetourBackend>(maxAgents); }

}  // namespace dusk::engine::nav
