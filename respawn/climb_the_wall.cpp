/*
 * Raises the black screen before moving the player, then drops it through a delayed CloseObject.
 */
#include "respawn/climb_the_wall.h"

#include "respawn/hud_switch.h"

namespace dusk::game {

void ClimbTheWall::ClimbTheWallPlease() {
    BlackScreen.setActive(true);
    putAt(Player, SpawnPoint, true);
    invoke("CloseObject", 2.0f);
}

void ClimbTheWall::CloseObject() { BlackScreen.setActive(false); }

}  // namespace dusk::game
