/*
 * Digs in a single entry event; no flag is kept, so switching off Trigger is what prevents a
 * repeat.
 */
#include "props/grave_trigger.h"

#include "platform/services.h"

namespace dusk::game {

void GraveTrigger::onTriggerEnter(dusk::Collider) {
    Trigger.setActive(false);
    Shovel_FPS.setActive(false);
    Grave.setActive(false);
    Trigger_Key.setActive(true);
    Key.setActive(true);
}

}  // namespace dusk::game
