#pragma once
// `trigger`: an exit with a button: the button shows while something is in the
// volume, and pressing it shows the loading panel, silences the ambience and
// takes the volume and the controls away.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class trigger : public dusk::Script {
public:
    dusk::GameObject btn;
    dusk::GameObject loader;
    dusk::GameObject triggerself;
    dusk::GameObject ambient;
    dusk::GameObject joystick;
    dusk::GameObject look;
    dusk::GameObject pause;
    dusk::GameObject run;
    dusk::GameObject jump;

    void onTriggerEnter(dusk::Collider other);
    void onTriggerExit(dusk::Collider other);
    void Use();

    static constexpr auto fields = std::tuple{
        dusk::field<&trigger::btn>("btn"),
        dusk::field<&trigger::loader>("loader"),
        dusk::field<&trigger::triggerself>("triggerself"),
        dusk::field<&trigger::ambient>("ambient"),
        dusk::field<&trigger::joystick>("joystick"),
        dusk::field<&trigger::look>("look"),
        dusk::field<&trigger::pause>("pause"),
        dusk::field<&trigger::run>("run"),
        dusk::field<&trigger::jump>("jump"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&trigger::Use>("Use"),
    };
};

}  // namespace dusk::game
