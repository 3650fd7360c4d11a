#include "interaction/pick.h"

#include <cstdint>

#include "platform/physics.h"

namespace dusk::game {

namespace {

/// A reference to the first `Interactable` on an object, or an empty one.
/// References name a script by its component position on the object, so the
/// positions are tried in order until one holds an `Interactable`.
dusk::Ref<Interactable> firstInteractableOn(const dusk::GameObject& go) {
    if (!go.getScript<Interactable>()) return {};
    dusk::HandleId id = go.handleId();
    for (uint16_t slot = 0; slot < UINT16_MAX; ++slot) {
        id.slot = slot;
        dusk::Ref<Interactable> ref(id);
        if (ref.get()) return ref;
    }
    return {};
}

}  // namespace

void Pick::update() {
    const dusk::Transform t = transform();
    dusk::RaycastHit hit;
    if (dusk::Physics::raycast(t.position(), t.forward(), maxDistance, &hit, InteractableLayers))
        currentInteractable = firstInteractableOn(hit.collider.gameObject());
    else
        currentInteractable = {};
    interactButton.setInteractable(currentInteractable.get() != nullptr);
}

void Pick::Interact() {
    if (Interactable* i = currentInteractable.get()) i->OnInteraction();
}

}  // namespace dusk::game
