/*
 * Switches the listed objects off or on when a collider tagged "Player" enters; other colliders
 * change nothing, and a repeated entry sets the same states.
 */
#include "enemies/explosion_trigger.h"

namespace dusk::game {

void ExplosionTrigger::onTriggerEnter(dusk::Collider other) {
    if (!other.gameObject().compareTag("Player")) return;
    Joystick.setActive(false);
    Panel.setActive(false);
    Jump.setActive(false);
    Pause.setActive(false);
    Run.setActive(false);
    Shoot.setActive(false);
    AudioExplosion.setActive(true);
    Black.setActive(true);
    Text_Health.setActive(false);
}

}  // namespace dusk::game
