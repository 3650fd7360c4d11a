/*
 * Only switches objects on or off, so picking again leaves the same result.
 */
#include "enemies/pick_gun.h"

namespace dusk::game {

void PickGun::Pick() {
    Dropped_Rifle.setActive(false);
    Hand_Rifle.setActive(true);
    Shoot_Button.setActive(true);
    Text_Health.setActive(true);
    Door_Trigger.setActive(true);
    Pick_Button.setActive(false);
}

}  // namespace dusk::game
