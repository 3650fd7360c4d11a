#pragma once
// `Portal`: an exit volume that ends the level on the scene's own end screen;
// whatever enters ends it, and the controls go.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class Portal : public dusk::Script {
public:
    dusk::GameObject EndScreen;
    dusk::GameObject Joystick;
    dusk::GameObject LookPad;
    dusk::GameObject Jump_BTN;
    dusk::GameObject Run_BTN;
    dusk::GameObject Pause_BTN;

    void onTriggerEnter(dusk::Collider other);

    static constexpr auto fields = std::tuple{
        dusk::field<&Portal::EndScreen>("EndScreen"),
        dusk::field<&Portal::Joystick>("Joystick"),
        dusk::field<&Portal::LookPad>("LookPad"),
        dusk::field<&Portal::Jump_BTN>("Jump_BTN"),
        dusk::field<&Portal::Run_BTN>("Run_BTN"),
        dusk::field<&Portal::Pause_BTN>("Pause_BTN"),
    };
    static constexpr auto actions = std::tuple{};
};

}  // namespace dusk::game
