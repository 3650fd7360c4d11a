/*
 * Sends the player back and counts the death on entry, then gives back the view and controls in a
 * delayed Respawning.
 */
#include "respawn/parkour_die.h"

#include "economy/five_intersitial.h"
#include "respawn/hud_switch.h"

namespace dusk::game {

void ParkourDie::onTriggerEnter(dusk::Collider other) {
    if (!other.gameObject().compareTag("Player")) return;
    putAt(Player, SpawnPoint, true);
    if (FiveIntersitial* counter = AdShowing.get()) counter->countforDeath += 1;
    invoke("Respawning", 1.5f);
    BlackScreen.setActive(true);
    // The pause button goes first here, unlike the other black-screen deaths.
    setAllActive({PauseButton, Joystick, LookAround, Jump, Interact, Run, Aim}, false);
}

void ParkourDie::Respawning() {
    BlackScreen.setActive(false);
    // The same seven controls as on entry, but with the pause button last instead of first.
    setAllActive({Joystick, LookAround, Jump, Interact, Run, Aim, PauseButton}, true);
}

}  // namespace dusk::game
