#include "levelflow/password_controller.h"

#include "platform/services.h"

namespace dusk::game {

void PasswordController::Check() {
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
}

}  // namespace dusk::game
