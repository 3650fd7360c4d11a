/*
 * Retires the panel's button and volume, then enables the door's animator.
 */
#include "levelflow/control_panel.h"

namespace dusk::game {

void ControlPanel::ControlThePanel() {
    OPN_BTN.setActive(false);
    Trigger.setActive(false);
    ExitDoor.setEnabled(true);
}

}  // namespace dusk::game
