/*
 * Sets the frame rate target and quality level once, in `start`.
 */
#include "frontend/denemegrafik.h"

#include "platform/services.h"

namespace dusk::game {

void denemegrafik::start() {
    dusk::Application::setTargetFrameRate(60);
    dusk::Quality::setLevel(2);
}

}  // namespace dusk::game
