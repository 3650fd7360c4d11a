/*
 * Adds up frame times until a delay is reached, then switches one object on a single time.
 */
#include "levelflow/music_controller.h"

#include "platform/services.h"

namespace dusk::game {

void MusicController::update() {
    if (musicStarted) return;
    elapsedTime += dusk::Time::deltaTime();
    // With a delay of 2 and frames of 0.3 s, this first holds on the seventh frame, at about 2.1
    // s.
    if (elapsedTime >= delay) {
        audioSource.setActive(true);
        musicStarted = true;
    }
}

}  // namespace dusk::game
