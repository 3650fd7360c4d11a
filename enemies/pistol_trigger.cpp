/*
 * Any collider entering or leaving switches the pick button, with no count of those inside; the
 * pick-up itself is a separate action.
 */
#include "enemies/pistol_trigger.h"

#include "platform/services.h"

namespace dusk::game {

void PistolTrigger::onTriggerEnter(dusk::Collider) { BTN_Pick.setActive(true); }

void PistolTrigger::onTriggerExit(dusk::Collider) { BTN_Pick.setActive(false); }

void PistolTrigger::PickPistol() {
    HandPistol.setActive(true);
    Trigger.setActive(false);
    Fire_BTN.setActive(true);
    DroppedPSTL.setActive(false);
    dusk::Objects::destroy(BTN_Pick);
    coll.setTrigger(true);
}

}  // namespace dusk::game
