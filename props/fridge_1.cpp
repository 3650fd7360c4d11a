#include "props/fridge_1.h"

namespace dusk::game {

void Fridge_1::OpenTopDoor() {
    Trigger1.setActive(false);
    Trigger2.setActive(true);
    FridgeDownDoor.setBool("openDoor", true);
    ButtonOpen.setActive(false);
}

void Fridge_1::Extra() { ExtraTrigger.setActive(true); }

void Fridge_1::CloseTopDoor() {
    // The lower door shows no volume when it closes.
    Trigger3.setActive(false);
    ButtonClose.setActive(false);
    FridgeDownDoor.setBool("openDoor", false);
}

}  // namespace dusk::game
