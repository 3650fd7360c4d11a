/*
 * Polls Silverlock each frame; once hasOpened is set, update no longer touches the volumes or the
 * portal.
 */
#include "props/dooris_open_2.h"

#include "props/lock_watch.h"
#include "props/silver_lock.h"

namespace dusk::game {

void DoorisOpen_2::update() {
    if (hasOpened || !lockUsed(Silverlock)) return;
    Trigger1.setActive(true);
    Trigger2.setActive(true);
    portal.setActive(true);
    hasOpened = true;
}

}  // namespace dusk::game
