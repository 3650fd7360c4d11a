/*
 * Shows the loading panel first, then hides the menu.
 */
#include "frontend/night.h"

namespace dusk::game {

void Night::BetaTest() {
    LoadingUI.setActive(true);
    MenuUI.setActive(false);
}

}  // namespace dusk::game
