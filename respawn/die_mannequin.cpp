/*
 * Works in two halves: entry moves the player and hides the controls, and a delayed Respawning
 * undoes the hiding.
 */
#include "respawn/die_mannequin.h"

#include "respawn/hud_switch.h"

namespace dusk::game {

void DieMannequin::onTriggerEnter(dusk::Collider other) {
    if (!other.gameObject().compareTag("Player")) return;
    putAt(Player, SpawnPoint, true);
    BlackScreen.setActive(true);
    setAllActive({Joystick, LookAround, Jump, Interact, Run, Aim, PauseButton}, false);
    invoke("Respawning", 2.0f);
}

void DieMannequin::Respawning() {
    BlackScreen.setActive(false);
    // This list must match the one hidden on entry.
    setAllActive({Joystick, LookAround, Jump, Interact, Run, Aim, PauseButton}, true);
}

}  // namespace dusk::game
