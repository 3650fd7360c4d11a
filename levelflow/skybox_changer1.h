#pragma once
// `SkyboxChanger1`: the volume that turns the level back to day: day sky, the
// main light at 1.3, the night volume on and this one off, the birdsong again.

#include <tuple>

#include "platform/audio.h"
#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class SkyboxChanger1 : public dusk::Script {
public:
    dusk::Material day;
    dusk::Material night;
    dusk::Light GameLight;
    dusk::GameObject Trigger_1;
    dusk::GameObject Trigger_2;
    dusk::AudioSource bird_Sound_Normal;

    void onTriggerEnter(dusk::Collider other);

    static constexpr auto fields = std::tuple{
        dusk::field<&SkyboxChanger1::day>("day"),
        dusk::field<&SkyboxChanger1::night>("night"),
        dusk::field<&SkyboxChanger1::GameLight>("GameLight"),
        dusk::field<&SkyboxChanger1::Trigger_1>("Trigger_1"),
        dusk::field<&SkyboxChanger1::Trigger_2>("Trigger_2"),
        dusk::field<&SkyboxChanger1::bird_Sound_Normal>("bird_Sound_Normal"),
    };
    static constexpr auto actions = std::tuple{};
};

}  // namespace dusk::game
