/*
 * Swaps play for loading on any entry, without a tag test; another entry sets the same states and
 * logs again.
 */
#include "levelflow/enter_portal.h"

#include "platform/services.h"

namespace dusk::game {

void EnterPortal::onTriggerEnter(dusk::Collider) {
    Loader.setActive(true);
    dusk::Log::write("Please,Wait.");
    FADE.setActive(true);
    Joystick.setActive(false);
    LookPad.setActive(false);
    Jump_BTN.setActive(false);
    Run_BTN.setActive(false);
    Pause_BTN.setActive(false);
}

}  // namespace dusk::game
