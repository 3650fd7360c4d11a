#include "props/shovel.h"

#include "platform/services.h"

namespace dusk::game {

// Any collider counts, a thrown object too: the volume only offers the button.

void Shovel::onTriggerEnter(dusk::Collider) { Button_Shovel.setActive(true); }

void Shovel::onTriggerExit(dusk::Collider) { Button_Shovel.setActive(false); }

void Shovel::PickShovel() {
    Button_Shovel.setActive(false);
    Shovel_Drop.setActive(false);
    Shovel_FPS.setActive(true);
    portal.setActive(true);
    ShovelTrigger.setActive(true);
    dusk::Log::write("YOU CAN DIG THE BACKYARD!");
}

}  // namespace dusk::game
