#pragma once
// `EndInTrigger`: where the player reaches safety: the controls go, a fade-in
// covers the screen and the enemy is taken out of the level.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class EndInTrigger : public dusk::Script {
public:
    dusk::GameObject joystick;
    dusk::GameObject look;
    dusk::GameObject jump;
    dusk::GameObject sprint;
    dusk::GameObject paus;
    dusk::GameObject FadeIn;
    dusk::GameObject Enemy;

    void onTriggerEnter(dusk::Collider other);

    static constexpr auto fields = std::tuple{
        dusk::field<&EndInTrigger::joystick>("joystick"),
        dusk::field<&EndInTrigger::look>("look"),
        dusk::field<&EndInTrigger::jump>("jump"),
        dusk::field<&EndInTrigger::sprint>("sprint"),
        dusk::field<&EndInTrigger::paus>("paus"),
        dusk::field<&EndInTrigger::FadeIn>("FadeIn"),
        dusk::field<&EndInTrigger::Enemy>("Enemy"),
    };
    static constexpr auto actions = std::tuple{};
};

}  // namespace dusk::game
