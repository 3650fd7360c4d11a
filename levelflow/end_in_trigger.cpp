/*
 * Swaps play for the ending when the player enters.
 */
#include "levelflow/end_in_trigger.h"

namespace dusk::game {

void EndInTrigger::onTriggerEnter(dusk::Collider other) {
    // Other objects, such as a thrown tool, must not end the level.
    if (!other.gameObject().compareTag("Player")) return;
    joystick.setActive(false);
    look.setActive(false);
    jump.setActive(false);
    sprint.setActive(false);
    paus.setActive(false);
    FadeIn.setActive(true);
    Enemy.setActive(false);
}

}  // namespace dusk::game
