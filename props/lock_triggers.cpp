/*
 * Turns three use spots into one-time steps: each removes the obstacle and the tool in hand,
 * switches on the volume for the next step, and switches off its own volume so that it cannot run
 * again.
 */
#include "props/lock_triggers.h"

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

void CrowbarTrigger::onTriggerEnter(dusk::Collider) { OpenButton.setActive(true); }
void CrowbarTrigger::onTriggerExit(dusk::Collider) { OpenButton.setActive(false); }

void CrowbarTrigger::Open() {
    wood1.setActive(false);
    wood2.setActive(false);
    // Hidden here and destroyed at the end, whereas KeyTrigger and GraveTrigger only deactivate
    // their tool.
    Hand_Crowbar.setActive(false);
    OpenTrigger.setActive(true);
    CrowTrigger.setActive(false);
    OpenButton.setActive(false);
    // The crowbar is used up.
    dusk::Objects::destroy(Hand_Crowbar);
}

void GraveTrigger::onTriggerEnter(dusk::Collider) {
    Trigger.setActive(false);
    Shovel_FPS.setActive(false);
    Grave.setActive(false);
    Trigger_Key.setActive(true);
    Key.setActive(true);
}

}  // namespace dusk::game
