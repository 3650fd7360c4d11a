#include "frontend/pause_upper.h"

#include "platform/services.h"

namespace dusk::game {

void Pause::showHud(bool shown) const {
    Joystick.setActive(shown);
    LookPad.setActive(shown);
    Jump_BTN.setActive(shown);
    Settings_BTN.setActive(shown);
    Run_BTN.setActive(shown);
    Pause_BTN.setActive(shown);
}

// Runs while paused too: every-frame hooks still run at time scale 0, so the
// key is seen. Escape pauses without touching the HUD or the backdrop.
void Pause::update() {
    if (dusk::Input::keyDown("Escape")) {
        PausePanel.setActive(true);
        dusk::Time::setTimeScale(0);
    }
}

void Pause::PauseGame() {
    PausePanel.setActive(true);
    dusk::Time::setTimeScale(0);
    showHud(false);
    Pause_BG.setActive(true);
}

void Pause::Resume() {
    PausePanel.setActive(false);
    dusk::Time::setTimeScale(1);
    Pause_BG.setActive(false);
    showHud(true);
}

void Pause::Options() {
    OptionsPanel.setActive(true);
    PausePanel.setActive(false);
    Pause_BG.setActive(true);
}

// The load takes effect at the end of the frame, so the steps after it run.
void Pause::MainMenu() {
    dusk::Scenes::load(Menu);
    dusk::Time::setTimeScale(1);
    dusk::TouchCursor::setLockMode(dusk::CursorLock::Confined);
    dusk::TouchCursor::setVisible(true);
}

}  // namespace dusk::game
