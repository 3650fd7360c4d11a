#pragma once
// `PauseScript`: the house levels' pause menu, with four quality buttons. The
// way back to the main menu also switches the enemy off at once, so that it
// cannot reach the player while the loading panel counts down.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class PauseScript : public dusk::Script {
public:
    dusk::GameObject PausePanel;
    dusk::GameObject OptionsPanel;
    dusk::GameObject Joystick;  // touch HUD
    dusk::GameObject LookAround;
    dusk::GameObject Jump;
    dusk::GameObject Interact;
    dusk::GameObject Run;
    dusk::GameObject Aim;
    dusk::GameObject LoadingPanel;  // loading panel to the main menu
    dusk::GameObject PauseButton;   // touch HUD
    dusk::GameObject Winston;       // the enemy

    void PauseMenu();
    void ResumeGame();
    void Options();
    void OptionsBack();
    void MainMenu();
    void Ultra();
    void High();
    void Medium();
    void Low();

    static constexpr auto fields = std::tuple{
        dusk::field<&PauseScript::PausePanel>("PausePanel"),
        dusk::field<&PauseScript::OptionsPanel>("OptionsPanel"),
        dusk::field<&PauseScript::Joystick>("Joystick"),
        dusk::field<&PauseScript::LookAround>("LookAround"),
        dusk::field<&PauseScript::Jump>("Jump"),
        dusk::field<&PauseScript::Interact>("Interact"),
        dusk::field<&PauseScript::Run>("Run"),
        dusk::field<&PauseScript::Aim>("Aim"),
        dusk::field<&PauseScript::LoadingPanel>("LoadingPanel"),
        dusk::field<&PauseScript::PauseButton>("PauseButton"),
        dusk::field<&PauseScript::Winston>("Winston"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&PauseScript::PauseMenu>("PauseMenu"),
        dusk::action<&PauseScript::ResumeGame>("ResumeGame"),
        dusk::action<&PauseScript::Options>("Options"),
        dusk::action<&PauseScript::OptionsBack>("OptionsBack"),
        dusk::action<&PauseScript::MainMenu>("MainMenu"),
        dusk::action<&PauseScript::Ultra>("Ultra"),
        dusk::action<&PauseScript::High>("High"),
        dusk::action<&PauseScript::Medium>("Medium"),
        dusk::action<&PauseScript::Low>("Low"),
    };

private:
    void showHud(bool shown) const;
};

}  // namespace dusk::game
