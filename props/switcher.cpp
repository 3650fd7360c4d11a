/*
 * Offers a button while the centre ray hits a switch; the press clears the flag that update tests,
 * so the offer ends.
 */
#include "props/switcher.h"

#include "platform/services.h"
#include "props/look_ray.h"

namespace dusk::game {

void Switcher::update() {
    const dusk::GameObject hit = centreHit(cam, Distance);
    button.setActive(hit.valid() && hit.compareTag("switch") && isOpen);
}

void Switcher::ButtonClick() {
    wall_close.setActive(false);
    wall_open.setActive(true);
    isOpen = false;
    SwitchAnim.setBool(SwitchString, true);
}

}  // namespace dusk::game
