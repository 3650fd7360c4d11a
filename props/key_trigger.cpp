/*
 * Offers the button on entry and withdraws it on exit; Open switches off the lock's volume and
 * hides the button itself, without relying on an exit event.
 */
#include "props/key_trigger.h"

#include "platform/services.h"

namespace dusk::game {

void KeyTrigger::onTriggerEnter(dusk::Collider) { OpenButton.setActive(true); }

void KeyTrigger::onTriggerExit(dusk::Collider) { OpenButton.setActive(false); }

void KeyTrigger::Open() {
    locknormal.setActive(false);
    OpenTrigger.setActive(true);
    LockTrigger.setActive(false);
    OpenButton.setActive(false);
    HandKey.setActive(false);
}

}  // namespace dusk::game
