/*
 * Shows the level selection before hiding the panel being left.
 */
#include "frontend/back_script.h"

namespace dusk::game {

void BackScript::BackButton() {
    LevelSelection.setActive(true);
    Select.setActive(false);
}

}  // namespace dusk::game
