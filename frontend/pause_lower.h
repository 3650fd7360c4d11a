#pragma once
// `pause`: the pause menu of a level with a key display, a countdown and a
// gun. Pausing also hides the level's hint panel, which resuming leaves
// hidden. The way back to the main menu shows a loading panel and switches a
// level object off at once, long before the loader replaces the level.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class pause : public dusk::Script {
public:
    dusk::GameObject pausePNL;
    dusk::GameObject optionsPNL;
    dusk::GameObject loader;  // loading panel to the main menu
    dusk::GameObject joystick;  // touch HUD
    dusk::GameObject look;
    dusk::GameObject jump;
    dusk::GameObject sprint;
    dusk::GameObject paus;
    dusk::GameObject tipPanel;  // the level's hint panel
    dusk::GameObject Key;       // touch HUD: the key display
    dusk::GameObject Times;     // the level's countdown display
    dusk::GameObject Shoot;     // touch HUD
    dusk::GameObject Trigger;   // switched off when leaving for the main menu

    void Pause();
    void Resume();
    void Options();
    void OptionsBack();
    void MainMenu();

    static constexpr auto fields = std::tuple{
        dusk::field<&pause::pausePNL>("pausePNL"),
        dusk::field<&pause::optionsPNL>("optionsPNL"),
        dusk::field<&pause::loader>("loader"),
        dusk::field<&pause::joystick>("joystick"),
        dusk::field<&pause::look>("look"),
        dusk::field<&pause::jump>("jump"),
        dusk::field<&pause::sprint>("sprint"),
        dusk::field<&pause::paus>("paus"),
        dusk::field<&pause::tipPanel>("tipPanel"),
        dusk::field<&pause::Key>("Key"),
        dusk::field<&pause::Times>("Times"),
        dusk::field<&pause::Shoot>("Shoot"),
        dusk::field<&pause::Trigger>("Trigger"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&pause::Pause>("Pause"),
        dusk::action<&pause::Resume>("Resume"),
        dusk::action<&pause::Options>("Options"),
        dusk::action<&pause::OptionsBack>("OptionsBack"),
        dusk::action<&pause::MainMenu>("MainMenu"),
    };
};

}  // namespace dusk::game
