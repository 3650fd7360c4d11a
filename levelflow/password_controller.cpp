#include "levelflow/password_controller.h"

#include "levelflow/code_check.h"

namespace dusk::game {

// The shoot button that the code panel hid stays hidden.
void PasswordController::Check() { code_check::check(*this); }

}  // namespace dusk::game
