/*
 * Polls the lasting flags of used locks and switches on door volumes the first time the condition
 * holds. Each update returns early once hasOpened is set, so it does not undo a later change to
 * those volumes.
 */
#include "props/unlock_watchers.h"

#include "props/red_lock.h"
#include "props/silver_lock.h"
#include "props/use_red_lock.h"
#include "props/used_crowbar.h"
#include "props/yellow_lock.h"

namespace dusk::game {

namespace {
// A lock that cannot be reached counts as not used yet.
template <class Lock>
bool used(const dusk::Ref<Lock>& lock) {
    const Lock* l = lock.get();
    return l && l->isUsed;
}
}  // namespace

void DoorisOpen::update() {
    if (hasOpened || !used(yellowLock)) return;
    const UsedCrowbar* planks = usedCrowbar.get();
    // An unreachable UsedCrowbar blocks the door just as unbroken planks do; hasOpened stays
    // false, so the next frame tests again.
    if (!planks || !planks->isBreaked) return;
    Trigger1.setActive(true);
    Trigger2.setActive(true);
    hasOpened = true;
}

void DoorisOpen_2::update() {
    if (hasOpened || !used(Silverlock)) return;
    Trigger1.setActive(true);
    Trigger2.setActive(true);
    portal.setActive(true);
    hasOpened = true;
}

void DoorisOpen_Mannequin::update() {
    if (hasOpened || !used(redLock)) return;
    Trigger1.setActive(true);
    Trigger2.setActive(true);
    hasOpened = true;
}

void DoorisOpen_Red::update() {
    if (hasOpened || !used(Lock_2)) return;
    Trigger1.setActive(true);
    Trigger2.setActive(true);
    hasOpened = true;
}

}  // namespace dusk::game
