// Quaternion helpers behind platform/math.h. Rotations follow the scene
// files' convention: Euler degrees [x, y, z] about fixed axes, z first, then
// x, then y (q = qy * qx * qz).

#include "platform/math.h"

#include <algorithm>
#include <cstring>
#include <cstddef>
#include <cstdint>
#include <cmath>

namespace dusk {
namespace {
constexpr double kDeg = 3.14159265358979323846 / 180.0;

double wrap360(double a) {
    a = std::fmod(a, 360.0);
    if (a < 0) a += 360.0;
    // A value that rounds to 360 as a float reads as 0.
    if (static_cast<float>(a) >= 360.0f) a = 0;
    return a;
}
}  // namespace

namespace {

// (std::bit_cast is missing from the web build's library.)
uint32_t bitsOf(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

/// A turn about an axis already of unit length (its components exactly 0 or
/// 1, as normalising them would leave them). At an angle of +0 the turn is
/// exactly (0, 0, 0, 1), as the sine and cosine would make it.
Quat unitAxisAngle(Vec3 n, float degrees) {
    if (bitsOf(degrees) == 0) return {};
    double h = degrees * kDeg * 0.5;
    float s = static_cast<float>(std::sin(h));
    return {n.x * s, n.y * s, n.z * s, static_cast<float>(std::cos(h))};
}

Quat eulerUncached(Vec3 d) {
    Quat qx = unitAxisAngle({1, 0, 0}, d.x);
    Quat qy = unitAxisAngle({0, 1, 0}, d.y);
    Quat qz = unitAxisAngle({0, 0, 1}, d.z);
    return (qy * qx * qz).normalized();
}

/// Recent Euler conversions by their angles' bits: scripts turn objects by
/// the same few angles frame after frame, and each costs three sines and
/// cosines in double precision.
struct EulerMemo {
    uint32_t x = 0, y = 0, z = 0;
    bool used = false;
    Quat q;
};
constexpr size_t kEulerMemo = 256;

}  // namespace

Quat Quat::axisAngle(Vec3 axis, float degrees) {
    Vec3 n = axis.normalized();
    double h = degrees * kDeg * 0.5;
    float s = static_cast<float>(std::sin(h));
    return {n.x * s, n.y * s, n.z * s, static_cast<float>(std::cos(h))};
}

Quat Quat::euler(Vec3 d) {
    static thread_local EulerMemo memo[kEulerMemo];
    const uint32_t bx = bitsOf(d.x), by = bitsOf(d.y),
                   bz = bitsOf(d.z);
    const uint32_t hash = bx * 0x9E3779B1u ^ by * 0x85EBCA77u ^ bz * 0xC2B2AE3Du;
    EulerMemo& m = memo[(hash ^ (hash >> 15)) % kEulerMemo];
    if (!m.used || m.x != bx || m.y != by || m.z != bz) {
        m.q = eulerUncached(d);
        m.x = bx, m.y = by, m.z = bz;
        m.used = true;
    }
    return m.q;
}

Vec3 Quat::toEuler() const {
    // Rotation matrix of q (column vectors), then the angles of R = Ry Rx Rz:
    // R[1][2] = -sin(x), R[0][2] = cos(x) sin(y), R[2][2] = cos(x) cos(y),
    // R[1][0] = cos(x) sin(z), R[1][1] = cos(x) cos(z).
    double qx = x, qy = y, qz = z, qw = w;
    double r12 = 2 * (qy * qz - qw * qx);
    double r02 = 2 * (qx * qz + qw * qy);
    double r22 = 1 - 2 * (qx * qx + qy * qy);
    double r10 = 2 * (qx * qy + qw * qz);
    double r11 = 1 - 2 * (qx * qx + qz * qz);
    double sx = std::clamp(-r12, -1.0, 1.0);
    double ax = std::asin(sx) / kDeg;
    double ay, az;
    if (std::abs(sx) > 0.9999995) {
        // Gimbal lock: z is 0, y takes the whole turn about the vertical.
        double r00 = 1 - 2 * (qy * qy + qz * qz);
        double r20 = 2 * (qx * qz - qw * qy);
        ax = sx > 0 ? 90.0 : -90.0;
        ay = std::atan2(-r20, r00) / kDeg;
        az = 0;
    } else {
        ay = std::atan2(r02, r22) / kDeg;
        az = std::atan2(r10, r11) / kDeg;
    }
    return {static_cast<float>(ax), static_cast<float>(wrap360(ay)), static_cast<float>(wrap360(az))};
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    if (f.length() == 0) return {};
    // Yaw about y, then pitch: the convention's x angle is positive looking down.
    float yaw = static_cast<float>(std::atan2(f.x, f.z) / kDeg);
    float pitch = static_cast<float>(-std::asin(std::clamp(f.y, -1.0f, 1.0f)) / kDeg);
    (void)up;
    return euler({pitch, yaw, 0});
}

}  // namespace dusk
