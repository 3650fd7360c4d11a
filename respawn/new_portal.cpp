/*
 * Moves the assigned Player, not the entering object, then optionally closes itself.
 */
#include "respawn/new_portal.h"

#include "respawn/hud_switch.h"

namespace dusk::game {

void NewPortal::onTriggerEnter(dusk::Collider) {
    putAt(Player.transform(), Spawner, true);
    if (ClosedOnEnter) PortalSelf.setActive(false);
}

}  // namespace dusk::game
