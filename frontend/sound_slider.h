#pragma once
// `SoundSlider`: the volume slider. Its value goes unchanged to every listed
// audio source; sources not in the list keep their own volume.

#include <tuple>
#include <vector>

#include "platform/audio.h"
#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class SoundSlider : public dusk::Script {
public:
    dusk::Slider sesSlider;                // the slider itself; nothing reads it
    std::vector<dusk::AudioSource> sesler;  // the sources it sets

    void SesSeviyesiniGuncelle(float sesSeviyesi);

    static constexpr auto fields = std::tuple{
        dusk::field<&SoundSlider::sesSlider>("sesSlider"),
        dusk::field<&SoundSlider::sesler>("sesler"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&SoundSlider::SesSeviyesiniGuncelle>("SesSeviyesiniGuncelle"),
    };
};

}  // namespace dusk::game
