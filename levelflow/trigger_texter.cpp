/*
 * Entering hides the controls and arms a countdown that update runs in two stages, second and then
 * otherSecond.
 */
#include "levelflow/trigger_texter.h"

#include "platform/services.h"

namespace dusk::game {

void TriggerTexter::onTriggerEnter(dusk::Collider) {
    Joystick.setActive(false);
    Panel.setActive(false);
    Run.setActive(false);
    Jump.setActive(false);
    Pause.setActive(false);
    Shoot.setActive(false);
    Text_1.setActive(true);
    inTrigger = true;
}

void TriggerTexter::update() {
    const float dt = dusk::Time::deltaTime();
    if (inTrigger) second -= dt;
    if (second <= 0) {
        Text_1.setActive(false);
        Text_2.setActive(true);
        // Held at zero, so this branch runs again each frame and keeps lowering otherSecond.
        second = 0;
        SecondThing = true;
        // Starts in the frame second ends: 2 s, 4 s and 0.5 s frames hide Text_2 in frame 11.
        otherSecond -= dt;
    } else if (SecondThing) {
        otherSecond -= dt;
    }
    if (otherSecond <= 0) {
        Joystick.setActive(true);
        Panel.setActive(true);
        Run.setActive(true);
        Jump.setActive(true);
        Pause.setActive(true);
        Shoot.setActive(true);
        Text_2.setActive(false);
        otherSecond = 0;
    }
}

}  // namespace dusk::game
