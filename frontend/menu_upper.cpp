#include "frontend/menu_upper.h"

#include "platform/services.h"

namespace dusk::game {

void Menu::Play() {
    MenuPanel.setActive(false);
    LoadingPanel.setActive(true);
}

void Menu::Options() {
    OptionsPanel.setActive(true);
    MenuPanel.setActive(false);
}

void Menu::Graphics(int qualityIndex) { dusk::Quality::setLevel(qualityIndex); }

void Menu::Back() {
    OptionsPanel.setActive(false);
    MenuPanel.setActive(true);
}

void Menu::OffFPS() {
    FPSCounter.setActive(false);
    OffButton.setActive(false);
    OnButton.setActive(true);
}

void Menu::OnFPS() {
    FPSCounter.setActive(true);
    OffButton.setActive(true);
    OnButton.setActive(false);
}

void Menu::Exit() {
    // The quit request comes first; the rest of the frame still runs, so the
    // log line is written too.
    dusk::Application::quit();
    dusk::Log::write("Exit");
}

// Kept apart from Back: the options panel's own back button is bound to it.
void Menu::BackOptions() {
    OptionsPanel.setActive(false);
    MenuPanel.setActive(true);
}

}  // namespace dusk::game
