/*
 * Writes one fixed jump speed to the assigned controller on entry.
 */
#include "respawn/mceno.h"

namespace dusk::game {

void mceno::onTriggerEnter(dusk::Collider) { controller.setJumpSpeed(11); }

}  // namespace dusk::game
