/*
 * Toggles a television between two states: Open and Close write the same six objects with opposite
 * values, so repeating either call changes nothing further.
 */
#include "props/tv_open.h"

namespace dusk::game {

void tvOpen::Open() {
    CloseTrigger.setActive(true);
    OpenTrigger.setActive(false);
    BTN_Open.setActive(false);
    BTN_Close.setActive(true);
    RetroTV.setActive(false);
    RetroTV1.setActive(true);
}

void tvOpen::Close() {
    CloseTrigger.setActive(false);
    OpenTrigger.setActive(true);
    BTN_Open.setActive(true);
    BTN_Close.setActive(false);
    RetroTV.setActive(true);
    RetroTV1.setActive(false);
}

}  // namespace dusk::game
