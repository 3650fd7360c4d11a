/*
 * Trades the controls for the end screen on entry; no tag is tested and no method here reverses
 * it.
 */
#include "levelflow/portal.h"

namespace dusk::game {

void Portal::onTriggerEnter(dusk::Collider) {
    EndScreen.setActive(true);
    Joystick.setActive(false);
    LookPad.setActive(false);
    Jump_BTN.setActive(false);
    Run_BTN.setActive(false);
    Pause_BTN.setActive(false);
}

}  // namespace dusk::game
