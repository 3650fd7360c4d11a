/*
 * Resets player and enemy within the one trigger call, with no delayed step.
 */
#include "respawn/die.h"

#include "economy/five_intersitial.h"
#include "respawn/hud_switch.h"

namespace dusk::game {

void Die::onTriggerEnter(dusk::Collider other) {
    if (other.gameObject().compareTag("Player")) {
        putAt(Player.transform(), Respawner, true);
        // Only the position is copied, so the enemy keeps its rotation.
        Enemy.setPosition(RespawnerEnemy.position());
        if (FiveIntersitial* counter = intersitial.get()) counter->countforDeath += 1;
    }
    btn.setActive(false);
    btn2.setActive(false);
}

}  // namespace dusk::game
