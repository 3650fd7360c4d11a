/*
 * Keeps the ray's result from one frame to the next, so that a button press acts on the item last
 * seen without casting again.
 */
#include "interaction/pick.h"

#include "platform/physics.h"

namespace dusk::game {

void Pick::update() {
    const dusk::Transform t = transform();
    dusk::RaycastHit hit;
    if (dusk::Physics::raycast(t.position(), t.forward(), maxDistance, &hit, InteractableLayers))
        currentInteractable = dusk::Ref<Interactable>::of(hit.collider.gameObject().getScript<Interactable>());
    else
        currentInteractable = {};
    interactButton.setInteractable(currentInteractable.get() != nullptr);
}

void Pick::Interact() {
    // After a miss the reference is empty and a press does nothing.
    if (Interactable* i = currentInteractable.get()) i->OnInteraction();
}

}  // namespace dusk::game
