#pragma once
// What the look-at props share: the ray from a camera through the centre of
// the screen that decides whether a prop's button is shown.

#include "platform/handles.h"
#include "platform/math.h"
#include "platform/physics.h"
#include "platform/services.h"

namespace dusk::game {

/// The nearest collider along the camera's ray through the screen centre,
/// unlimited in length, on the engine's default query layers; its object is
/// returned when it lies within `maxDistance`, else a null handle.
inline dusk::GameObject centreHit(const dusk::Camera& cam, float maxDistance) {
    // The halves are whole pixels, as the screen reports them.
    const dusk::Vec3 centre{static_cast<float>(dusk::Screen::width() / 2),
                            static_cast<float>(dusk::Screen::height() / 2), 0};
    const dusk::Ray ray = cam.screenPointToRay(centre);
    dusk::RaycastHit hit;
    if (!dusk::Physics::raycast(ray.origin, ray.direction, dusk::Physics::kInfinity, &hit)) return {};
    if (hit.distance > maxDistance) return {};
    return hit.collider.gameObject();
}

}  // namespace dusk::game
