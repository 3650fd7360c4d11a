/*
 * Switches between play, the pause panel and the options panel, with game time stopped from
 * `PauseMenu` until `ResumeGame` or `MainMenu` sets it back to 1. Quality buttons change neither
 * panels nor time.
 */
#include "frontend/pause_script.h"

#include "platform/services.h"

namespace dusk::game {

// Hides or shows the seven HUD objects together, so that pausing and resuming cannot drift apart.
void PauseScript::showHud(bool shown) const {
    Joystick.setActive(shown);
    LookAround.setActive(shown);
    Jump.setActive(shown);
    Interact.setActive(shown);
    Run.setActive(shown);
    Aim.setActive(shown);
    PauseButton.setActive(shown);
}

void PauseScript::PauseMenu() {
    PausePanel.setActive(true);
    showHud(false);
    dusk::Time::setTimeScale(0);
}

void PauseScript::ResumeGame() {
    PausePanel.setActive(false);
    showHud(true);
    dusk::Time::setTimeScale(1);
}

void PauseScript::Options() {
    PausePanel.setActive(false);
    OptionsPanel.setActive(true);
}

void PauseScript::OptionsBack() {
    PausePanel.setActive(true);
    OptionsPanel.setActive(false);
}

// Time must run again here because `ResumeGame` is not called on this way out.
void PauseScript::MainMenu() {
    LoadingPanel.setActive(true);
    dusk::Time::setTimeScale(1);
    Winston.setActive(false);
}

// Quality applies at once, paused or not.
void PauseScript::Ultra() { dusk::Quality::setLevel(3); }
void PauseScript::High() { dusk::Quality::setLevel(2); }
void PauseScript::Medium() { dusk::Quality::setLevel(1); }
void PauseScript::Low() { dusk::Quality::setLevel(0); }

}  // namespace dusk::game
