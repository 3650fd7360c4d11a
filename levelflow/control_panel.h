#pragma once
// `ControlPanel`: the panel that opens the exit door: its button and volume go
// and the door's state machine, off until now, is switched on to play.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class ControlPanel : public dusk::Script {
public:
    dusk::Animator ExitDoor;
    dusk::GameObject OPN_BTN;
    dusk::GameObject Trigger;

    void ControlThePanel();

    static constexpr auto fields = std::tuple{
        dusk::field<&ControlPanel::ExitDoor>("ExitDoor"),
        dusk::field<&ControlPanel::OPN_BTN>("OPN_BTN"),
        dusk::field<&ControlPanel::Trigger>("Trigger"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&ControlPanel::ControlThePanel>("ControlThePanel"),
    };
};

}  // namespace dusk::game
