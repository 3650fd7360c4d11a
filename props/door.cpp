/*
 * Runs the door through one shared busy flag. Open and Close return at once while it is set;
 * otherwise they set it, switch the animator, volumes and collider within the same call, and start
 * CheckAnimationState, which clears the flag once the animation has played through.
 */
#include "props/door.h"

#include "platform/script.h"

namespace dusk::game {

void Door::start() { second = 1.5f; }

void Door::Open() {
    if (isOpeningOrClosing) return;
    isOpeningOrClosing = true;
    _animator.setBool(AnimString, true);
    DoorTrigger.setActive(false);
    DoorTrigger2.setActive(false);
    DoorTrigger3.setActive(true);
    DoorTrigger4.setActive(true);
    second -= 1.0f;
    // After start sets 1.5, the first Open gives 1.5 - 1.0 = 0.5, which already passes; later
    // calls only lower it further.
    if (second <= 1.0f) {
        if (game::DoorTrigger* t = trig.get()) t->OPN_BTN.setActive(false);
    }
    doorOpen.playOneShot(openClip, openFloat);
    OpenButton.setActive(false);
    startRoutine(CheckAnimationState());
    Box.setTrigger(true);
}

void Door::Close() {
    if (isOpeningOrClosing) return;
    isOpeningOrClosing = true;
    _animator.setBool(AnimString, false);
    doorClose.playOneShot(closeClip, closeFloat);
    DoorTrigger.setActive(true);
    DoorTrigger2.setActive(true);
    DoorTrigger3.setActive(false);
    DoorTrigger4.setActive(false);
    CloseButton.setActive(false);
    startRoutine(CheckAnimationState());
    Box.setTrigger(false);
}

dusk::Routine Door::CheckAnimationState() {
    // Gives the state machine time to leave the state it was in.
    co_await dusk::WaitForSeconds{0.1f};
    while (_animator.normalizedTime() < 1.0f) co_await dusk::NextFrame{};
    isOpeningOrClosing = false;
}

}  // namespace dusk::game
