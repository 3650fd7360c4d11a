// The native navigation backend on hand-made geometry: a floor with a wall
// across it, and a wall with a doorway whose leaf opens and closes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/nav/detour_mesh.h"
#include "engine/nav/nav_backend.h"

namespace dusk::engine::nav {
namespace {

constexpr float kDt = 1.0f / 60;

void addBox(Geometry& g, Vec3 c, Vec3 h) {
    Vec3 v[8];
    for (int i = 0; i < 8; ++i) v[i] = c + Vec3{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z};
    const int faces[6][4] = {{2, 6, 7, 3}, {0, 1, 5, 4}, {0, 4, 6, 2}, {1, 3, 7, 5}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    for (const auto& f : faces) {
        g.addTriangle(v[f[0]], v[f[1]], v[f[2]]);
        g.addTriangle(v[f[0]], v[f[2]], v[f[3]]);
    }
}

// A 20 x 20 floor whose top is at y = 0, and a wall along z at x = 0.
Geometry floorWithWall(float wallHalfZ) {
    Geometry g;
    addBox(g, {0, -0.5f, 0}, {10, 0.5f, 10});
    addBox(g, {0, 1, 0}, {0.2f, 1, wallHalfZ});
    return g;
}

// Whether the segment a-b crosses the rectangle [x0,x1] x [z0,z1] on the xz plane.
bool crossesRect(Vec3 a, Vec3 b, float x0, float x1, float z0, float z1) {
    for (int i = 0; i <= 200; ++i) {
        const float t = static_cast<float>(i) / 200;
        const float x = a.x + (b.x - a.x) * t, z = a.z + (b.z - a.z) * t;
        if (x > x0 && x < x1 && z > z0 && z < z1) return true;
    }
    return false;
}

TEST(NavBackend, PathsGoAroundAWallAndNeverCrossIt) {
    auto mesh = bakeMesh(floorWithWall(6), {});
    ASSERT_TRUE(mesh);
    auto b = makeBackend();
    b->setMesh(mesh);
    const std::vector<Vec3> path = b->findPath({-4, 0, 0}, {4, 0, 0});
    ASSERT_GE(path.size(), 3u);
    EXPECT_NEAR(path.front().x, -4, 1e-3);
    EXPECT_NEAR(path.back().x, 4, 1e-3);
    float length = 0;
    for (size_t i = 1; i < path.size(); ++i) {
        EXPECT_FALSE(crossesRect(path[i - 1], path[i], -0.2f, 0.2f, -6, 6)) << "segment " << i;
        length += distance(path[i - 1], path[i]);
    }
    EXPECT_GT(length, 2 * std::sqrt(16.0f + 36.0f));  // round the wall's end, not through it
    // An agent walking it never stands inside the wall either, and stops exactly on the point.
    const int a = b->addAgent({-4, 0, 0}, {0.5f, 2, 3.5f, 8});
    b->setDestination(a, {4, 0, 0});
    int frames = 0;
    for (; frames < 1200 && b->pose(a).moving; ++frames) {
        b->step(kDt);
        const Vec3 p = b->pose(a).position;
        ASSERT_FALSE(p.x > -0.2f && p.x < 0.2f && std::fabs(p.z) < 6) << "frame " << frames;
    }
    EXPECT_LT(frames, 1200);
    EXPECT_EQ(b->pose(a).position, (Vec3{4, 0, 0}));
    EXPECT_EQ(b->remainingDistance(a), 0);
}

TEST(NavBackend, TheSameGeometryBakesTheSameMesh) {
    auto a = std::dynamic_pointer_cast<const DetourMesh>(bakeMesh(floorWithWall(6), {}));
    auto b = std::dynamic_pointer_cast<const DetourMesh>(bakeMesh(floorWithWall(6), {}));
    ASSERT_TRUE(a && b);
    EXPECT_GT(a->polygonCount(), 1);
    EXPECT_EQ(a->data, b->data);
    EXPECT_FALSE(bakeMesh(Geometry{}, {}));
}

TEST(NavBackend, ADoorLeafCutsTheWayUntilItOpens) {
    // The wall spans the floor but for a 2 m doorway, where the leaf stands.
    Geometry g;
    addBox(g, {0, -0.5f, 0}, {10, 0.5f, 10});
    addBox(g, {0, 1, 5.5f}, {0.2f, 1, 4.5f});
    addBox(g, {0, 1, -5.5f}, {0.2f, 1, 4.5f});
    g.doors.push_back({{-0.05f, 0, -1}, {0.05f, 2, 1}});
    auto b = makeBackend();
    b->setMesh(bakeMesh(g, {}));
    EXPECT_TRUE(b->findPath({-4, 0, 0}, {4, 0, 0}).empty()) << "closed as baked";
    b->setDoorOpen(0, true);
    const std::vector<Vec3> through = b->findPath({-4, 0, 0}, {4, 0, 0});
    ASSERT_FALSE(through.empty());
    EXPECT_NEAR(through.back().x, 4, 1e-3);
    b->setDoorOpen(0, false);
    EXPECT_TRUE(b->findPath({-4, 0, 0}, {4, 0, 0}).empty());
}

TEST(NavBackend, AgentsOffTheMeshWalkStraightOnTheGroundPlane) {
    auto b = makeBackend();  // no mesh at all
    const int a = b->addAgent({0, 5, 0}, {0.5f, 2, 3, 6});
    b->setDestination(a, {3, 9, 4});
    b->step(kDt);
    EXPECT_FALSE(b->pose(a).onMesh);
    EXPECT_NEAR(b->pose(a).velocity.length(), 6 * kDt, 1e-5) << "speeds up at its acceleration";
    for (int i = 0; i < 300 && b->pose(a).moving; ++i) b->step(kDt);
    EXPECT_EQ(b->pose(a).position, (Vec3{3, 5, 4})) << "x and z reached exactly, height kept";
    EXPECT_EQ(b->remainingDistance(a), 0);
}

TEST(NavBackend, AWarpedAgentStandsWhereItIsPutAndWalksOn) {
    auto b = makeBackend();
    b->setMesh(bakeMesh(floorWithWall(6), {}));
    const int a = b->addAgent({-4, 0, 0}, {0.5f, 2, 3.5f, 8});
    b->setDestination(a, {-4, 0, 8});
    for (int i = 0; i < 30; ++i) b->step(kDt);
    b->warp(a, {4, 0, -2});
    EXPECT_EQ(b->pose(a).position, (Vec3{4, 0, -2}));
    EXPECT_TRUE(b->pose(a).moving);
    for (int i = 0; i < 1200 && b->pose(a).moving; ++i) b->step(kDt);
    EXPECT_EQ(b->pose(a).position, (Vec3{-4, 0, 8}));
}

}  // namespace
}  // namespace dusk::engine::nav
