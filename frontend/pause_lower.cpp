#include "frontend/pause_lower.h"

#include "platform/services.h"

namespace dusk::game {

void pause::Pause() {
    dusk::Time::setTimeScale(0);
    pausePNL.setActive(true);
    joystick.setActive(false);
    look.setActive(false);
    jump.setActive(false);
    sprint.setActive(false);
    paus.setActive(false);
    tipPanel.setActive(false);
    Times.setActive(false);
    Shoot.setActive(false);
    Key.setActive(false);
}

// The hint panel stays hidden: a hint once paused away is not shown again.
void pause::Resume() {
    dusk::Time::setTimeScale(1);
    pausePNL.setActive(false);
    joystick.setActive(true);
    look.setActive(true);
    jump.setActive(true);
    sprint.setActive(true);
    paus.setActive(true);
    Times.setActive(true);
    Shoot.setActive(true);
    Key.setActive(true);
}

void pause::Options() {
    optionsPNL.setActive(true);
    pausePNL.setActive(false);
}

void pause::OptionsBack() {
    optionsPNL.setActive(false);
    pausePNL.setActive(true);
}

// Time runs again first, so that the loader's delay counts down.
void pause::MainMenu() {
    dusk::Time::setTimeScale(1);
    loader.setActive(true);
    Key.setActive(false);
    Trigger.setActive(false);
}

}  // namespace dusk::game
