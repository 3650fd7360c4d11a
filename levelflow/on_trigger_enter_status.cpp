/*
 * Swaps one sound object for another when any collider enters, without a tag check.
 */
#include "levelflow/on_trigger_enter_status.h"

namespace dusk::game {

void OnTriggerEnterStatus::onTriggerEnter(dusk::Collider) {
    AudioBird.setActive(false);
    AudioHorror.setActive(true);
}

}  // namespace dusk::game
