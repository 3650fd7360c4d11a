/*
 * Turns the scene to night on any entry and hands over to the day volume.
 */
#include "levelflow/skybox_changer.h"

#include "platform/services.h"

namespace dusk::game {

void SkyboxChanger::onTriggerEnter(dusk::Collider) {
    dusk::Rendering::setSkybox(night);
    // The light object stays active at intensity 0, so `SkyboxChanger1` only has to raise the
    // value.
    GameLight.setIntensity(0);
    Trigger_1.setActive(false);
    Trigger_2.setActive(true);
    bird_Sound_Normal.stop();
}

}  // namespace dusk::game
