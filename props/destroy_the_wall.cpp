/*
 * Swaps the wall for its broken copy: the pose is read first, the copy is placed there, and the
 * wall's own object is destroyed last.
 */
#include "props/destroy_the_wall.h"

#include "platform/services.h"

namespace dusk::game {

void DestroyTheWall::update() {
    if (dusk::Input::keyboardDown("f")) BreakTheThing();
}

void DestroyTheWall::BreakTheThing() {
    const dusk::Transform self = transform();
    dusk::Objects::instantiate(fractured, self.position(), self.rotation());
    dusk::Objects::destroy(gameObject());
}

}  // namespace dusk::game
