/*
 * Opens the grave with the carried shovel, then retires the script through a delayed call.
 */
#include "props/use_shovel.h"

#include "interaction/pick_up_script.h"
#include "platform/services.h"
#include "props/lock_watch.h"

namespace dusk::game {

void UseShovel::update() {
    if (PickUpScript* p = pickUp.get()) watchToolFlag(p->ShovelTake, GraveTrigger, button);
}

void UseShovel::UsedShovel() {
    GraveObject.setActive(false);
    button.setActive(false);
    Key_2.setActive(true);
    dusk::Objects::destroy(button);
    GraveTrigger.setActive(false);
    // Left raised, the flag would have update re-arm GraveTrigger during the five seconds before
    // CloseTheScript destroys it.
    if (PickUpScript* p = pickUp.get()) p->ShovelTake = false;
    isUsed = true;
    invoke("CloseTheScript", 5.0f);
}

void UseShovel::CloseTheScript() {
    dusk::Objects::destroy(GraveTrigger);
    setEnabled(false);
}

}  // namespace dusk::game
