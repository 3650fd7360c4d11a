#include "engine/render/mesh_shapes.h"

#include <cmath>

namespace dusk::render {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSegments = 32;  // around y
constexpr int kRings = 16;     // pole to pole

void quad(MeshData& m, const float c[4][3], const float n[3]) {
    auto base = static_cast<uint32_t>(m.vertices.size());
    for (int i = 0; i < 4; ++i) m.vertices.push_back({c[i][0], c[i][1], c[i][2], n[0], n[1], n[2]});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshData box() {
    MeshData m;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float s : {-1.0f, 1.0f}) {
            float n[3] = {0, 0, 0};
            n[axis] = s;
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            float c[4][3];
            const float us[4] = {-h, h, h, -h}, vs[4] = {-h, -h, h, h};
            for (int i = 0; i < 4; ++i) {
                c[i][axis] = s * h;
                c[i][u] = us[i];
                c[i][v] = vs[i];
            }
            quad(m, c, n);
        }
    }
    return m;
}

MeshData plane() {
    MeshData m;
    const float c[4][3] = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}};
    const float n[3] = {0, 1, 0};
    quad(m, c, n);
    return m;
}

/// A sphere of radius r whose upper half is lifted by `lift` and lower half
/// lowered by it: a sphere with lift 0, a capsule otherwise.
MeshData roundShape(float r, float lift) {
    MeshData m;
    // An even ring count puts an equator ring on each hemisphere, so the
    // capsule's straight part joins two rings with the same normals.
    for (int ring = 0; ring <= kRings + 1; ++ring) {
        const int k = ring <= kRings / 2 ? ring : ring - 1;
        const float phi = kPi * static_cast<float>(k) / kRings;  // from the top pole
        const float y = std::cos(phi), rr = std::sin(phi);
        const float offset = ring <= kRings / 2 ? lift : -lift;
        for (int s = 0; s <= kSegments; ++s) {
            const float theta = 2 * kPi * static_cast<float>(s) / kSegments;
            const float nx = rr * std::cos(theta), nz = rr * std::sin(theta);
            m.vertices.push_back({r * nx, r * y + offset, r * nz, nx, y, nz});
        }
    }
    const uint32_t row = kSegments + 1;
    for (uint32_t ring = 0; ring < kRings + 1; ++ring) {
        for (uint32_t s = 0; s < kSegments; ++s) {
            const uint32_t a = ring * row + s, b = a + row;
            m.indices.insert(m.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    }
    return m;
}

MeshData cylinder() {
    MeshData m;
    const float r = 0.5f, h = 1.0f;
    for (int s = 0; s <= kSegments; ++s) {
        const float theta = 2 * kPi * static_cast<float>(s) / kSegments;
        const float nx = std::cos(theta), nz = std::sin(theta);
        m.vertices.push_back({r * nx, h, r * nz, nx, 0, nz});
        m.vertices.push_back({r * nx, -h, r * nz, nx, 0, nz});
    }
    for (uint32_t s = 0; s < kSegments; ++s) {
        const uint32_t a = 2 * s;
        m.indices.insert(m.indices.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
    }
    for (float side : {1.0f, -1.0f}) {
        const auto centre = static_cast<uint32_t>(m.vertices.size());
        m.vertices.push_back({0, side * h, 0, 0, side, 0});
        for (int s = 0; s <= kSegments; ++s) {
            const float theta = 2 * kPi * static_cast<float>(s) / kSegments;
            m.vertices.push_back({r * std::cos(theta), side * h, r * std::sin(theta), 0, side, 0});
        }
        for (uint32_t s = 0; s < kSegments; ++s)
            m.indices.insert(m.indices.end(), {centre, centre + 1 + s, centre + 2 + s});
    }
    return m;
}

}  // namespace

MeshData buildShape(engine::MeshShape shape) {
    switch (shape) {
        case engine::MeshShape::Box: return box();
        case engine::MeshShape::Sphere: return roundShape(0.5f, 0);
        case engine::MeshShape::Capsule: return roundShape(0.5f, 0.5f);
        case engine::MeshShape::Plane: return plane();
        case engine::MeshShape::Cylinder: return cylinder();
    }
    return box();
}

}  // namespace dusk::render
