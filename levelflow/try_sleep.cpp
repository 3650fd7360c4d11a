/*
 * Shows a button on entry and a text on Sleep; leaving hides only the button.
 */
#include "levelflow/try_sleep.h"

namespace dusk::game {

void TrySleep::onTriggerEnter(dusk::Collider) { Sleep_BTN.setActive(true); }

void TrySleep::onTriggerExit(dusk::Collider) { Sleep_BTN.setActive(false); }

void TrySleep::Sleep() { CannotText.setActive(true); }

}  // namespace dusk::game
