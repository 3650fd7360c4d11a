/*
 * Measures the distance between the two positions each frame; at exactly `musicDistance` the sound
 * is stopped.
 */
#include "enemies/enemy_music.h"

#include "platform/math.h"

namespace dusk::game {

void EnemyMusic::update() {
    const float d = dusk::distance(transform().position(), player.position());
    if (d < musicDistance)
        audioSource.play();
    else
        audioSource.stop();
}

}  // namespace dusk::game
