#include "levelflow/portal_trigger.h"

namespace dusk::game {

void PortalTrigger::onTriggerEnter(dusk::Collider other) {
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
void PortalTrigger::OpenObject() { Text.setActive(true); }

}  // namespace dusk::game
