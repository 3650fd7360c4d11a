/*
 * Names each handler after the level being left: `HighSelect` hides High, shows Medium and sets
 * level 1, while `LowSelect` wraps round to level 2.
 */
#include "frontend/graphic_select.h"

#include "platform/services.h"

namespace dusk::game {

void GraphicSelect::HighSelect() {
    High.setActive(false);
    Medium.setActive(true);
    dusk::Quality::setLevel(1);
}

void GraphicSelect::MediumSelect() {
    Medium.setActive(false);
    Low.setActive(true);
    dusk::Quality::setLevel(0);
}

void GraphicSelect::LowSelect() {
    Low.setActive(false);
    High.setActive(true);
    dusk::Quality::setLevel(2);
}

}  // namespace dusk::game
