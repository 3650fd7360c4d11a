#pragma once
// `Menu`: the smaller main menu. One play button that shows the single loading
// panel, an options panel with a quality choice and a switch for an on-screen
// frame counter, and an exit button.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class Menu : public dusk::Script {
public:
    dusk::GameObject MenuPanel;
    dusk::GameObject OptionsPanel;
    dusk::GameObject LoadingPanel;  // carries a loader
    dusk::GameObject FPSCounter;
    dusk::GameObject OffButton;
    dusk::GameObject OnButton;

    void Play();
    void Options();
    /// The quality level index the button passes (0 Low ... 3 Ultra).
    void Graphics(int qualityIndex);
    void Back();
    void OffFPS();
    void OnFPS();
    void Exit();
    void BackOptions();

    static constexpr auto fields = std::tuple{
        dusk::field<&Menu::MenuPanel>("MenuPanel"),
        dusk::field<&Menu::OptionsPanel>("OptionsPanel"),
        dusk::field<&Menu::LoadingPanel>("LoadingPanel"),
        dusk::field<&Menu::FPSCounter>("FPSCounter"),
        dusk::field<&Menu::OffButton>("OffButton"),
        dusk::field<&Menu::OnButton>("OnButton"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&Menu::Play>("Play"),
        dusk::action<&Menu::Options>("Options"),
        dusk::action<&Menu::Graphics>("Graphics"),
        dusk::action<&Menu::Back>("Back"),
        dusk::action<&Menu::OffFPS>("OffFPS"),
        dusk::action<&Menu::OnFPS>("OnFPS"),
        dusk::action<&Menu::Exit>("Exit"),
        dusk::action<&Menu::BackOptions>("BackOptions"),
    };
};

}  // namespace dusk::game
