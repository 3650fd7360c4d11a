#pragma once
// `PostOnOff`: the post-processing switch. Switching on only asks (the
// confirmation panel's answers are `PostProcess`'s); switching off swaps the
// cameras back at once.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class PostOnOff : public dusk::Script {
public:
    dusk::GameObject WarningPanel;  // the confirmation panel
    dusk::Camera NormalCamera;
    dusk::GameObject PostCamera;
    dusk::GameObject ON_BTN;
    dusk::GameObject OFF_BTN;

    void On();
    void Off();

    static constexpr auto fields = std::tuple{
        dusk::field<&PostOnOff::WarningPanel>("WarningPanel"),
        dusk::field<&PostOnOff::NormalCamera>("NormalCamera"),
        dusk::field<&PostOnOff::PostCamera>("PostCamera"),
        dusk::field<&PostOnOff::ON_BTN>("ON_BTN"),
        dusk::field<&PostOnOff::OFF_BTN>("OFF_BTN"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&PostOnOff::On>("On"),
        dusk::action<&PostOnOff::Off>("Off"),
    };
};

}  // namespace dusk::game
