#include "levelflow/finish_trigger.h"

#include "platform/services.h"

namespace dusk::game {

// A second entry only sets the flag again: the time left is kept.
void FinishTrigger::onTriggerEnter(dusk::Collider) {
    Joystick.setActive(false);
    LookPad.setActive(false);
    Jump_BTN.setActive(false);
    Run_BTN.setActive(false);
    Pause_BTN.setActive(false);
    Fade.setActive(true);
    fade = true;
}

void FinishTrigger::update() {
    if (fade) secondFade -= dusk::Time::deltaTime();
    if (secondFade <= 0) {
        Fade.setActive(false);
        Dialog.setActive(true);
        DialogThing.setActive(true);
        BRDSOUND.setActive(false);
        DIALOGSND.setActive(true);
        fade = false;
        Collider.setActive(false);
    }
}

}  // namespace dusk::game
