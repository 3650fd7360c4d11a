#pragma once
// Navigation as the engine uses it, apart from any library: a mesh baked from
// a level's static geometry, agents that walk it, and path queries. Detour
// stands behind this natively (detour_backend.h); a build without it (the
// browser) puts another backend in its place.
//
// Everything here is plain data in world units: y up, positions are foot points.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"

namespace dusk::engine::nav {

/// What the mesh is baked for: the grid's cell size and the one agent size
/// the walkable area is cut for (radius, height, the step it climbs, the
/// steepest slope in degrees it walks up).
struct BakeSettings {
    float cellSize = 0.2f;
    float agentRadius = 0.4f;
    float agentHeight = 1.8f;
    float agentClimb = 0.4f;
    float agentSlope = 45;
    bool operator==(const BakeSettings&) const = default;
};

/// A door's leaf: left out of the bake; the floor under it (its box, widened
/// by the agent's radius) is walkable only while the door says it is open.
struct DoorBox {
    Vec3 min, max;  // world-space bounds of the leaf
};

/// The triangles that block and carry agents, in world space, and the doors.
struct Geometry {
    std::vector<Vec3> vertices;
    std::vector<std::array<int32_t, 3>> triangles;
    std::vector<DoorBox> doors;

    void addTriangle(Vec3 a, Vec3 b, Vec3 c) {
        const auto n = static_cast<int32_t>(vertices.size());
        vertices.insert(vertices.end(), {a, b, c});
        triangles.push_back({n, n + 1, n + 2});
    }
};

/// A baked mesh: opaque to everyone but the backend that made it. Shared and
/// never changed, so a load prepared on a worker thread can hand it over.
class BakedMesh {
public:
    virtual ~BakedMesh() = default;
    virtual int polygonCount() const = 0;
};

struct AgentParams {
    float radius = 0.5f;
    float height = 2;
    float speed = 3.5f;
    float acceleration = 8;
};

/// An agent as the last step left it.
struct AgentPose {
    Vec3 position;  // foot point
    Vec3 velocity;
    bool onMesh = false;    // false: it walks straight on the xz plane
    bool moving = false;    // has a destination it has not reached
};

class Backend {
public:
    virtual ~Backend() = default;

    /// Takes a mesh (null: none, every agent walks straight). Agents already
    /// added are placed on it again.
    virtual void setMesh(std::shared_ptr<const BakedMesh> mesh) = 0;
    /// A new agent standing at `position` (moved onto the mesh when it is
    /// near one); returns its id, never reused.
    virtual int addAgent(Vec3 position, const AgentParams& params) = 0;
    virtual void removeAgent(int agent) = 0;
    /// Sends the agent to the point of the mesh nearest `destination`.
    virtual void setDestination(int agent, Vec3 destination) = 0;
    virtual void setSpeed(int agent, float speed) = 0;
    /// Puts the agent at a point at once (on the mesh when near one); its
    /// destination stands.
    virtual void warp(int agent, Vec3 position) = 0;
    /// Moves every agent by `dt` seconds. An agent reaching its destination
    /// stops exactly on it.
    virtual void step(float dt) = 0;
    virtual AgentPose pose(int agent) const = 0;
    /// Distance still to walk along the agent's path (0 once arrived).
    virtual float remainingDistance(int agent) const = 0;
    /// Corner points of the shortest path between two points of the mesh,
    /// both ends included; empty when either end is off the mesh or no path joins them.
    virtual std::vector<Vec3> findPath(Vec3 from, Vec3 to) const = 0;
    /// Whether the floor under door `door` (its index in Geometry::doors) can
    /// be walked; a new mesh's doors are closed.
    virtual void setDoorOpen(int door, bool open) = 0;
};

/// Bakes a mesh with the native backend (Recast); null when the geometry
/// carries no walkable floor. Safe on any thread.
std::shared_ptr<const BakedMesh> bakeMesh(const Geometry& geometry, const BakeSettings& settings);
/// The native backend (DetourCrowd), for up to `maxAgents` agents at once.
std::unique_ptr<Backend> makeBackend(int maxAgents = 256);

}  // namespace dusk::engine::nav
