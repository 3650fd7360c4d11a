// Euler conversions, remembered or not, and normalising: bit for bit what
// the plain formulas give, since every trace depends on them.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/math.h"

namespace dusk {
namespace {

bool sameBits(Quat a, Quat b) { return std::memcmp(&a, &b, sizeof a) == 0; }

/// The convention spelled out: z first, then x, then y, about fixed axes.
Quat plainEuler(Vec3 d) {
    Quat q = Quat::axisAngle({0, 1, 0}, d.y) * Quat::axisAngle({1, 0, 0}, d.x) * Quat::axisAngle({0, 0, 1}, d.z);
    float l = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return {q.x / l, q.y / l, q.z / l, q.w / l};
}

TEST(MathQuat, EulerIsThePlainFormulaToTheBitRememberedOrNot) {
    const std::vector<Vec3> angles = {
        {0, 0, 0},   {-0.0f, 0, 0}, {0, -0.0f, -0.0f}, {0, 0.8333333f, 0}, {0, 2.0f, 0}, {30, 45, 60},
        {-90, 0, 0}, {90, 180, 0},  {0, 360, 0},       {12.5f, -7.25f, 1e-7f}, {1e6f, -3e5f, 720},
    };
    // Twice round, so that the second time every conversion is a remembered one,
    // and interleaved so that slots are shared and replaced.
    for (int round = 0; round < 2; ++round)
        for (Vec3 d : angles) {
            SCOPED_TRACE(testing::Message() << d.x << " " << d.y << " " << d.z << " round " << round);
            EXPECT_TRUE(sameBits(Quat::euler(d), plainEuler(d)));
        }
    for (int i = 0; i < 2000; ++i) {
        const Vec3 d{static_cast<float>(i % 7) * 13.1f, static_cast<float>(i) * 0.37f, static_cast<float>(i % 3)};
        ASSERT_TRUE(sameBits(Quat::euler(d), plainEuler(d))) << i;
    }
}

TEST(MathQuat, NormalisingDividesByTheLengthUnlessItIsExactlyOne) {
    struct Case {
        Quat q;
    } cases[] = {{{0, 0, 0, 1}}, {{0.5f, 0.5f, 0.5f, 0.5f}}, {{0.1f, 0.2f, 0.3f, 0.9f}}, {{3, 0, 4, 0}},
                 {{-0.0f, 0, 0, -1}}};
    for (const Case& c : cases) {
        const Quat q = c.q;
        const float l = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        EXPECT_TRUE(sameBits(q.normalized(), Quat{q.x / l, q.y / l, q.z / l, q.w / l}));
    }
    EXPECT_TRUE(sameBits(Quat{0, 0, 0, 0}.normalized(), Quat{}));
}

}  // namespace
}  // namespace dusk
