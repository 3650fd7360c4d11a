#pragma once
// `UIOpen`: gives the controls after the opening panel: `second` seconds after
// its object is first active the controls show and the panel goes. The step
// repeats in every later frame unless the panel is this script's own object.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class UIOpen : public dusk::Script {
public:
    dusk::GameObject Joystick;
    dusk::GameObject Panel;
    dusk::GameObject Run;
    dusk::GameObject Jump;
    dusk::GameObject Pause;
    dusk::GameObject UIOpener;
    float second = 4;

    void update();

    static constexpr auto fields = std::tuple{
        dusk::field<&UIOpen::Joystick>("Joystick"),
        dusk::field<&UIOpen::Panel>("Panel"),
        dusk::field<&UIOpen::Run>("Run"),
        dusk::field<&UIOpen::Jump>("Jump"),
        dusk::field<&UIOpen::Pause>("Pause"),
        dusk::field<&UIOpen::UIOpener>("UIOpener"),
        dusk::field<&UIOpen::second>("second"),
    };
    static constexpr auto actions = std::tuple{};
};

}  // namespace dusk::game
