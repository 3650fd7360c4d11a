/*
 * Switches off collisions between two objects' first colliders once, at start.
 */
#include "props/wood.h"

#include "platform/physics.h"

namespace dusk::game {

void Wood::start() {
    dusk::Physics::ignoreCollision(item1.getComponent<dusk::Collider>(), item2.getComponent<dusk::Collider>());
}

}  // namespace dusk::game
