/*
 * Switches menus by activating one panel object and deactivating the other.
 */
#include "frontend/advanced.h"

namespace dusk::game {

void Advanced::ADV() {
    ADV_Panel.setActive(true);
    OptionsPanel.setActive(false);
}

}  // namespace dusk::game
