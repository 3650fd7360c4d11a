#pragma once
// What the key and tool locks and their watchers share: the per-frame flag
// watch that arms and disarms a use volume, and the test for a used lock. The
// watch only ever hides the use button; showing it is left to whatever the
// scene puts in the armed volume.

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

/// Makes `useVolume` active while `flagRaised`, inactive otherwise; with the
/// flag lowered it also hides `button`.
inline void watchToolFlag(bool flagRaised, const dusk::GameObject& useVolume, const dusk::GameObject& button) {
    useVolume.setActive(flagRaised);
    if (!flagRaised) button.setActive(false);
}

/// Whether the referenced lock has been used; one that cannot be reached
/// counts as not used yet.
template <class Lock>
bool lockUsed(const dusk::Ref<Lock>& lock) {
    const Lock* l = lock.get();
    return l && l->isUsed;
}

}  // namespace dusk::game
