/*
 * Stops game time and hides the touch HUD on pause, and undoes both on resume. The options panel
 * takes turns with the pause panel while time stays stopped.
 */
#include "frontend/pause_s.h"

#include "platform/services.h"

namespace dusk::game {

void PauseS::showHud(bool shown) const {
    joystick.setActive(shown);
    look.setActive(shown);
    jump.setActive(shown);
    paus.setActive(shown);
    run.setActive(shown);
}

void PauseS::PauseGame() {
    dusk::Time::setTimeScale(0);
    PauseUI.setActive(true);
    showHud(false);
}

void PauseS::Resume() {
    dusk::Time::setTimeScale(1);
    PauseUI.setActive(false);
    showHud(true);
}

void PauseS::Options() {
    OptionsUI.setActive(true);
    PauseUI.setActive(false);
}

void PauseS::OptionsBack() {
    OptionsUI.setActive(false);
    PauseUI.setActive(true);
}

// Leaving does not pass through `Resume`, so the time scale must be put back to 1 here; the HUD
// stays hidden.
void PauseS::Back() {
    Loader.setActive(true);
    dusk::Time::setTimeScale(1);
}

// Quality applies at once, paused or not.
void PauseS::Low() { dusk::Quality::setLevel(0); }
void PauseS::Medium() { dusk::Quality::setLevel(1); }
void PauseS::High() { dusk::Quality::setLevel(2); }

}  // namespace dusk::game
