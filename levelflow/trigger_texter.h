#pragma once
// `TriggerTexter`: two texts in turn while the controls are withheld. The first
// stays `second` seconds, the second `otherSecond` more; then the controls come
// back. Both tests run in every frame, so once done the controls are given back
// in every frame while the script stays active.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class TriggerTexter : public dusk::Script {
public:
    dusk::GameObject Text_1;
    dusk::GameObject Text_2;
    float second = 2;
    float otherSecond = 4;
    bool inTrigger = false;
    bool SecondThing = false;
    dusk::GameObject Joystick;
    dusk::GameObject Panel;
    dusk::GameObject Run;
    dusk::GameObject Jump;
    dusk::GameObject Pause;
    dusk::GameObject Shoot;

    void onTriggerEnter(dusk::Collider other);
    void update();

    static constexpr auto fields = std::tuple{
        dusk::field<&TriggerTexter::Text_1>("Text_1"),
        dusk::field<&TriggerTexter::Text_2>("Text_2"),
        dusk::field<&TriggerTexter::second>("second"),
        dusk::field<&TriggerTexter::otherSecond>("otherSecond"),
        dusk::field<&TriggerTexter::inTrigger>("inTrigger", dusk::runtime),
        dusk::field<&TriggerTexter::SecondThing>("SecondThing", dusk::runtime),
        dusk::field<&TriggerTexter::Joystick>("Joystick"),
        dusk::field<&TriggerTexter::Panel>("Panel"),
        dusk::field<&TriggerTexter::Run>("Run"),
        dusk::field<&TriggerTexter::Jump>("Jump"),
        dusk::field<&TriggerTexter::Pause>("Pause"),
        dusk::field<&TriggerTexter::Shoot>("Shoot"),
    };
    static constexpr auto actions = std::tuple{};
};

}  // namespace dusk::game
