// The Mesh shapes' sizes: each centred on its object, as scenes expect.

#include "engine/render/mesh_shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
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
            // The tangent lies in the surface, and the texture's axes are the object's.
            EXPECT_NEAR(std::sqrt(v.tx * v.tx + v.ty * v.ty + v.tz * v.tz), 1.0f, 1e-4f);
            EXPECT_NEAR(v.tx * v.nx + v.ty * v.ny + v.tz * v.nz, 0.0f, 1e-4f);
            EXPECT_TRUE(v.uAxis >= 0 && v.uAxis <= 2 && v.vAxis >= 0 && v.vAxis <= 2);
        }
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(hi[k], c.half[k], 1e-4f) << "axis " << k;
            EXPECT_NEAR(lo[k], -c.half[k], 1e-4f) << "axis " << k;
        }
        for (uint32_t i : m.indices) EXPECT_LT(i, m.vertices.size());
    }
    // On every face of the box u and v run one unit across it, along the
    // object axes they name, with u to the right and v up seen from outside.
    const dusk::render::MeshData box = dusk::render::buildShape(MeshShape::Box);
    for (size_t f = 0; f < box.vertices.size(); f += 4) {
        const auto& a = box.vertices[f];
        float du = 0, dv = 0;
        for (size_t i = f; i < f + 4; ++i) {
            const auto& b = box.vertices[i];
            const float p[3] = {b.px, b.py, b.pz}, q[3] = {a.px, a.py, a.pz};
            du = std::max(du, std::abs(b.u - a.u));
            dv = std::max(dv, std::abs(b.v - a.v));
            // u follows its axis' coordinate, v too.
            EXPECT_NEAR(std::abs(b.u - a.u), std::abs(p[static_cast<int>(a.uAxis)] - q[static_cast<int>(a.uAxis)]), 1e-5f);
            EXPECT_NEAR(std::abs(b.v - a.v), std::abs(p[static_cast<int>(a.vAxis)] - q[static_cast<int>(a.vAxis)]), 1e-5f);
        }
        EXPECT_NEAR(du, 1.0f, 1e-5f);
        EXPECT_NEAR(dv, 1.0f, 1e-5f);
        // Walls stand upright: v runs up y on every side face.
        if (a.ny == 0) {
            EXPECT_EQ(a.vAxis, 1.0f);
        }
    }
    // The plane faces +y.
    for (const auto& v : dusk::render::buildShape(MeshShape::Plane).vertices) EXPECT_EQ(v.ny, 1.0f);
}

}  // namespace
