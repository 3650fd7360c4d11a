/*
 * Counts second down each frame, then swaps UIOpener for the controls.
 */
#include "levelflow/ui_open.h"

#include "platform/services.h"

namespace dusk::game {

void UIOpen::update() {
    second -= dusk::Time::deltaTime();
    if (second <= 0) {
        Joystick.setActive(true);
        Panel.setActive(true);
        Run.setActive(true);
        Jump.setActive(true);
        Pause.setActive(true);
        UIOpener.setActive(false);
        // Stops it falling further; the test still passes next frame.
        second = 0;
    }
}

}  // namespace dusk::game
