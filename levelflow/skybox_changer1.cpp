/*
 * Undoes the night change on any entry and arms the night volume again.
 */
#include "levelflow/skybox_changer1.h"

#include "platform/services.h"

namespace dusk::game {

void SkyboxChanger1::onTriggerEnter(dusk::Collider) {
    dusk::Rendering::setSkybox(day);
    // A fixed value: `SkyboxChanger` does not save the intensity it replaces.
    GameLight.setIntensity(1.3f);
    Trigger_1.setActive(true);
    Trigger_2.setActive(false);
    bird_Sound_Normal.play();
}

}  // namespace dusk::game
