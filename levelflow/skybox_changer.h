#pragma once
// `SkyboxChanger`: the volume that turns the level to night: night sky, the main
// light out, this volume off and the day volume on, the birdsong stopped.

#include <tuple>

#include "platform/audio.h"
#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class SkyboxChanger : public dusk::Script {
public:
    dusk::Material day;
    dusk::Material night;
    dusk::Light GameLight;
    dusk::GameObject Trigger_1;
    dusk::GameObject Trigger_2;
    dusk::AudioSource bird_Sound_Normal;

    void onTriggerEnter(dusk::Collider other);

    static constexpr auto fields = std::tuple{
        dusk::field<&SkyboxChanger::day>("day"),
        dusk::field<&SkyboxChanger::night>("night"),
        dusk::field<&SkyboxChanger::GameLight>("GameLight"),
        dusk::field<&SkyboxChanger::Trigger_1>("Trigger_1"),
        dusk::field<&SkyboxChanger::Trigger_2>("Trigger_2"),
        dusk::field<&SkyboxChanger::bird_Sound_Normal>("bird_Sound_Normal"),
    };
    static constexpr auto actions = std::tuple{};
};

}  // namespace dusk::game
