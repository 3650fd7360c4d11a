/*
 * Polls the flag every frame; a missing `PickUpScript` counts as a lowered flag.
 */
#include "interaction/crowbar_lower.h"

#include "interaction/pick_up_script.h"

namespace dusk::game {

void crowbar::update() {
    const PickUpScript* p = pickUp.get();
    if (p && p->crowbarTake) {
        trigger_1.setActive(true);
    } else {
        trigger_1.setActive(false);
        button.setActive(false);
    }
}

}  // namespace dusk::game
