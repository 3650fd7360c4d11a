/*
 * Sets visibility straight from the latest enter or exit, keeping no count.
 */
#include "levelflow/tip.h"

namespace dusk::game {

void Tip::onTriggerEnter(dusk::Collider) { TipPin.setActive(true); }

void Tip::onTriggerExit(dusk::Collider) { TipPin.setActive(false); }

}  // namespace dusk::game
