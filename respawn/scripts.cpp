// The death, respawn and checkpoint script classes, registered under their
// class names.

#include "app/game_scripts.h"
#include "engine/script/registry.h"
#include "respawn/check_point.h"
#include "respawn/climb_the_wall.h"
#include "respawn/die.h"
#include "respawn/die_mannequin.h"
#include "respawn/die_script.h"
#include "respawn/mceno.h"
#include "respawn/new_portal.h"
#include "respawn/parkour_die.h"
#include "respawn/respawn.h"
#include "respawn/respawns.h"
#include "respawn/superjump.h"

namespace dusk::app {

void registerRespawnScripts(engine::Registry& r) {
    using namespace dusk::game;
    // Kill volumes, the teleporter and the climb.
    r.add<DieScript>("DieScript");
    r.add<DieMannequin>("DieMannequin");
    r.add<ParkourDie>("ParkourDie");
    r.add<Die>("Die");
    r.add<respawn>("respawn");
    r.add<NewPortal>("NewPortal");
    r.add<ClimbTheWall>("ClimbTheWall");
    // The parkour course's checkpoints, its respawn volume and jump volumes.
    r.add<CheckPoint>("CheckPoint");
    r.add<respawns>("respawns");
    r.add<superjump>("superjump");
    r.add<mceno>("mceno");
}

}  // namespace dusk::app
