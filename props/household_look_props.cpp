#include "props/household_look_props.h"

#include "platform/math.h"
#include "platform/physics.h"
#include "platform/services.h"

namespace dusk::game {
namespace {

/// The nearest collider along the camera's ray through the screen centre,
/// unlimited in length, on the engine's default query layers; its object is
/// returned when it lies within `maxDistance`, else a null handle.
dusk::GameObject centreHit(const dusk::Camera& cam, float maxDistance) {
    // The halves are whole pixels, as the screen reports them.
    const dusk::Vec3 centre{static_cast<float>(dusk::Screen::width() / 2),
                            static_cast<float>(dusk::Screen::height() / 2), 0};
    const dusk::Ray ray = cam.screenPointToRay(centre);
    dusk::RaycastHit hit;
    if (!dusk::Physics::raycast(ray.origin, ray.direction, dusk::Physics::kInfinity, &hit)) return {};
    if (hit.distance > maxDistance) return {};
    return hit.collider.gameObject();
}

}  // namespace

void Couch::update() {
    const dusk::GameObject hit = centreHit(cam, rayDistance);
    const bool show = hit.valid() && hit.layer() == dusk::Physics::layerIndex("couch") && isOpen;
    button_1.setActive(show);
}

void Couch::OnButtonClick_1() {
    AnimOpen.setBool(SwiftCouch, true);
    isOpen = false;
}

void CouchButton::update() {
    const dusk::GameObject hit = centreHit(raycastCamera, maxDistance);
    button.setActive(hit.valid() && hit.compareTag("button") && isOpen);
}

void CouchButton::OnButtonClick() {
    isOpen = false;
    barriers.setActive(false);
    button_red.setActive(false);
    button_blue.setActive(true);
    button.setActive(false);
    dusk::Log::write("HIM");
}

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
