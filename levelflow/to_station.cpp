#include "levelflow/to_station.h"

#include "platform/services.h"

namespace dusk::game {

void ToStation::onTriggerEnter(dusk::Collider) { Button.setActive(true); }

// Leaving hides the button but does not stop a fade already under way.
void ToStation::onTriggerExit(dusk::Collider) { Button.setActive(false); }

void ToStation::GetInCar1() {
    Fade.setActive(true);
    secondDeincrease = true;
}

void ToStation::update() {
    if (secondDeincrease) second -= dusk::Time::deltaTime();
    if (second <= 0) {
        EndPanel.setActive(true);
        Fade.setActive(false);
    }
}

}  // namespace dusk::game
