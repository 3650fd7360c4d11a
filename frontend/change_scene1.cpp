/*
 * Loads the scene named in `DayScene` without checking which collider entered.
 */
#include "frontend/change_scene1.h"

#include "platform/services.h"

namespace dusk::game {

void ChangeScene1::onTriggerEnter(dusk::Collider) { dusk::Scenes::load(DayScene); }

}  // namespace dusk::game
