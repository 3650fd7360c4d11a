#pragma once
// The straight-line step shared by the level's movers: at most `maxStep`
// towards a goal, landing exactly on it when it is within reach, so that
// arrival shows in the very frame it happens.

#include <cmath>

#include "platform/math.h"

namespace dusk::game {

inline dusk::Vec3 stepTowards(dusk::Vec3 current, dusk::Vec3 goal, float maxStep) {
    const dusk::Vec3 v = goal - current;
    const float q = dusk::dot(v, v);
    if (q == 0.0f || (maxStep >= 0.0f && q <= maxStep * maxStep)) return goal;
    return current + v * (maxStep / std::sqrt(q));
}

/// Positions closer than about 0.00001 count as the same point.
inline bool samePoint(dusk::Vec3 a, dusk::Vec3 b) {
    const dusk::Vec3 d = a - b;
    return dusk::dot(d, d) < 9.9999994e-11f;
}

}  // namespace dusk::game
