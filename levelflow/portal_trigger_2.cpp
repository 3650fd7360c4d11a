/*
 * Covers the screen when the player enters, then hands over to a loading panel through a delayed
 * call.
 */
#include "levelflow/portal_trigger_2.h"

namespace dusk::game {

void PortalTrigger_2::onTriggerEnter(dusk::Collider other) {
    if (!other.gameObject().compareTag("Player")) return;
    BlackScreen.setActive(true);
    Joystick.setActive(false);
    LookAround.setActive(false);
    Jump.setActive(false);
    Take.setActive(false);
    Aim.setActive(false);
    Run.setActive(false);
    Pause.setActive(false);
    audios.setActive(false);
    // `Open` is called by its name as text, so renaming the method means changing this string and
    // its entry in `actions` too.
    invoke("Open", 2.3f);
}

void PortalTrigger_2::Open() {
    BlackScreen.setActive(false);
    Loader.setActive(true);
}

}  // namespace dusk::game
