#include "frontend/change_scene.h"

#include "platform/services.h"

namespace dusk::game {

// Whatever enters, a thrown object as much as the player, changes the scene.
void ChangeScene::onTriggerEnter(dusk::Collider) { dusk::Scenes::load(NightScene); }

}  // namespace dusk::game
