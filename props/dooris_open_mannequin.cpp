/*
 * Polls redLock each frame; a lock that cannot be reached reads as unused, so update keeps
 * waiting.
 */
#include "props/dooris_open_mannequin.h"

#include "props/lock_watch.h"
#include "props/red_lock.h"

namespace dusk::game {

void DoorisOpen_Mannequin::update() {
    if (hasOpened || !lockUsed(redLock)) return;
    Trigger1.setActive(true);
    Trigger2.setActive(true);
    hasOpened = true;
}

}  // namespace dusk::game
