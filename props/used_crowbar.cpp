/*
 * Breaks a door's two planks by handing them to physics, then sets the flag that DoorisOpen polls.
 */
#include "props/used_crowbar.h"

#include "interaction/pick_up_script.h"

namespace dusk::game {

void UsedCrowbar::Break_1() {
    Wood_1.setKinematic(false);
    Wood_2.setKinematic(false);
    Button_1.setActive(false);
    Trigger_1.setActive(false);
    if (PickUpScript* p = pickUp.get()) p->crowbarTake = false;
    isBreaked = true;
}

}  // namespace dusk::game
