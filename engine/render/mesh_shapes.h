#pragma once
// The Mesh shapes as triangle lists, centred on their object: box 1x1x1,
// sphere radius 0.5, capsule and cylinder radius 0.5 and height 2 along y,
// plane 1x1 in xz facing +y. CPU-side only, so a loading worker may build them.

#include <cstdint>
#include <vector>

#include "engine/scene/scene_desc.h"

namespace dusk::render {

struct MeshVertex {
    float px, py, pz;
    float nx, ny, nz;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // triangles
};

MeshData buildShape(engine::MeshShape shape);

}  // namespace dusk::render
