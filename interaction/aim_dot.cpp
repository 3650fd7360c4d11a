/*
 * Casts one ray a frame from its own object and picks the dot's colour by what it hits.
 */
#include "interaction/aim_dot.h"

#include "interaction/interactable.h"
#include "platform/physics.h"

namespace dusk::game {

void AimDot::update() {
    const dusk::Transform eye = transform();
    dusk::RaycastHit hit;
    // The `&&` keeps `hit` from being read when the ray met nothing.
    onSomething = dusk::Physics::raycast(eye.position(), eye.forward(), reach, &hit, layers,
                                         dusk::QueryTriggers::Ignore) &&
                  (hit.gameObject.compareTag("CanPickUp") ||
                   hit.collider.gameObject().getScript<Interactable>() != nullptr);
    dot.setColor(onSomething ? over : idle);
}

}  // namespace dusk::game
