/*
 * Resets the player's position only, and counts the death if a counter is assigned.
 */
#include "respawn/respawn.h"

#include "economy/five_intersitial.h"

namespace dusk::game {

void respawn::onTriggerEnter(dusk::Collider) {
    Player.setPosition(RespawnPoint.position());
    if (FiveIntersitial* counter = count.get()) counter->countforDeath += 1;
}

}  // namespace dusk::game
