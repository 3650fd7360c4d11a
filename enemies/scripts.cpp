// The enemies subsystem's script classes, registered under their class names.

#include "app/game_scripts.h"
#include "engine/script/registry.h"
#include "enemies/enemy_music.h"
#include "enemies/eye_controller.h"
#include "enemies/flip_object.h"
#include "enemies/hareket.h"
#include "enemies/moving_obstacle.h"
#include "enemies/rotate.h"
#include "enemies/way_point_follower.h"
#include "enemies/whell.h"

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
