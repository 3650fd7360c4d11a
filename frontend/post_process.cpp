/*
 * Closes the confirmation panel on either answer; only yes changes the cameras and swaps the
 * buttons.
 */
#include "frontend/post_process.h"

namespace dusk::game {

void PostProcess::YES() {
    Panel.setActive(false);
    OFF_BTN.setActive(true);
    ON_BTN.setActive(false);
    NormalCamera.setEnabled(false);
    PostCamera.setActive(true);
}

void PostProcess::NO() { Panel.setActive(false); }

}  // namespace dusk::game
