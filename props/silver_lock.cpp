#include "props/silver_lock.h"

#include "interaction/pick_up_script.h"
#include "props/lock_watch.h"

namespace dusk::game {

void SilverLock::update() {
    // Without the carry controller there is no flag to watch.
    if (PickUpScript* p = pickUp.get()) watchToolFlag(p->SilverKeyTake, lockTrigger, button);
}

void SilverLock::UsedKey() {
    lockObject.setKinematic(false);
    button.setActive(false);
    lockTrigger.setActive(false);
    if (PickUpScript* p = pickUp.get()) p->SilverKeyTake = false;
    isUsed = true;
}

}  // namespace dusk::game
