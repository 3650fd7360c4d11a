// The mesh bake on Recast: one tile over the whole level. Solid triangles are
// rasterised, the floor is cut to the agent's radius, height, climb and slope,
// door leaves get an area of their own so that polygons end at their edges,
// and the result becomes Detour tile data. Recast is deterministic, so the same
// geometry always bakes to the same bytes.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/nav/detour_mesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

namespace dusk::engine::nav {

namespace {

constexpr unsigned char kDoorArea = 1;

struct RecastParts {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    ~RecastParts() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

// The level's triangles as the flat arrays Recast reads.
struct FlatGeometry {
    std::vector<float> verts;
    std::vector<int> tris;
    int nverts = 0;
    int ntris = 0;
};

FlatGeometry flatten(const Geometry& g) {
    FlatGeometry f;
    f.verts.reserve(g.vertices.size() * 3);
    for (Vec3 v : g.vertices) f.verts.insert(f.verts.end(), {v.x, v.y, v.z});
    f.tris.reserve(g.triangles.size() * 3);
    for (const auto& t : g.triangles) f.tris.insert(f.tris.end(), {t[0], t[1], t[2]});
    f.nverts = static_cast<int>(g.vertices.size());
    f.ntris = static_cast<int>(g.triangles.size());
    return f;
}

rcConfig configFor(const FlatGeometry& f, const BakeSettings& s) {
    rcConfig cfg;
    std::memset(&cfg, 0, sizeof cfg);
    cfg.cs = s.cellSize;
    cfg.ch = s.cellSize * 0.5f;
    cfg.walkableSlopeAngle = s.agentSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12 / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(f.verts.data(), f.nverts, cfg.bmin, cfg.bmax);
    // Room above the highest surface for an agent standing on it.
    cfg.bmax[1] += s.agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    return cfg;
}

// Solid spans from the triangles, with what an agent cannot stand on filtered out.
bool rasterise(rcContext& ctx, const FlatGeometry& f, const rcConfig& cfg, RecastParts& r) {
    r.solid = rcAllocHeightfield();
    if (!r.solid || !rcCreateHeightfield(&ctx, *r.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return false;
    std::vector<unsigned char> areas(static_cast<size_t>(f.ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, f.verts.data(), f.nverts, f.tris.data(), f.ntris,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, f.verts.data(), f.nverts, f.tris.data(), areas.data(), f.ntris, *r.solid,
                              cfg.walkableClimb))
        return false;
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *r.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *r.solid);
    return true;
}

// From spans to polygons: the floor eroded by the agent's radius, the doors'
// areas marked, regions, contours, the polygon mesh and its detail.
bool buildPolygons(rcContext& ctx, const Geometry& g, const BakeSettings& s, const rcConfig& cfg, RecastParts& r) {
    r.chf = rcAllocCompactHeightfield();
    if (!r.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid, *r.chf))
        return false;
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *r.chf)) return false;
    // The floor under a leaf, widened by the agent's radius so that a closed
    // door cuts the way through even where the leaf is thin.
    for (const DoorBox& d : g.doors) {
        float bmin[3] = {d.min.x - s.agentRadius, d.min.y - s.agentClimb, d.min.z - s.agentRadius};
        float bmax[3] = {d.max.x + s.agentRadius, d.max.y, d.max.z + s.agentRadius};
        rcMarkBoxArea(&ctx, bmin, bmax, kDoorArea, *r.chf);
    }
    if (!rcBuildDistanceField(&ctx, *r.chf)) return false;
    if (!rcBuildRegions(&ctx, *r.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return false;
    r.cset = rcAllocContourSet();
    if (!r.cset || !rcBuildContours(&ctx, *r.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *r.cset))
        return false;
    r.pmesh = rcAllocPolyMesh();
    if (!r.pmesh || !rcBuildPolyMesh(&ctx, *r.cset, cfg.maxVertsPerPoly, *r.pmesh)) return false;
    r.dmesh = rcAllocPolyMeshDetail();
    return r.dmesh &&
           rcBuildPolyMeshDetail(&ctx, *r.pmesh, *r.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *r.dmesh);
}

// Walkable polygons get the walk flag; a door's polygons start closed and are
// listed under the door whose widened box holds their centre.
void flagPolygons(rcPolyMesh& pm, const Geometry& g, const BakeSettings& s, DetourMesh& mesh) {
    mesh.doorPolygons.resize(g.doors.size());
    const int nvp = pm.nvp;
    for (int i = 0; i < pm.npolys; ++i) {
        if (pm.areas[i] != kDoorArea) {
            pm.flags[i] = kWalk;
            continue;
        }
        pm.flags[i] = kDoor;  // closed until the door says otherwise
        const unsigned short* p = &pm.polys[i * nvp * 2];
        float c[3] = {0, 0, 0};
        int n = 0;
        for (int j = 0; j < nvp && p[j] != RC_MESH_NULL_IDX; ++j, ++n) {
            const unsigned short* v = &pm.verts[p[j] * 3];
            c[0] += pm.bmin[0] + v[0] * pm.cs;
            c[2] += pm.bmin[2] + v[2] * pm.cs;
        }
        if (n) c[0] /= static_cast<float>(n), c[2] /= static_cast<float>(n);
        for (size_t d = 0; d < g.doors.size(); ++d) {
            const DoorBox& b = g.doors[d];
            if (c[0] >= b.min.x - s.agentRadius && c[0] <= b.max.x + s.agentRadius &&
                c[2] >= b.min.z - s.agentRadius && c[2] <= b.max.z + s.agentRadius) {
                mesh.doorPolygons[d].push_back(i);
                break;
            }
        }
    }
}

// The polygons as Detour tile data.
bool detourData(RecastParts& r, const BakeSettings& s, const rcConfig& cfg, std::vector<unsigned char>& out) {
    const rcPolyMesh& pm = *r.pmesh;
    dtNavMeshCreateParams p;
    std::memset(&p, 0, sizeof p);
    p.verts = pm.verts;
    p.vertCount = pm.nverts;
    p.polys = pm.polys;
    p.polyAreas = pm.areas;
    p.polyFlags = pm.flags;
    p.polyCount = pm.npolys;
    p.nvp = pm.nvp;
    p.detailMeshes = r.dmesh->meshes;
    p.detailVerts = r.dmesh->verts;
    p.detailVertsCount = r.dmesh->nverts;
    p.detailTris = r.dmesh->tris;
    p.detailTriCount = r.dmesh->ntris;
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentClimb;
    // Recast's polygons stand one cell height above the surface they were
    // cut from: lower them onto it, so that agents' feet touch the floor.
    std::copy(pm.bmin, pm.bmin + 3, p.bmin);
    std::copy(pm.bmax, pm.bmax + 3, p.bmax);
    p.bmin[1] -= cfg.ch;
    p.bmax[1] -= cfg.ch;
    for (int i = 0; i < r.dmesh->nverts; ++i) r.dmesh->verts[i * 3 + 1] -= cfg.ch;
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) return false;
    out.assign(data, data + size);
    dtFree(data);
    return true;
}

}  // namespace

std::shared_ptr<const BakedMesh> bakeMesh(const Geometry& g, const BakeSettings& s) {
    if (g.triangles.empty()) return nullptr;
    rcContext ctx(false);
    const FlatGeometry flat = flatten(g);
    const rcConfig cfg = configFor(flat, s);
    RecastParts r;
    if (!rasterise(ctx, flat, cfg, r) || !buildPolygons(ctx, g, s, cfg, r)) return nullptr;
    rcPolyMesh& pm = *r.pmesh;
    if (pm.npolys == 0 || pm.nverts >= 0xffff) return nullptr;

    auto mesh = std::make_shared<DetourMesh>();
    mesh->settings = s;
    mesh->polygons = pm.npolys;
    flagPolygons(pm, g, s, *mesh);
    if (!detourData(r, s, cfg, mesh->data)) return nullptr;
    return mesh;
}

}  // namespace dusk::engine::nav
