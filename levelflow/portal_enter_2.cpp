#include "levelflow/portal_enter_2.h"

namespace dusk::game {

void PortalEnter_2::onTriggerEnter(dusk::Collider other) {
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
    tvSound.setActive(false);
    invoke("OpenObject", 1.2f);
    Winston.setActive(false);
}

// The ending text is the last thing shown: the black screen stays and so does
// the lack of controls; only the text's own content leads on.
void PortalEnter_2::OpenObject() { Text.setActive(true); }

}  // namespace dusk::game
