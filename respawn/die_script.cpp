/*
 * Moves the player at once and leaves the screen and controls to a delayed Respawning, while the
 * death is counted straight away.
 */
#include "respawn/die_script.h"

#include "economy/five_intersitial.h"
#include "respawn/hud_switch.h"

namespace dusk::game {

void DieScript::onTriggerEnter(dusk::Collider other) {
    if (!other.gameObject().compareTag("Player")) return;
    putAt(Player.transform(), SpawnPoint, true);
    BlackScreen.setActive(true);
    setAllActive({Joystick, LookAround, Jump, Interact, Run, Aim, PauseButton}, false);
    invoke("Respawning", 2.5f);
    // With no counter assigned, the respawn still runs and the death goes uncounted.
    if (FiveIntersitial* counter = AdShowing.get()) counter->countforDeath += 1;
}

void DieScript::Respawning() {
    BlackScreen.setActive(false);
    setAllActive({Joystick, LookAround, Jump, Interact, Run, Aim, PauseButton}, true);
}

}  // namespace dusk::game
