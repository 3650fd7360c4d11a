// The enemies subsystem's script classes, registered under their class names.

#include "app/game_scripts.h"
#include "enemies/enemy_music.h"
#include "enemies/eye_controller.h"
#include "enemies/moving_obstacle.h"
#include "enemies/spinners.h"
#include "enemies/waypoint_movers.h"
#include "enemies/whell.h"
#include "engine/script/registry.h"

namespace dusk::app {

void registerEnemiesScripts(engine::Registry& r) {
    using namespace dusk::game;
    // Proximity music and the level's moving hazards.
    r.add<EnemyMusic>("EnemyMusic");
    r.add<MovingObstacle>("MovingObstacle");
    r.add<Hareket>("Hareket");
    r.add<WayPointFollower>("WayPointFollower");
    r.add<rotate>("rotate");
    r.add<flipObject>("flipObject");
    r.add<EyeController>("EyeController");
    r.add<Whell>("Whell");
}

}  // namespace dusk::app
