#pragma once
// `Pause`: the sandbox's pause menu. The pause button stops game time, hides
// the touch HUD and shows the pause panel over a backdrop; the Escape key of
// the touch controls only shows the pause panel and stops game time (the HUD
// and the backdrop stay as they are). The way back to the main menu loads it
// at once, without a loading panel, and gives the touch controls' cursor back
// to the player. There is no action to leave the options panel: the scene
// data does that itself.

#include <string>
#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class Pause : public dusk::Script {
public:
    dusk::GameObject PausePanel;
    dusk::GameObject OptionsPanel;
    std::string Menu;  // the main-menu scene, loaded at once
    dusk::GameObject Joystick;  // touch HUD
    dusk::GameObject LookPad;
    dusk::GameObject Jump_BTN;
    dusk::GameObject Settings_BTN;
    dusk::GameObject Run_BTN;
    dusk::GameObject Pause_BTN;
    dusk::GameObject Pause_BG;  // backdrop behind the pause and options panels

    void update();

    void PauseGame();
    void Resume();
    void Options();
    void MainMenu();

    static constexpr auto fields = std::tuple{
        dusk::field<&Pause::PausePanel>("PausePanel"),
        dusk::field<&Pause::OptionsPanel>("OptionsPanel"),
        dusk::field<&Pause::Menu>("Menu", dusk::sceneName),
        dusk::field<&Pause::Joystick>("Joystick"),
        dusk::field<&Pause::LookPad>("LookPad"),
        dusk::field<&Pause::Jump_BTN>("Jump_BTN"),
        dusk::field<&Pause::Settings_BTN>("Settings_BTN"),
        dusk::field<&Pause::Run_BTN>("Run_BTN"),
        dusk::field<&Pause::Pause_BTN>("Pause_BTN"),
        dusk::field<&Pause::Pause_BG>("Pause_BG"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&Pause::PauseGame>("PauseGame"),
        dusk::action<&Pause::Resume>("Resume"),
        dusk::action<&Pause::Options>("Options"),
        dusk::action<&Pause::MainMenu>("MainMenu"),
    };

private:
    void showHud(bool shown) const;
};

}  // namespace dusk::game
