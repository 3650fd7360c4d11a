#pragma once
// The Mesh shapes as triangle lists, centred on their object: box 1x1x1,
// sphere radius 0.5, capsule and cylinder radius 0.5 and height 2 along y,
// plane 1x1 in xz facing +y. CPU-side only, so a loading worker may build them.
//
// Texture coordinates are in the shape's own units, with the object axis
// each runs along (0 x, 1 y, 2 z; 3 none), so the drawing multiplies them by
// the object's scale on that axis and a texture keeps its size in metres on
// a long box and a short one alike.

#include <cstdint>
#include <vector>

#include "engine/scene/scene_desc.h"

namespace dusk::render {

struct MeshVertex {
    float px, py, pz;
    float nx, ny, nz;
    float u = 0, v = 0;
    float uAxis = 3, vAxis = 3;
    // Where u grows along the surface; w: +1 or -1, the side of
    // cross(normal, tangent) where v grows.
    float tx = 1, ty = 0, tz = 0, tw = 1;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // triangles
};

MeshData buildShape(engine::MeshShape shape);

}  // namespace dusk::render
