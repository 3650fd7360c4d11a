#include "props/tool_pickups.h"

#include "platform/services.h"

namespace dusk::game {

// Any collider counts, a thrown object too: the volumes only offer the button.

void Key::onTriggerEnter(dusk::Collider) { Button_Key.setActive(true); }
void Key::onTriggerExit(dusk::Collider) { Button_Key.setActive(false); }

void Key::PickKey() {
    Button_Key.setActive(false);
    Key_Drop.setActive(false);
    Key_FPS.setActive(true);
    Button.setActive(true);
    KeyTrigger.setActive(true);
    dusk::Log::write("YOU CAN OPEN THE FINAL DOOR NOW!");
}

void Crowbar::onTriggerEnter(dusk::Collider) { Button_Crowbar.setActive(true); }
void Crowbar::onTriggerExit(dusk::Collider) { Button_Crowbar.setActive(false); }

void Crowbar::PickCrowbar() {
    Button_Crowbar.setActive(false);
    Crowbar_Drop.setActive(false);
    // Once the planks are broken this object is gone; the handle then does
    // nothing, so a repeated take only hides the button and the lying crowbar
    // and switches the planks' volume on again.
    Crowbar_FPS.setActive(true);
    CrowbarTrigger.setActive(true);
    dusk::Log::write("YOU CAN OPEN THE LOCKED DOOR FOR SHOVEL!");
}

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
