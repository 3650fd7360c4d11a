/*
 * Switches the button only for colliders tagged Player, so another object passing through the
 * volume neither shows it nor hides it from the player.
 */
#include "props/door_trigger.h"

namespace dusk::game {

void DoorTrigger::onTriggerEnter(dusk::Collider other) {
    if (other.gameObject().compareTag("Player")) OPN_BTN.setActive(true);
}

void DoorTrigger::onTriggerStay(dusk::Collider other) {
    if (other.gameObject().compareTag("Player")) OPN_BTN.setActive(true);
}

void DoorTrigger::onTriggerExit(dusk::Collider other) {
    if (other.gameObject().compareTag("Player")) OPN_BTN.setActive(false);
}

}  // namespace dusk::game
