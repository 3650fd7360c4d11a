/*
 * Ties a pause panel, an options panel and the touch HUD to the game's time scale. `PauseGame` and
 * `Resume` are opposites, and the options actions work between them, swapping panels without
 * touching time or the HUD. No paused flag is kept: the state lives in the time scale and in which
 * objects are active.
 */
#pragma once
// `PauseS`: the parkour courses' pause menu, with three quality buttons.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class PauseS : public dusk::Script {
public:
    dusk::GameObject PauseUI;
    dusk::GameObject OptionsUI;
    dusk::GameObject Loader;  // loading panel to the main menu
    dusk::GameObject joystick;  // touch HUD
    dusk::GameObject look;
    dusk::GameObject jump;
    dusk::GameObject paus;
    dusk::GameObject run;

    void PauseGame();
    void Resume();
    void Options();
    void OptionsBack();
    void Back();
    void Low();
    void Medium();
    void High();

    static constexpr auto fields = std::tuple{
        dusk::field<&PauseS::PauseUI>("PauseUI"),
        dusk::field<&PauseS::OptionsUI>("OptionsUI"),
        dusk::field<&PauseS::Loader>("Loader"),
        dusk::field<&PauseS::joystick>("joystick"),
        dusk::field<&PauseS::look>("look"),
        dusk::field<&PauseS::jump>("jump"),
        dusk::field<&PauseS::paus>("paus"),
        dusk::field<&PauseS::run>("run"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&PauseS::PauseGame>("PauseGame"),
        dusk::action<&PauseS::Resume>("Resume"),
        dusk::action<&PauseS::Options>("Options"),
        dusk::action<&PauseS::OptionsBack>("OptionsBack"),
        dusk::action<&PauseS::Back>("Back"),
        dusk::action<&PauseS::Low>("Low"),
        dusk::action<&PauseS::Medium>("Medium"),
        dusk::action<&PauseS::High>("High"),
    };

private:
    // Not listed in `actions`, as it is only a helper for `PauseGame` and `Resume`. A new HUD
    // object has to be added to it to be hidden and restored.
    void showHud(bool shown) const;
};

}  // namespace dusk::game
