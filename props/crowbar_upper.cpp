#include "props/crowbar_upper.h"

#include "platform/services.h"

namespace dusk::game {

// Any collider counts, a thrown object too: the volume only offers the button.

void Crowbar::onTriggerEnter(dusk::Collider) { Button_Crowbar.setActive(true); }

void Crowbar::onTriggerExit(dusk::Collider) { Button_Crowbar.setActive(false); }

void Crowbar::PickCrowbar() {
    Button_Crowbar.setActive(false);
    Crowbar_Drop.setActive(false);
    // Once the planks are broken this object is gone; the handle then does
    // nothing, so a repeated take only hides the button and the lying crowbar
    // and switches the planks' volume on again.
    Crowbar_FPS.setActive(true);
    CrowbarTrigger.setActive(true);
    dusk::Log::write("YOU CAN OPEN THE LOCKED DOOR FOR SHOVEL!");
}

}  // namespace dusk::game
