/*
 * Tests Lock_2 each frame until it reads used; hasOpened then skips the test and both activations.
 */
#include "props/dooris_open_red.h"

#include "props/lock_watch.h"
#include "props/use_red_lock.h"

namespace dusk::game {

void DoorisOpen_Red::update() {
    if (hasOpened || !lockUsed(Lock_2)) return;
    Trigger1.setActive(true);
    Trigger2.setActive(true);
    hasOpened = true;
}

}  // namespace dusk::game
