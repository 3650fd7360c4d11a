/*
 * Builds the matrices the renderer uses to place objects, look from a camera or a light, and
 * project to clip space. Vectors are columns, so a product applies its right-hand factor first:
 * projection * view * model. A Mat4 starts as the identity, and the builders rely on that by
 * leaving out the entries they don't need to change. Field of view goes in as degrees, and no
 * function keeps state.
 */
#pragma once
// Small matrix helpers for the renderer: column-major, as GL takes them.

#include <array>
#include <cmath>
#include <utility>

#include "platform/math.h"

namespace dusk::render {

inline constexpr float kPi = 3.14159265358979f;

/// Column-major 4x4.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The translation's x, row 0 of column 3, is m[12].
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
};

inline Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a.at(i, k) * b.at(k, j);
            r.at(i, j) = s;
        }
    return r;
}

// Reduces [a | identity] to [identity | inverse] in doubles, taking the largest entry left in the
// column as pivot, so a zero on the diagonal alone does not stop it. A singular matrix gives back
// the identity.
inline Mat4 inverse(const Mat4& a) {
    // Gauss-Jordan on a copy; the matrices here are well conditioned.
    double w[4][8];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 8; ++j) w[i][j] = j < 4 ? a.at(i, j) : (j - 4 == i ? 1.0 : 0.0);
    for (int c = 0; c < 4; ++c) {
        int p = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::abs(w[r][c]) > std::abs(w[p][c])) p = r;
        std::swap(w[c], w[p]);
        const double d = w[c][c];
        if (d == 0) return {};
        for (double& x : w[c]) x /= d;
        for (int r = 0; r < 4; ++r) {
            if (r == c) continue;
            const double f = w[r][c];
            for (int j = 0; j < 8; ++j) w[r][j] -= f * w[c][j];
        }
    }
    Mat4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.at(i, j) = static_cast<float>(w[i][j + 4]);
    return r;
}

/// World from object: translate x rotate x scale.
inline Mat4 modelMatrix(Vec3 p, Quat q, Vec3 s) {
    Mat4 r;
    const Vec3 axes[3] = {q.rotate({1, 0, 0}) * s.x, q.rotate({0, 1, 0}) * s.y, q.rotate({0, 0, 1}) * s.z};
    for (int c = 0; c < 3; ++c) {
        r.at(0, c) = axes[c].x;
        r.at(1, c) = axes[c].y;
        r.at(2, c) = axes[c].z;
    }
    r.at(0, 3) = p.x;
    r.at(1, 3) = p.y;
    r.at(2, 3) = p.z;
    return r;
}

/// Inverse transpose of the model's upper 3x3: R x S^-1 (a zero scale gives 0).
inline std::array<float, 9> normalMatrix(Quat q, Vec3 s) {
    auto inv = [](float v) { return v != 0 ? 1 / v : 0.0f; };
    const Vec3 axes[3] = {q.rotate({1, 0, 0}) * inv(s.x), q.rotate({0, 1, 0}) * inv(s.y),
                          q.rotate({0, 0, 1}) * inv(s.z)};
    std::array<float, 9> n{};
    for (int c = 0; c < 3; ++c) {
        n[c * 3 + 0] = axes[c].x;
        n[c * 3 + 1] = axes[c].y;
        n[c * 3 + 2] = axes[c].z;
    }
    return n;
}

/// The camera's space is x right, y up, z forward; GL's looks down -z.
inline Mat4 viewMatrix(Vec3 p, Quat q) {
    Mat4 v;
    const Vec3 axes[3] = {q.rotate({1, 0, 0}), q.rotate({0, 1, 0}), q.rotate({0, 0, 1})};
    for (int r = 0; r < 3; ++r) {
        const float sign = r == 2 ? -1.0f : 1.0f;
        v.at(r, 0) = sign * axes[r].x;
        v.at(r, 1) = sign * axes[r].y;
        v.at(r, 2) = sign * axes[r].z;
        // Moves the camera to the origin: unrotated at z = 5, a point at z = 8 lands at -8 + 5 =
        // -3, ahead of a GL camera.
        v.at(r, 3) = -sign * dot(axes[r], p);
    }
    return v;
}

inline Mat4 perspective(float fovDeg, float aspect, float nearPlane, float farPlane) {
    const float f = 1.0f / std::tan(fovDeg * 0.5f * kPi / 180.0f);
    Mat4 m;
    m.at(0, 0) = f / aspect;
    m.at(1, 1) = f;
    // The near plane goes to -1 and the far one to 1 after the divide by w: with 1 and 3 the terms
    // are -2 and -3, so z = -1 gives -1 / 1 and z = -3 gives 3 / 3.
    m.at(2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
    m.at(2, 3) = 2 * farPlane * nearPlane / (nearPlane - farPlane);
    m.at(3, 2) = -1;
    // Clears the identity's 1, so w is the distance ahead alone.
    m.at(3, 3) = 0;
    return m;
}

/// A GL view from `eye` looking along the unit direction `f`.
inline Mat4 lookAlong(Vec3 eye, Vec3 f) {
    const Vec3 z = -f;
    // Near vertical, y is almost parallel to f and the cross product would vanish, so x stands in
    // as the reference.
    const Vec3 upRef = std::abs(f.y) > 0.99f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    const Vec3 x = cross(upRef, z).normalized();
    const Vec3 y = cross(z, x);
    Mat4 v;
    const Vec3 rows[3] = {x, y, z};
    for (int r = 0; r < 3; ++r) {
        v.at(r, 0) = rows[r].x;
        v.at(r, 1) = rows[r].y;
        v.at(r, 2) = rows[r].z;
        v.at(r, 3) = -dot(rows[r], eye);
    }
    return v;
}

inline Mat4 orthographic(float halfWidth, float halfHeight, float nearPlane, float farPlane) {
    Mat4 m;
    m.at(0, 0) = 1 / halfWidth;
    m.at(1, 1) = 1 / halfHeight;
    m.at(2, 2) = -2 / (farPlane - nearPlane);
    m.at(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return m;
}

}  // namespace dusk::render
