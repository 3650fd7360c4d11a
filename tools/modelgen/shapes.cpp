/*
 * Builds triangle meshes from simple solids: bevelled boxes, turned outlines, extruded outlines
 * and tubes along a path. A shape function asks the Mesh for the vertex list of its material,
 * works out points and normals in its own local space, and appends them through add(), which
 * applies the Place. It then joins the returned indices with tri(), which settles the winding from
 * the normals, so the shape code only has to get the normals right. Texture coordinates are
 * lengths in model units, not fractions from 0 to 1. Shapes append to what is already there, so
 * one list can hold many of them.
 */
#include "shapes.h"

#include <algorithm>

namespace modelgen {

namespace {

// Angles are in degrees. With turn {90, 0, 0} the point (0, 1, 0) is untouched by the z step and
// then lands on (0, 0, 1). Changing the order of the three steps changes the result whenever more
// than one angle is set.
V3 rotate(V3 p, V3 turn) {
    const float rz = turn.z * kPi / 180, rx = turn.x * kPi / 180, ry = turn.y * kPi / 180;
    // About z, then x, then y (fixed axes).
    V3 a{p.x * std::cos(rz) - p.y * std::sin(rz), p.x * std::sin(rz) + p.y * std::cos(rz), p.z};
    V3 b{a.x, a.y * std::cos(rx) - a.z * std::sin(rx), a.y * std::sin(rx) + a.z * std::cos(rx)};
    return {b.x * std::cos(ry) + b.z * std::sin(ry), b.y, -b.x * std::sin(ry) + b.z * std::cos(ry)};
}

/// One triangle, wound so that it faces where its vertices' normals point.
void tri(Mesh::List& l, uint32_t a, uint32_t b, uint32_t c) {
    // The vertices must be in the list before this call. Their normals are summed, so corners
    // whose normals differ, as on a bevel, still vote for one outward side.
    const Vertex &va = l.vertices[a], &vb = l.vertices[b], &vc = l.vertices[c];
    const V3 f = cross(vb.p - va.p, vc.p - va.p);
    // Shapes rely on this to drop collapsed triangles, such as those where a lathe outline touches
    // the axis and a whole ring falls on one point.
    if (len(f) < 1e-12f) return;  // nothing to draw
    if (dot(f, va.n + vb.n + vc.n) < 0) std::swap(b, c);
    l.indices.insert(l.indices.end(), {a, b, c});
}

uint32_t add(Mesh::List& l, const Place& p, V3 pos, V3 n, float u, float v) {
    // The normal is turned but not moved, then brought back to unit length, so callers may pass
    // one of any non-zero length, as lathe() does with squash.
    l.vertices.push_back({p.apply(pos), norm(p.applyDir(n)), u, v});
    return static_cast<uint32_t>(l.vertices.size() - 1);
}

// Twice the signed area, positive for a counter-clockwise outline. The unit square (0,0), (1,0),
// (1,1), (0,1) gives 0 + 1 + 1 + 0 = 2, and the same points reversed give -2.
float area2(const std::vector<std::array<float, 2>>& o) {
    float a = 0;
    for (size_t i = 0; i < o.size(); ++i) {
        const auto& p = o[i];
        const auto& q = o[(i + 1) % o.size()];
        a += p[0] * q[1] - q[0] * p[1];
    }
    return a;
}

/// Ear clipping of a simple counter-clockwise outline.
std::vector<std::array<uint32_t, 3>> triangulate(const std::vector<std::array<float, 2>>& o) {
    // Holds the indices of the corners not yet cut off. Each cut adds one triangle and removes one
    // corner, so a simple outline of 6 points ends as 4 triangles.
    std::vector<uint32_t> left(o.size());
    for (size_t i = 0; i < o.size(); ++i) left[i] = static_cast<uint32_t>(i);
    std::vector<std::array<uint32_t, 3>> out;
    // Positive when a, b, c turn left. That makes b a convex corner of a counter-clockwise
    // outline, and three positive results put a point strictly inside the triangle.
    auto crossAt = [&](uint32_t a, uint32_t b, uint32_t c) {
        return (o[b][0] - o[a][0]) * (o[c][1] - o[a][1]) - (o[b][1] - o[a][1]) * (o[c][0] - o[a][0]);
    };
    size_t guard = 0;
    while (left.size() > 3 && guard++ < 10000) {
        bool cut = false;
        for (size_t i = 0; i < left.size(); ++i) {
            const uint32_t a = left[(i + left.size() - 1) % left.size()], b = left[i], c = left[(i + 1) % left.size()];
            // Reflex and straight corners cannot be ears. A straight one stays in the list until
            // cutting its neighbours gives it a bend.
            if (crossAt(a, b, c) <= 0) continue;
            bool inside = false;
            for (uint32_t k : left) {
                if (k == a || k == b || k == c) continue;
                if (crossAt(a, b, k) > 0 && crossAt(b, c, k) > 0 && crossAt(c, a, k) > 0) inside = true;
            }
            if (inside) continue;
            out.push_back({a, b, c});
            left.erase(left.begin() + static_cast<long>(i));
            cut = true;
            break;
        }
        // With no ear left to cut, the triangles found so far are returned and the remaining
        // corners are not covered.
        if (!cut) break;
    }
    if (left.size() == 3) out.push_back({left[0], left[1], left[2]});
    return out;
}

}  // namespace

// Turn first, then move: the shape spins about its own origin before it is put at its spot.
V3 Place::apply(V3 p) const { return rotate(p, turn) + at; }
V3 Place::applyDir(V3 d) const { return rotate(d, turn); }

// Finds the list by a linear search and creates it on first use, so lists stay in the order their
// materials first appeared. The shape functions fetch their list once and ask for no other while
// they hold the reference.
Mesh::List& Mesh::of(const std::string& material) {
    for (auto& [name, list] : lists_)
        if (name == material) return list;
    lists_.push_back({material, {}});
    return lists_.back().second;
}

void Mesh::shift(V3 d) {
    for (auto& [name, list] : lists_)
        for (Vertex& v : list.vertices) v.p = v.p + d;
}

// A mesh without vertices leaves lo at 1e30 and hi at -1e30, so lo > hi marks the empty case.
void Mesh::bounds(V3& lo, V3& hi) const {
    lo = {1e30f, 1e30f, 1e30f};
    hi = {-1e30f, -1e30f, -1e30f};
    for (const auto& [name, list] : lists_)
        for (const Vertex& v : list.vertices) {
            lo = {std::min(lo.x, v.p.x), std::min(lo.y, v.p.y), std::min(lo.z, v.p.z)};
            hi = {std::max(hi.x, v.p.x), std::max(hi.y, v.p.y), std::max(hi.z, v.p.z)};
        }
}

void box(Mesh& m, const std::string& mat, const Place& p, V3 size, float bevel) {
    Mesh::List& l = m.of(mat);
    const float h[3] = {size.x / 2, size.y / 2, size.z / 2};
    // The 45% limit keeps the two inner grid lines from crossing. For a size of 1 x 1 x 0.2 the
    // bevel is at most 0.09, which puts the z lines at -0.1, -0.01, 0.01 and 0.1. Sizes must not
    // be negative, since std::clamp needs its lower bound to be no greater than its upper.
    bevel = std::clamp(bevel, 0.0f, 0.45f * std::min({size.x, size.y, size.z}));
    const int n = bevel > 0 ? 4 : 2;
    for (int axis = 0; axis < 3; ++axis)
        for (int side = -1; side <= 1; side += 2) {
            // The face's other two axes: across (u) and up (v) where it can.
            const int b = axis == 1 ? 0 : (axis == 0 ? 2 : 0);
            const int c = axis == 1 ? 2 : 1;
            auto grid = [&](int k, int ax) {
                const float g[4] = {-h[ax], -h[ax] + bevel, h[ax] - bevel, h[ax]};
                return n == 4 ? g[k] : (k == 0 ? -h[ax] : h[ax]);
            };
            const uint32_t first = static_cast<uint32_t>(l.vertices.size());
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    float pos[3];
                    pos[axis] = static_cast<float>(side) * h[axis];
                    pos[b] = grid(i, b);
                    pos[c] = grid(j, c);
                    float inner[3], dir[3];
                    for (int k = 0; k < 3; ++k) {
                        // The nearest point of the box shrunk by the bevel. Rounding pushes out
                        // from it by the bevel's length, so a rim point ends halfway round the
                        // edge, where the neighbouring face computes the same position and normal
                        // and the two meet without a gap.
                        inner[k] = std::clamp(pos[k], -h[k] + bevel, h[k] - bevel);
                        dir[k] = pos[k] - inner[k];
                    }
                    V3 d{dir[0], dir[1], dir[2]};
                    V3 q{pos[0], pos[1], pos[2]}, nn{0, 0, 0};
                    if (bevel > 0 && len(d) > 1e-7f) {
                        nn = norm(d);
                        q = V3{inner[0], inner[1], inner[2]} + nn * bevel;
                    } else {
                        // Without a bevel the shrunk box is the box itself and the offset is zero,
                        // so the plain face normal is used and edges stay sharp.
                        float f[3] = {0, 0, 0};
                        f[axis] = static_cast<float>(side);
                        nn = {f[0], f[1], f[2]};
                    }
                    const float qa[3] = {q.x, q.y, q.z};
                    // The sign flips u on opposite faces, so on the four upright faces it runs
                    // left to right as seen from outside and pictures are not mirrored.
                    add(l, p, q, nn, qa[b] * (axis == 0 ? static_cast<float>(-side) : static_cast<float>(side)), qa[c]);
                }
            for (int i = 0; i + 1 < n; ++i)
                for (int j = 0; j + 1 < n; ++j) {
                    const uint32_t v00 = first + static_cast<uint32_t>(i * n + j), v01 = v00 + 1,
                                   v10 = v00 + static_cast<uint32_t>(n), v11 = v10 + 1;
                    tri(l, v00, v10, v11);
                    tri(l, v00, v11, v01);
                }
        }
}

// Outline points are (radius, y), turned about the y axis. They must run from the bottom, up the
// outside, to the top: the normal is taken from the right of the direction of travel, so a segment
// going up faces outward and a reversed outline would face inward.
void lathe(Mesh& m, const std::string& mat, const Place& p, const std::vector<std::array<float, 2>>& outline,
           int sides, float squash) {
    Mesh::List& l = m.of(mat);
    const size_t n = outline.size();
    if (n < 2) return;
    float rMax = 0;
    for (const auto& q : outline) rMax = std::max(rMax, q[0]);
    std::vector<std::array<float, 2>> segN(n - 1);
    std::vector<float> segLen(n - 1);
    for (size_t i = 0; i + 1 < n; ++i) {
        const float dr = outline[i + 1][0] - outline[i][0], dy = outline[i + 1][1] - outline[i][1];
        const float L = std::sqrt(dr * dr + dy * dy);
        segLen[i] = L;
        segN[i] = L > 1e-9f ? std::array<float, 2>{dy / L, -dr / L} : std::array<float, 2>{0, 0};
    }
    auto endNormal = [&](size_t seg, size_t other) {
        std::array<float, 2> a = segN[seg];
        if (other < segN.size() && segLen[other] > 1e-9f) {
            const auto& b = segN[other];
            // Segments that meet at less than 50 degrees share an averaged normal and look round;
            // sharper corners keep their crease. A cylinder's bevel meets wall and cap at 45
            // degrees and is smoothed, while without a bevel the 90 degree corner stays hard.
            if (a[0] * b[0] + a[1] * b[1] > std::cos(50 * kPi / 180)) {
                const float x = a[0] + b[0], y = a[1] + b[1], L = std::sqrt(x * x + y * y);
                a = {x / L, y / L};
            }
        }
        return a;
    };
    float along = 0;
    for (size_t s = 0; s + 1 < n; ++s) {
        if (segLen[s] <= 1e-9f) continue;
        // For the first segment s - 1 wraps to a huge unsigned value, which the range test in
        // endNormal rejects, so that end keeps its own normal.
        const std::array<float, 2> n0 = endNormal(s, s - 1), n1 = endNormal(s, s + 1);
        const uint32_t first = static_cast<uint32_t>(l.vertices.size());
        for (int end = 0; end < 2; ++end) {
            const auto& q = outline[s + static_cast<size_t>(end)];
            const auto& nn = end ? n1 : n0;
            // The ring has sides + 1 vertices: the last repeats the first position but carries the
            // full u, so the texture does not run backwards across the seam.
            for (int k = 0; k <= sides; ++k) {
                const float a = 2 * kPi * static_cast<float>(k) / static_cast<float>(sides);
                const V3 pos{q[0] * std::cos(a), q[1], q[0] * std::sin(a) * squash};
                // Squashing z tilts normals the opposite way, hence the division; the floor avoids
                // dividing by zero for a fully flat shape.
                const V3 nrm{nn[0] * std::cos(a), nn[1], nn[0] * std::sin(a) / std::max(squash, 1e-3f)};
                // Using the widest radius for u on each ring keeps texture columns lined up from
                // one segment to the next.
                add(l, p, pos, nrm, a * rMax, along + (end ? segLen[s] : 0));
            }
        }
        along += segLen[s];
        const uint32_t row = static_cast<uint32_t>(sides + 1);
        for (uint32_t k = 0; k < static_cast<uint32_t>(sides); ++k) {
            tri(l, first + k, first + k + 1, first + row + k + 1);
            tri(l, first + k, first + row + k + 1, first + row + k);
        }
    }
}

void cylinder(Mesh& m, const std::string& mat, const Place& p, float radius, float height, int sides, float bevel) {
    const float h = height / 2;
    // Leaves some flat cap and some straight wall: radius 0.5 and height 0.2 allow a bevel of at
    // most 0.09.
    bevel = std::clamp(bevel, 0.0f, 0.45f * std::min(radius, height));
    if (bevel > 0)
        lathe(m, mat, p, {{0, -h}, {radius - bevel, -h}, {radius, -h + bevel}, {radius, h - bevel}, {radius - bevel, h}, {0, h}},
              sides);
    else
        lathe(m, mat, p, {{0, -h}, {radius, -h}, {radius, h}, {0, h}}, sides);
}

void extrude(Mesh& m, const std::string& mat, const Place& p, const std::vector<std::array<float, 2>>& outline0,
             float depth) {
    Mesh::List& l = m.of(mat);
    std::vector<std::array<float, 2>> o = outline0;
    if (o.size() < 3) return;
    // Both triangulate() and the wall normals below expect counter-clockwise order, so a clockwise
    // outline is turned round first.
    if (area2(o) < 0) std::reverse(o.begin(), o.end());
    const float d = depth / 2;
    const auto tris = triangulate(o);
    for (int side = -1; side <= 1; side += 2) {
        const uint32_t first = static_cast<uint32_t>(l.vertices.size());
        for (const auto& q : o) add(l, p, {q[0], q[1], d * static_cast<float>(side)}, {0, 0, static_cast<float>(side)}, q[0] * static_cast<float>(side), q[1]);
        for (const auto& t : tris) tri(l, first + t[0], first + t[1], first + t[2]);
    }
    float along = 0;
    for (size_t i = 0; i < o.size(); ++i) {
        const auto& a = o[i];
        const auto& b = o[(i + 1) % o.size()];
        const float dx = b[0] - a[0], dy = b[1] - a[1], L = std::sqrt(dx * dx + dy * dy);
        if (L < 1e-9f) continue;
        // Points out of a counter-clockwise outline: the edge (0,0) to (1,0) gives (0, -1). Each
        // wall has its own four vertices, so edges between walls stay hard.
        const V3 nrm{dy / L, -dx / L, 0};
        const uint32_t v0 = add(l, p, {a[0], a[1], -d}, nrm, along, -d);
        const uint32_t v1 = add(l, p, {b[0], b[1], -d}, nrm, along + L, -d);
        const uint32_t v2 = add(l, p, {b[0], b[1], d}, nrm, along + L, d);
        const uint32_t v3 = add(l, p, {a[0], a[1], d}, nrm, along, d);
        tri(l, v0, v1, v2);
        tri(l, v0, v2, v3);
        along += L;
    }
}

void tube(Mesh& m, const std::string& mat, const Place& p, const std::vector<V3>& path, float radius, int sides) {
    Mesh::List& l = m.of(mat);
    const size_t n = path.size();
    if (n < 2) return;
    std::vector<V3> tangent(n);
    // Inner points take the direction between their two neighbours, so the ring at a bend lies on
    // the mitre. On the path (0,0,0), (1,0,0), (1,1,0) the middle tangent points along (1,1,0).
    for (size_t i = 0; i < n; ++i) tangent[i] = norm(path[std::min(i + 1, n - 1)] - path[i > 0 ? i - 1 : 0]);
    // The reference must not be close to parallel with the first tangent, or the cross product
    // would shrink towards zero and give no usable side.
    V3 ref = std::abs(tangent[0].z) < 0.9f ? V3{0, 0, 1} : V3{1, 0, 0};
    V3 side = norm(cross(tangent[0], ref));
    float along = 0;
    const uint32_t row = static_cast<uint32_t>(sides + 1);
    uint32_t prev = 0;
    for (size_t i = 0; i < n; ++i) {
        if (i > 0) along += len(path[i] - path[i - 1]);
        // Carried along the path, so the tube does not twist.
        side = norm(side - tangent[i] * dot(side, tangent[i]));
        const V3 up = cross(tangent[i], side);
        const uint32_t first = static_cast<uint32_t>(l.vertices.size());
        for (int k = 0; k <= sides; ++k) {
            const float a = 2 * kPi * static_cast<float>(k) / static_cast<float>(sides);
            const V3 dir = side * std::cos(a) + up * std::sin(a);
            add(l, p, path[i] + dir * radius, dir, a * radius, along);
        }
        if (i > 0)
            for (uint32_t k = 0; k < static_cast<uint32_t>(sides); ++k) {
                tri(l, prev + k, prev + k + 1, first + k + 1);
                tri(l, prev + k, first + k + 1, first + k);
            }
        prev = first;
        (void)row;
    }
    for (int end = 0; end < 2; ++end) {
        const size_t i = end ? n - 1 : 0;
        const V3 out = tangent[i] * (end ? 1.0f : -1.0f);
        const V3 s = norm(side - tangent[i] * dot(side, tangent[i]));
        const V3 up = cross(tangent[i], s);
        // The caps get vertices of their own, because their normals point along the path while
        // those of the wall rings point away from it.
        const uint32_t centre = add(l, p, path[i], out, 0, 0);
        for (int k = 0; k <= sides; ++k) {
            const float a = 2 * kPi * static_cast<float>(k) / static_cast<float>(sides);
            const V3 dir = s * std::cos(a) + up * std::sin(a);
            add(l, p, path[i] + dir * radius, out, dir.x * radius, dir.y * radius);
        }
        for (uint32_t k = 0; k < static_cast<uint32_t>(sides); ++k) tri(l, centre, centre + 1 + k, centre + 2 + k);
    }
}

// Gives steps + 1 points in the xy plane, both ends included; from 0 to 90 in 2 steps gives 0, 45
// and 90 degrees. If to is less than from, it runs clockwise. Zero steps would divide zero by
// zero.
std::vector<V3> arc(V3 centre, float radius, float from, float to, int steps) {
    std::vector<V3> out;
    for (int i = 0; i <= steps; ++i) {
        const float a = (from + (to - from) * static_cast<float>(i) / static_cast<float>(steps)) * kPi / 180;
        out.push_back(centre + V3{radius * std::cos(a), radius * std::sin(a), 0});
    }
    return out;
}

// An xorshift step, so the values depend only on the starting state and the number of calls; an
// extra call shifts what later callers get. A state of zero stays zero.
float Seeded::next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    // The low 24 bits fit a float exactly, and the result runs from 0 to 1 with both ends
    // possible.
    return static_cast<float>(s_ & 0xFFFFFF) / 16777215.0f;
}

}  // namespace modelgen
