/*
 * Runs the shared code check and, on success, switches the extras of the second panel.
 */
#include "levelflow/password_controller1.h"

#include "levelflow/code_check.h"

namespace dusk::game {

void PasswordController1::Check() {
    // A false result leaves the three objects below as they were.
    if (!code_check::check(*this)) return;
    Shoot.setActive(true);
    Trigger_Esom.setActive(true);
    Trig_Mono.setActive(false);
}

}  // namespace dusk::game
