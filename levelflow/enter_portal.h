#pragma once
// `EnterPortal`: an exit volume. Whatever enters (a thrown object as much as the
// player) shows the loading panel at once and a fade over it, and takes the
// player's controls away; the panel's loader brings the next scene.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class EnterPortal : public dusk::Script {
public:
    dusk::GameObject Loader;
    dusk::GameObject Joystick;
    dusk::GameObject LookPad;
    dusk::GameObject Jump_BTN;
    dusk::GameObject Run_BTN;
    dusk::GameObject Pause_BTN;
    dusk::GameObject FADE;

    void onTriggerEnter(dusk::Collider other);

    static constexpr auto fields = std::tuple{
        dusk::field<&EnterPortal::Loader>("Loader"),
        dusk::field<&EnterPortal::Joystick>("Joystick"),
        dusk::field<&EnterPortal::LookPad>("LookPad"),
        dusk::field<&EnterPortal::Jump_BTN>("Jump_BTN"),
        dusk::field<&EnterPortal::Run_BTN>("Run_BTN"),
        dusk::field<&EnterPortal::Pause_BTN>("Pause_BTN"),
        dusk::field<&EnterPortal::FADE>("FADE"),
    };
    static constexpr auto actions = std::tuple{};
};

}  // namespace dusk::game
