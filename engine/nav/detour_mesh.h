#pragma once
// The native backend's baked mesh: Detour tile data as Recast made it, and
// which of its polygons lie under each door. Private to engine/nav.

#include <memory>
#include <vector>

#include "engine/nav/nav_backend.h"

namespace dusk::engine::nav {

/// Polygon flags of the baked mesh.
enum PolyFlag : unsigned short {
    kWalk = 1,  // agents may cross it
    kDoor = 2,  // under a door: kWalk follows the door
};

class DetourMesh final : public BakedMesh {
public:
    std::vector<unsigned char> data;             // dtCreateNavMeshData's output, copied per use
    std::vector<std::vector<int>> doorPolygons;  // door index -> polygon indices in the one tile
    int polygons = 0;
    BakeSettings settings;

    int polygonCount() const override { return polygons; }
};

}  // namespace dusk::engine::nav
