// The Mesh shapes' sizes: each centred on its object, as scenes expect.

#include "engine/render/mesh_shapes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using dusk::engine::MeshShape;

struct ShapeCase {
    MeshShape shape;
    float half[3];  // half extents of the bounding box
};

TEST(MeshShapes, BoundsNormalsAndIndices) {
    const ShapeCase cases[] = {
        {MeshShape::Box, {0.5f, 0.5f, 0.5f}},     {MeshShape::Sphere, {0.5f, 0.5f, 0.5f}},
        {MeshShape::Capsule, {0.5f, 1.0f, 0.5f}}, {MeshShape::Cylinder, {0.5f, 1.0f, 0.5f}},
        {MeshShape::Plane, {0.5f, 0.0f, 0.5f}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shape));
        const dusk::render::MeshData m = dusk::render::buildShape(c.shape);
        ASSERT_FALSE(m.indices.empty());
        EXPECT_EQ(m.indices.size() % 3, 0u);
        float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
        for (const auto& v : m.vertices) {
            const float p[3] = {v.px, v.py, v.pz};
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], p[k]);
                hi[k] = std::max(hi[k], p[k]);
            }
            EXPECT_NEAR(std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz), 1.0f, 1e-4f);
        }
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(hi[k], c.half[k], 1e-4f) << "axis " << k;
            EXPECT_NEAR(lo[k], -c.half[k], 1e-4f) << "axis " << k;
        }
        for (uint32_t i : m.indices) EXPECT_LT(i, m.vertices.size());
    }
    // The plane faces +y.
    for (const auto& v : dusk::render::buildShape(MeshShape::Plane).vertices) EXPECT_EQ(v.ny, 1.0f);
}

}  // namespace
