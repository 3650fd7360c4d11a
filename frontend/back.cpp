/*
 * Swaps two panels on one press, hiding the current one first.
 */
#include "frontend/back.h"

namespace dusk::game {

void Back::BackPanel() {
    closedpanel.setActive(false);
    openedpanel.setActive(true);
}

}  // namespace dusk::game
