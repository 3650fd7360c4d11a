#pragma once
// The parts models are built from: bevelled boxes, lathed and extruded
// outlines, tubes along a path. Each part goes into the list of triangles of
// its material, moved into place by a Place (turned, then moved). Texture
// coordinates are in metres along the surface, so a texture's tiling (set
// per material) keeps one scale on every part.

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace modelgen {

constexpr float kPi = 3.14159265358979f;

struct V3 {
    float x = 0, y = 0, z = 0;
};
inline V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 operator*(V3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
inline float dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float len(V3 a) { return std::sqrt(dot(a, a)); }
inline V3 norm(V3 a) {
    const float l = len(a);
    return l > 1e-9f ? a * (1 / l) : V3{0, 1, 0};
}

/// Where a part goes: turned by Euler degrees (about z, then x, then y, as
/// scene objects turn), then moved to `at`.
struct Place {
    V3 at;
    V3 turn;
    V3 apply(V3 p) const;
    V3 applyDir(V3 d) const;
};
inline Place at(float x, float y, float z) { return {{x, y, z}, {}}; }
inline Place at(float x, float y, float z, float rx, float ry, float rz) { return {{x, y, z}, {rx, ry, rz}}; }

struct Vertex {
    V3 p, n;
    float u = 0, v = 0;  // metres; v up the surface
};

/// Triangles by material name, in the order materials were first used.
class Mesh {
public:
    struct List {
        std::vector<Vertex> vertices;
        std::vector<uint32_t> indices;
    };
    List& of(const std::string& material);
    const std::vector<std::pair<std::string, List>>& lists() const { return lists_; }
    std::vector<std::pair<std::string, List>>& lists() { return lists_; }
    /// Moves every vertex by `d`.
    void shift(V3 d);
    void bounds(V3& lo, V3& hi) const;

private:
    std::vector<std::pair<std::string, List>> lists_;
};

/// A box of `size` centred on the place, its edges rounded by `bevel`.
void box(Mesh& m, const std::string& mat, const Place& p, V3 size, float bevel = 0.01f);
/// A surface turned about the place's y axis from an outline of (radius, y)
/// points, bottom to top; corners sharper than about 50 degrees stay sharp.
/// `squash` scales the result along z (an oval body from a round outline).
void lathe(Mesh& m, const std::string& mat, const Place& p, const std::vector<std::array<float, 2>>& outline,
           int sides = 16, float squash = 1);
/// A cylinder along the place's y axis, its rims bevelled.
void cylinder(Mesh& m, const std::string& mat, const Place& p, float radius, float height, int sides = 16,
              float bevel = 0.0f);
/// A flat outline (counter-clockwise in x, y) given a thickness along z.
void extrude(Mesh& m, const std::string& mat, const Place& p, const std::vector<std::array<float, 2>>& outline,
             float depth);
/// A round tube of `radius` through `path` (open ends capped).
void tube(Mesh& m, const std::string& mat, const Place& p, const std::vector<V3>& path, float radius, int sides = 8);
/// Points along an arc in the x-y plane: centre, radius, from and to (degrees).
std::vector<V3> arc(V3 centre, float radius, float from, float to, int steps);

/// A repeatable stream of numbers for a recipe's variety.
class Seeded {
public:
    explicit Seeded(uint32_t seed) : s_(seed * 2654435761u + 12345u) {}
    float next();  // 0..1
    float range(float a, float b) { return a + (b - a) * next(); }

private:
    uint32_t s_;
};

}  // namespace modelgen
