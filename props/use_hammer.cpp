/*
 * Arms a use volume from the carried-hammer flag; the button press then swaps the walls and plays
 * the break sound.
 */
#include "props/use_hammer.h"

#include "interaction/pick_up_script.h"
#include "platform/services.h"
#include "props/lock_watch.h"

namespace dusk::game {

void UseHammer::update() {
    if (PickUpScript* p = pickUp.get()) watchToolFlag(p->HammerTake, hammerTrigger, button);
}

void UseHammer::UsedHammer() {
    hammerWall.setActive(false);
    destroyWall.setActive(true);
    button.setActive(false);
    dusk::Objects::destroy(button);
    hammerTrigger.setActive(false);
    // Left raised, the flag would make update switch hammerTrigger on again.
    if (PickUpScript* p = pickUp.get()) p->HammerTake = false;
    isUsed = true;
    WallBreak.playOneShot(WallClip);
}

}  // namespace dusk::game
