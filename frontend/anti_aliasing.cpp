/*
 * Each handler, named for the count being left, applies the next and swaps the buttons.
 */
#include "frontend/anti_aliasing.h"

#include "platform/services.h"

namespace dusk::game {

void AntiAliasing::TWOX() {
    dusk::Quality::setAntiAliasing(8);
    EIGHT.setActive(true);
    TWO.setActive(false);
}

void AntiAliasing::EIGHTX() {
    dusk::Quality::setAntiAliasing(4);
    FOUR.setActive(true);
    EIGHT.setActive(false);
}

// Leaving 4 samples sets 2, which closes the cycle: TWO replaces FOUR.
void AntiAliasing::FOURX() {
    dusk::Quality::setAntiAliasing(2);
    TWO.setActive(true);
    FOUR.setActive(false);
}

}  // namespace dusk::game
