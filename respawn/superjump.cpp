/*
 * Writes one fixed, high jump speed to the assigned controller.
 */
#include "respawn/superjump.h"

namespace dusk::game {

void superjump::onTriggerEnter(dusk::Collider) { controller.setJumpSpeed(100); }

}  // namespace dusk::game
