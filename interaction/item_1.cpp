/*
 * Turns collision events into single landings, with `isFalling` as the latch between the begin and
 * end handlers.
 */
#include "interaction/item_1.h"

#include "interaction/pick_up_script.h"
#include "platform/audio.h"

namespace dusk::game {

void Item_1::start() { rb = gameObject().getComponent<dusk::Rigidbody>(); }

void Item_1::onCollisionBegin(const dusk::Collision& collision) {
    // A body only set down (speed 0.1 or less) makes no landing.
    if (!collision.gameObject.compareTag("Ground") || isFalling || !(rb.velocity().length() > 0.1f)) return;
    // Stays raised until a ground contact ends, so touching a second ground object meanwhile
    // reports nothing.
    isFalling = true;
    dusk::Audio::playClipAtPoint(fallSound, transform().position());
    // Without a `PickUpScript` the landing still sounds and only the flags are left alone.
    if (PickUpScript* p = pickUp.get()) {
        p->crowbarTake = false;
        p->yellowKeyTake = false;
        p->SilverKeyTake = false;
        p->RedKeyTake = false;
        p->Key_2 = false;
        p->ShovelTake = false;
        p->HammerTake = false;
    }
}

void Item_1::onCollisionEnd(const dusk::Collision& collision) {
    if (collision.gameObject.compareTag("Ground")) isFalling = false;
}

}  // namespace dusk::game
