/*
 * Overwrites the linked enemy's chase distance on entry; an unset link is ignored.
 */
#include "enemies/deneme_upper.h"

namespace dusk::game {

void Deneme::onTriggerEnter(dusk::Collider) {
    if (Enemy* e = enemy.get()) e->ChaseDistance = static_cast<float>(howmuch);
}

}  // namespace dusk::game
