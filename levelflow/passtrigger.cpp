/*
 * Trigger events toggle the open button, while `OpenPass` and `ClosePass` trade the code panel
 * against the play controls, switching the same six objects in opposite directions.
 */
#include "levelflow/passtrigger.h"

namespace dusk::game {

void passtrigger::onTriggerEnter(dusk::Collider) { btn_openpass.setActive(true); }

void passtrigger::onTriggerExit(dusk::Collider) { btn_openpass.setActive(false); }

void passtrigger::OpenPass() {
    Panel_Password.setActive(true);
    btn_openpass.setActive(false);
    joystick.setActive(false);
    look.setActive(false);
    jump.setActive(false);
    paus.setActive(false);
    run.setActive(false);
    Shoot.setActive(false);
}

// Switches the controls on whatever their state was before the panel opened, since `OpenPass`
// saves nothing.
void passtrigger::ClosePass() {
    Panel_Password.setActive(false);
    btn_openpass.setActive(false);
    joystick.setActive(true);
    look.setActive(true);
    jump.setActive(true);
    paus.setActive(true);
    run.setActive(true);
    Shoot.setActive(true);
}

}  // namespace dusk::game
