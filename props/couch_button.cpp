/*
 * Offers the button by a per-frame ray test until a click changes the scene objects.
 */
#include "props/couch_button.h"

#include "platform/services.h"
#include "props/look_ray.h"

namespace dusk::game {

void CouchButton::update() {
    const dusk::GameObject hit = centreHit(raycastCamera, maxDistance);
    button.setActive(hit.valid() && hit.compareTag("button") && isOpen);
}

void CouchButton::OnButtonClick() {
    // Without this, update could show the button again on a later frame.
    isOpen = false;
    barriers.setActive(false);
    button_red.setActive(false);
    button_blue.setActive(true);
    button.setActive(false);
    dusk::Log::write("HIM");
}

}  // namespace dusk::game
