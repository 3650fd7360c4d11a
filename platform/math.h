#pragma once
// Small value types shared by scripts and the engine. Scripts compute in 32-bit
// floats, as the scene data does.

#include <cmath>
#include <cstdint>

namespace dusk {

struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr bool operator==(const Vec3&) const = default;

    float length() const { return std::sqrt(x * x + y * y + z * z); }
    Vec3 normalized() const {
        float l = length();
        return l > 0 ? *this / l : Vec3{};
    }
};

constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
constexpr Vec3 scaleBy(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

/// RGBA, each 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
};

/// Unit quaternion. Scene rotations are Euler degrees [x, y, z] applied about
/// z, then x, then y, about fixed axes: q = qy * qx * qz.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr bool operator==(const Quat&) const = default;

    static Quat axisAngle(Vec3 axis, float degrees);
    static Quat euler(Vec3 degrees);
    static Quat lookRotation(Vec3 forward, Vec3 up = {0, 1, 0});

    Quat operator*(Quat o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y,
                w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w,
                w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vec3 rotate(Vec3 v) const {
        // v' = v + 2w (q x v) + 2 q x (q x v)
        Vec3 q{x, y, z};
        Vec3 t = cross(q, v) * 2.0f;
        return v + t * w + cross(q, t);
    }
    Quat inverse() const { return {-x, -y, -z, w}; }
    Quat normalized() const {
        float l = std::sqrt(x * x + y * y + z * z + w * w);
        if (l <= 0) return {};
        // Already of unit length, to the bit, it is its own result (q / 1 is q):
        // the common case, as poses are normalised when they are written.
        if (l == 1.0f) return *this;
        return {x / l, y / l, z / l, w / l};
    }
    /// Euler degrees with x in [-90, 90], y and z in [0, 360); at x = +-90, z is 0.
    Vec3 toEuler() const;
};

/// A half-line: an origin and a unit direction.
struct Ray {
    Vec3 origin;
    Vec3 direction;
};

}  // namespace dusk
