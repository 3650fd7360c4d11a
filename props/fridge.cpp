/*
 * Drives the door through one animator boolean, openDoor; each method switches its own two volume
 * fields and hides only its own button.
 */
#include "props/fridge.h"

namespace dusk::game {

void Fridge::OpenTopDoor() {
    Trigger1.setActive(false);
    Trigger2.setActive(true);
    FridgeTopDoor.setBool("openDoor", true);
    ButtonOpen.setActive(false);
}

void Fridge::CloseTopDoor() {
    Trigger3.setActive(false);
    Trigger4.setActive(true);
    FridgeTopDoor.setBool("openDoor", false);
    ButtonClose.setActive(false);
}

}  // namespace dusk::game
