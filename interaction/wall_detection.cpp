/*
 * Turns an overlap test into the permission that `PickUpScript::DropObject` checks each time;
 * `ThrowObject` does not ask for it.
 */
#include "interaction/wall_detection.h"

#include "interaction/pick_up_script.h"
#include "platform/physics.h"

namespace dusk::game {

void WallDetection::update() {
    const bool wallNear = !dusk::Physics::overlapSphere(transform().position(), checkRadius, wallLayer).empty();
    if (PickUpScript* p = pickups.get()) p->heCanDrop = !wallNear;
}

}  // namespace dusk::game
