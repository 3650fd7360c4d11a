#include "props/use_red_lock.h"

#include "interaction/pick_up_script.h"
#include "props/lock_watch.h"

namespace dusk::game {

void UseRedLock::update() {
    // Without the carry controller there is no flag to watch.
    if (PickUpScript* p = pickUp.get()) watchToolFlag(p->Key_2, lockTrigger, button);
}

void UseRedLock::UsedKey() {
    lockObject.setKinematic(false);
    button.setActive(false);
    lockTrigger.setActive(false);
    if (PickUpScript* p = pickUp.get()) p->Key_2 = false;
    isUsed = true;
}

}  // namespace dusk::game
