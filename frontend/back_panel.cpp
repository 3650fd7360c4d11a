/*
 * Hides one panel, then shows the other, keeping no state between presses.
 */
#include "frontend/back_panel.h"

namespace dusk::game {

void Back::BackPanel() {
    closedpanel.setActive(false);
    openedpanel.setActive(true);
}

}  // namespace dusk::game
