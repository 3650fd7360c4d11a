/*
 * Raises the confirmation panel, or brings back the plain camera and the on button.
 */
#include "frontend/post_on_off.h"

namespace dusk::game {

void PostOnOff::On() { WarningPanel.setActive(true); }

void PostOnOff::Off() {
    NormalCamera.setEnabled(true);
    PostCamera.setActive(false);
    ON_BTN.setActive(true);
    OFF_BTN.setActive(false);
}

}  // namespace dusk::game
