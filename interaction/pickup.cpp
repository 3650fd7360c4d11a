/*
 * Drives the pick button from one ray a frame, cast without a layer mask.
 */
#include "interaction/pickup.h"

#include "interaction/iienteractable.h"
#include "platform/physics.h"

namespace dusk::game {

void Pickup::update() {
    dusk::RaycastHit hit;
    if (!dusk::Physics::raycast(InteractorSource.position(), InteractorSource.forward(), InteractRange, &hit)) {
        PickButton.setActive(false);
        // Leaves before `hit` is read, since a miss fills in no collider.
        return;
    }
    if (hit.collider.gameObject().getScript<IIEnteractable>()) PickButton.setActive(true);
}

}  // namespace dusk::game
