/*
 * Shows a button while something is in the volume and lets the `PortalOpen` action bring up the
 * portal.
 */
#include "levelflow/openportalwithbtn.h"

#include "platform/services.h"

namespace dusk::game {

void openportalwithbtn::onTriggerEnter(dusk::Collider) { btnopen.setActive(true); }

void openportalwithbtn::onTriggerExit(dusk::Collider) { btnopen.setActive(false); }

void openportalwithbtn::PortalOpen() {
    closedbtnstatus.setActive(true);
    openedbtnstatus.setActive(false);
    portal.setActive(true);
    // The button is destroyed rather than hidden, so a later entry cannot offer the portal again.
    dusk::Objects::destroy(btnopen);
}

}  // namespace dusk::game
