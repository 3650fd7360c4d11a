#pragma once
// `ExplosionTrigger`: the player walking in takes the touch HUD and the
// health label away and brings the explosion sound and a black screen. The
// script brings nothing back.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class ExplosionTrigger : public dusk::Script {
public:
    dusk::GameObject AudioExplosion;
    dusk::GameObject Joystick;
    dusk::GameObject Panel;
    dusk::GameObject Run;
    dusk::GameObject Jump;
    dusk::GameObject Pause;
    dusk::GameObject Shoot;
    dusk::GameObject Black;
    dusk::GameObject Text_Health;

    void onTriggerEnter(dusk::Collider other);

    static constexpr auto fields = std::tuple{
        dusk::field<&ExplosionTrigger::AudioExplosion>("AudioExplosion"),
        dusk::field<&ExplosionTrigger::Joystick>("Joystick"),
        dusk::field<&ExplosionTrigger::Panel>("Panel"),
        dusk::field<&ExplosionTrigger::Run>("Run"),
        dusk::field<&ExplosionTrigger::Jump>("Jump"),
        dusk::field<&ExplosionTrigger::Pause>("Pause"),
        dusk::field<&ExplosionTrigger::Shoot>("Shoot"),
        dusk::field<&ExplosionTrigger::Black>("Black"),
        dusk::field<&ExplosionTrigger::Text_Health>("Text_Health"),
    };
};

}  // namespace dusk::game
