#include "engine/render/mesh_shapes.h"

#include <cmath>

namespace dusk::render {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSegments = 32;  // around y
constexpr int kRings = 16;     // pole to pole

MeshVertex vertex(float px, float py, float pz, float nx, float ny, float nz) {
    MeshVertex v;
    v.px = px, v.py = py, v.pz = pz;
    v.nx = nx, v.ny = ny, v.nz = nz;
    return v;
}

/// Maps a flat face: u and v measured along unit axes uDir and vDir, as
/// seen from outside (u to the right, v up; on floors and ceilings v runs
/// towards -z seen from above, +z seen from below).
void flatUv(MeshVertex& mv, const float uDir[3], const float vDir[3]) {
    mv.u = mv.px * uDir[0] + mv.py * uDir[1] + mv.pz * uDir[2];
    mv.v = mv.px * vDir[0] + mv.py * vDir[1] + mv.pz * vDir[2];
    auto axisOf = [](const float d[3]) { return d[0] != 0 ? 0.0f : d[1] != 0 ? 1.0f : 2.0f; };
    mv.uAxis = axisOf(uDir), mv.vAxis = axisOf(vDir);
    mv.tx = uDir[0], mv.ty = uDir[1], mv.tz = uDir[2];
    const float c[3] = {mv.ny * uDir[2] - mv.nz * uDir[1], mv.nz * uDir[0] - mv.nx * uDir[2],
                        mv.nx * uDir[1] - mv.ny * uDir[0]};
    mv.tw = c[0] * vDir[0] + c[1] * vDir[1] + c[2] * vDir[2] < 0 ? -1.0f : 1.0f;
}

/// The right and up directions of a face whose outward normal is s along `axis`.
void faceFrame(int axis, float s, float uDir[3], float vDir[3]) {
    for (int k = 0; k < 3; ++k) uDir[k] = vDir[k] = 0;
    if (axis == 0) uDir[2] = -s, vDir[1] = 1;
    else if (axis == 2) uDir[0] = s, vDir[1] = 1;
    else uDir[0] = 1, vDir[2] = -s;
}

MeshData box() {
    MeshData m;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float s : {-1.0f, 1.0f}) {
            float n[3] = {0, 0, 0};
            n[axis] = s;
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            const float us[4] = {-h, h, h, -h}, vs[4] = {-h, -h, h, h};
            float uDir[3], vDir[3];
            faceFrame(axis, s, uDir, vDir);
            const auto base = static_cast<uint32_t>(m.vertices.size());
            for (int i = 0; i < 4; ++i) {
                float c[3];
                c[axis] = s * h;
                c[u] = us[i];
                c[v] = vs[i];
                MeshVertex mv = vertex(c[0], c[1], c[2], n[0], n[1], n[2]);
                flatUv(mv, uDir, vDir);
                m.vertices.push_back(mv);
            }
            m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
    return m;
}

MeshData plane() {
    MeshData m;
    const float c[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    float uDir[3], vDir[3];
    faceFrame(1, 1, uDir, vDir);
    for (const auto& p : c) {
        MeshVertex v = vertex(p[0], 0, p[1], 0, 1, 0);
        flatUv(v, uDir, vDir);
        m.vertices.push_back(v);
    }
    m.indices.insert(m.indices.end(), {0u, 1u, 2u, 0u, 2u, 3u});
    return m;
}

/// Round surfaces: u is the length around (x's scale), running to the right
/// seen from outside; v the height (y's).
void roundUv(MeshVertex& v, float theta, float r) {
    v.u = -theta * r, v.v = v.py;
    v.uAxis = 0, v.vAxis = 1;
    v.tx = std::sin(theta), v.ty = 0, v.tz = -std::cos(theta);
    v.tw = 1;  // cross(outward, right) points up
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
            MeshVertex v = vertex(r * nx, r * y + offset, r * nz, nx, y, nz);
            roundUv(v, theta, r);
            m.vertices.push_back(v);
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
        for (float y : {h, -h}) {
            MeshVertex v = vertex(r * nx, y, r * nz, nx, 0, nz);
            roundUv(v, theta, r);
            m.vertices.push_back(v);
        }
    }
    for (uint32_t s = 0; s < kSegments; ++s) {
        const uint32_t a = 2 * s;
        m.indices.insert(m.indices.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
    }
    for (float side : {1.0f, -1.0f}) {
        const auto centre = static_cast<uint32_t>(m.vertices.size());
        // The caps are mapped flat, like a box's top and bottom.
        float uDir[3], vDir[3];
        faceFrame(1, side, uDir, vDir);
        auto cap = [&](float x, float z) {
            MeshVertex v = vertex(x, side * h, z, 0, side, 0);
            flatUv(v, uDir, vDir);
            return v;
        };
        m.vertices.push_back(cap(0, 0));
        for (int s = 0; s <= kSegments; ++s) {
            const float theta = 2 * kPi * static_cast<float>(s) / kSegments;
            m.vertices.push_back(cap(r * std::cos(theta), r * std::sin(theta)));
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
