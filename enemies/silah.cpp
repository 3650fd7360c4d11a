/*
 * Turns off collision for just the touching pair of colliders, so other obstacles still block.
 */
#include "enemies/silah.h"

#include "platform/physics.h"

namespace dusk::game {

void Silah::onCollisionBegin(const dusk::Collision& collision) {
    if (!collision.gameObject.compareTag("Engel")) return;
    dusk::Physics::ignoreCollision(collision.collider, gameObject().getComponent<dusk::Collider>());
}

}  // namespace dusk::game
