/*
 * Shows the button from a per-frame ray test, which a click switches off through isOpen.
 */
#include "props/couch.h"

#include "platform/physics.h"
#include "platform/services.h"
#include "props/look_ray.h"

namespace dusk::game {

void Couch::update() {
    const dusk::GameObject hit = centreHit(cam, rayDistance);
    const bool show = hit.valid() && hit.layer() == dusk::Physics::layerIndex("couch") && isOpen;
    button_1.setActive(show);
}

void Couch::OnButtonClick_1() {
    AnimOpen.setBool(SwiftCouch, true);
    // The next update reads this and hides the button.
    isOpen = false;
}

}  // namespace dusk::game
