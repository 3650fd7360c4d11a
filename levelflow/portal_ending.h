#pragma once
// The ending that `PortalTrigger` and `PortalEnter_2` share: two classes the
// levels use by name, with the same fields and the same steps.

#include "platform/handles.h"

namespace dusk::game::portal_ending {

/// On the player's entry: black screen, controls away, silence, the ending
/// text scheduled for 1.2 s later, the enemy gone; in this order.
template <class S>
void enter(const S& s, dusk::Collider other) {
    if (!other.gameObject().compareTag("Player")) return;
    s.BlackScreen.setActive(true);
    s.Joystick.setActive(false);
    s.LookAround.setActive(false);
    s.Jump.setActive(false);
    s.Take.setActive(false);
    s.Aim.setActive(false);
    s.Run.setActive(false);
    s.Pause.setActive(false);
    s.audios.setActive(false);
    s.tvSound.setActive(false);
    s.invoke("OpenObject", 1.2f);
    s.Winston.setActive(false);
}

}  // namespace dusk::game::portal_ending
