#include "enemies/eye_controller.h"

namespace dusk::game {

void EyeController::update() {
    // No target is allowed here: the eyes simply stay as they are.
    if (!target.valid()) return;
    transform().lookAt(target);
}

}  // namespace dusk::game
