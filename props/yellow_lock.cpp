#include "props/yellow_lock.h"

#include "interaction/pick_up_script.h"
#include "props/lock_watch.h"

namespace dusk::game {

void YellowLock::update() {
    // Without the carry controller there is no flag to watch.
    if (PickUpScript* p = pickUp.get()) watchToolFlag(p->yellowKeyTake, lockTrigger, button);
}

void YellowLock::UsedKey() {
    lockObject.setKinematic(false);
    button.setActive(false);
    lockTrigger.setActive(false);
    if (PickUpScript* p = pickUp.get()) p->yellowKeyTake = false;
    isUsed = true;
}

}  // namespace dusk::game
