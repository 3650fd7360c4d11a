/*
 * Shows the options panel before hiding the advanced one, within one call.
 */
#include "frontend/back_adv.h"

namespace dusk::game {

void BackADV::Back() {
    Options.setActive(true);
    Advanced.setActive(false);
}

}  // namespace dusk::game
