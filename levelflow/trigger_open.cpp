/*
 * Turns on two objects at each entry; nothing here turns them off.
 */
#include "levelflow/trigger_open.h"

namespace dusk::game {

void TriggerOpen::onTriggerEnter(dusk::Collider) {
    OpenableThing.setActive(true);
    Fall_1.setActive(true);
    if (AfterDestroy) OwnTrigger.setActive(false);
}

}  // namespace dusk::game
