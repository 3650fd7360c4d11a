#pragma once
// `FinishTrigger`: the finish volume of a level that ends in a dialog. Whatever
// enters takes the controls and starts a fade; `secondFade` seconds later the
// fade gives way to the dialog and its sound. The end test does not look at the
// run flag, so once the time is spent the end step runs in every frame while the
// script is active (a `Collider` that is the script's own object stops it).

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class FinishTrigger : public dusk::Script {
public:
    dusk::GameObject Joystick;
    dusk::GameObject LookPad;
    dusk::GameObject Jump_BTN;
    dusk::GameObject Run_BTN;
    dusk::GameObject Pause_BTN;
    dusk::GameObject Fade;
    float secondFade = 3;
    bool fade = false;
    dusk::GameObject Dialog;
    dusk::GameObject DialogThing;
    dusk::GameObject BRDSOUND;
    dusk::GameObject DIALOGSND;
    dusk::GameObject Collider;

    void onTriggerEnter(dusk::Collider other);
    void update();

    static constexpr auto fields = std::tuple{
        dusk::field<&FinishTrigger::Joystick>("Joystick"),
        dusk::field<&FinishTrigger::LookPad>("LookPad"),
        dusk::field<&FinishTrigger::Jump_BTN>("Jump_BTN"),
        dusk::field<&FinishTrigger::Run_BTN>("Run_BTN"),
        dusk::field<&FinishTrigger::Pause_BTN>("Pause_BTN"),
        dusk::field<&FinishTrigger::Fade>("Fade"),
        dusk::field<&FinishTrigger::secondFade>("secondFade"),
        dusk::field<&FinishTrigger::fade>("fade", dusk::runtime),
        dusk::field<&FinishTrigger::Dialog>("Dialog"),
        dusk::field<&FinishTrigger::DialogThing>("DialogThing"),
        dusk::field<&FinishTrigger::BRDSOUND>("BRDSOUND"),
        dusk::field<&FinishTrigger::DIALOGSND>("DIALOGSND"),
        dusk::field<&FinishTrigger::Collider>("Collider"),
    };
    static constexpr auto actions = std::tuple{};
};

}  // namespace dusk::game
