/*
 * Passes the given volume to each source in turn; an empty list changes nothing.
 */
#include "frontend/sound_slider.h"

namespace dusk::game {

void SoundSlider::SesSeviyesiniGuncelle(float sesSeviyesi) {
    for (const auto& source : sesler) source.setVolume(sesSeviyesi);
}

}  // namespace dusk::game
