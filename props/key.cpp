#include "props/key.h"

#include "platform/services.h"

namespace dusk::game {

// Any collider counts, a thrown object too: the volume only offers the button.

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

}  // namespace dusk::game
