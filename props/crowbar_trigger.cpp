/*
 * Offers the open button on entry to the volume, and on opening trades planks and crowbar for
 * OpenTrigger.
 */
#include "props/crowbar_trigger.h"

#include "platform/services.h"

namespace dusk::game {

void CrowbarTrigger::onTriggerEnter(dusk::Collider) { OpenButton.setActive(true); }

void CrowbarTrigger::onTriggerExit(dusk::Collider) { OpenButton.setActive(false); }

void CrowbarTrigger::Open() {
    wood1.setActive(false);
    wood2.setActive(false);
    // Hidden at once, as destroy removes it only when the frame ends.
    Hand_Crowbar.setActive(false);
    OpenTrigger.setActive(true);
    CrowTrigger.setActive(false);
    OpenButton.setActive(false);
    // The crowbar is used up.
    dusk::Objects::destroy(Hand_Crowbar);
}

}  // namespace dusk::game
