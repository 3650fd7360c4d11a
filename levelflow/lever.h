#pragma once
// `lever`: the lever that ends a timed challenge. Its button shows while
// anything is in the volume; pulling it sets the lever's animation parameter,
// takes the controls, the button and the clock away and covers the screen.

#include <string>
#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class lever : public dusk::Script {
public:
    dusk::Animator anim;
    std::string AnimString;
    dusk::GameObject useBTN;
    dusk::GameObject blackscreen;
    dusk::GameObject joystick;
    dusk::GameObject look;
    dusk::GameObject jump;
    dusk::GameObject paus;
    dusk::GameObject run;
    dusk::GameObject timeleft;

    void onTriggerEnter(dusk::Collider other);
    void onTriggerExit(dusk::Collider other);
    void LeverDown();

    static constexpr auto fields = std::tuple{
        dusk::field<&lever::anim>("anim"),
        dusk::field<&lever::AnimString>("AnimString"),
        dusk::field<&lever::useBTN>("useBTN"),
        dusk::field<&lever::blackscreen>("blackscreen"),
        dusk::field<&lever::joystick>("joystick"),
        dusk::field<&lever::look>("look"),
        dusk::field<&lever::jump>("jump"),
        dusk::field<&lever::paus>("paus"),
        dusk::field<&lever::run>("run"),
        dusk::field<&lever::timeleft>("timeleft"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&lever::LeverDown>("LeverDown"),
    };
};

}  // namespace dusk::game
