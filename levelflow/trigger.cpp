/*
 * Enter and exit set the button's visibility for any collider, without testing whose it is; Use
 * does not touch btn itself.
 */
#include "levelflow/trigger.h"

namespace dusk::game {

void trigger::onTriggerEnter(dusk::Collider) { btn.setActive(true); }

void trigger::onTriggerExit(dusk::Collider) { btn.setActive(false); }

void trigger::Use() {
    loader.setActive(true);
    triggerself.setActive(false);
    ambient.setActive(false);
    joystick.setActive(false);
    look.setActive(false);
    pause.setActive(false);
    run.setActive(false);
    jump.setActive(false);
}

}  // namespace dusk::game
