// The enemies subsystem's script classes, registered under their class names.

#include "app/game_scripts.h"
#include "engine/script/registry.h"
#include "enemies/deneme_upper.h"
#include "enemies/enemy.h"
#include "enemies/enemy1.h"
#include "enemies/enemy_control.h"
#include "enemies/enemy_music.h"
#include "enemies/enemy_script.h"
#include "enemies/explosion_trigger.h"
#include "enemies/eye_controller.h"
#include "enemies/flip_object.h"
#include "enemies/hareket.h"
#include "enemies/mermi_yok_etme.h"
#include "enemies/moving_obstacle.h"
#include "enemies/oyuncu_kontrol.h"
#include "enemies/patrol.h"
#include "enemies/pick_gun.h"
#include "enemies/pistol_trigger.h"
#include "enemies/rotate.h"
#include "enemies/silah.h"
#include "enemies/way_point_follower.h"
#include "enemies/whell.h"

namespace dusk::app {

void registerEnemiesScripts(engine::Registry& r) {
    using namespace dusk::game;
    // The enemy's patrol and its three ways of deciding to chase.
    r.add<Patrol>("Patrol");
    r.add<Enemy>("Enemy");
    r.add<Enemy1>("Enemy1");
    r.add<EnemyScript>("EnemyScript");
    r.add<Deneme>("Deneme");
    // The firearm and the enemy's health.
    r.add<PickGun>("PickGun");
    r.add<PistolTrigger>("PistolTrigger");
    r.add<OyuncuKontrol>("OyuncuKontrol");
    r.add<MermiYokEtme>("MermiYokEtme");
    r.add<Silah>("Silah");
    r.add<EnemyControl>("EnemyControl");
    r.add<ExplosionTrigger>("ExplosionTrigger");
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
