/*
 * Trigger events toggle the use button, and the `LeverDown` action trades the play interface for
 * the black screen in a single call.
 */
#include "levelflow/lever.h"

#include "platform/services.h"

namespace dusk::game {

void lever::onTriggerEnter(dusk::Collider) { useBTN.setActive(true); }

void lever::onTriggerExit(dusk::Collider) { useBTN.setActive(false); }

void lever::LeverDown() {
    // `AnimString` names a bool parameter of the animator; nothing in this class sets it back to
    // false.
    anim.setBool(AnimString, true);
    joystick.setActive(false);
    look.setActive(false);
    jump.setActive(false);
    paus.setActive(false);
    run.setActive(false);
    useBTN.setActive(false);
    timeleft.setActive(false);
    blackscreen.setActive(true);
    dusk::Log::write("LeverDownAnim is succesfully work!");
}

}  // namespace dusk::game
