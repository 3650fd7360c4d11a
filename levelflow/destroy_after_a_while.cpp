/*
 * Schedules the removal once, reading the delay at start.
 */
#include "levelflow/destroy_after_a_while.h"

#include "platform/services.h"

namespace dusk::game {

void DestroyAfterAWhile::start() { dusk::Objects::destroy(gameObject(), destroyTime); }

}  // namespace dusk::game
