/*
 * Polls both conditions each frame and then latches hasOpened, so volumes switched off later stay
 * off; a null usedCrowbar counts as not broken.
 */
#include "props/dooris_open.h"

#include "props/lock_watch.h"
#include "props/used_crowbar.h"
#include "props/yellow_lock.h"

namespace dusk::game {

void DoorisOpen::update() {
    if (hasOpened || !lockUsed(yellowLock)) return;
    const UsedCrowbar* planks = usedCrowbar.get();
    if (!planks || !planks->isBreaked) return;
    Trigger1.setActive(true);
    Trigger2.setActive(true);
    hasOpened = true;
}

}  // namespace dusk::game
