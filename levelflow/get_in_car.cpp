#include "levelflow/get_in_car.h"

#include "platform/services.h"

namespace dusk::game {

void GetInCar::onTriggerEnter(dusk::Collider) { Button.setActive(true); }

// Leaving hides the button but does not stop a fade already under way.
void GetInCar::onTriggerExit(dusk::Collider) { Button.setActive(false); }

void GetInCar::GetInCar1() {
    Fade.setActive(true);
    secondDeincrease = true;
}

// The player may not drive yet; the text stays for good.
void GetInCar::GetInCar2() { Text_CantDrive.setActive(true); }

void GetInCar::update() {
    if (second <= 0) {
        dusk::Scenes::load(PoliceScene);
        dusk::Log::write("LOADED");
    }
    if (secondDeincrease) second -= dusk::Time::deltaTime();
}

}  // namespace dusk::game
