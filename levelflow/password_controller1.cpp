#include "levelflow/password_controller1.h"

#include "platform/services.h"

namespace dusk::game {

void PasswordController1::Check() {
    if (passwordInput.text() != correctPassword) {
        successObject.setActive(false);
        return;
    }
    successObject.setActive(true);
    Panel.setActive(false);
    dusk::Objects::destroy(btn);
    joystick.setActive(true);
    look.setActive(true);
    jump.setActive(true);
    paus.setActive(true);
    run.setActive(true);
    Shoot.setActive(true);
    Trigger_Esom.setActive(true);
    Trig_Mono.setActive(false);
}

}  // namespace dusk::game
