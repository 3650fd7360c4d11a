#pragma once
// What the key and tool locks share: the per-frame flag watch that arms and
// disarms a use volume. The watch only ever hides the use button; showing it
// is left to whatever the scene puts in the armed volume.

#include "platform/handles.h"

namespace dusk::game {

/// Makes `useVolume` active while `flagRaised`, inactive otherwise; with the
/// flag lowered it also hides `button`.
inline void watchToolFlag(bool flagRaised, const dusk::GameObject& useVolume, const dusk::GameObject& button) {
    useVolume.setActive(flagRaised);
    if (!flagRaised) button.setActive(false);
}

}  // namespace dusk::game
