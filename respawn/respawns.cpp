#include "respawn/respawns.h"

#include "economy/five_intersitial.h"
#include "respawn/check_point.h"

namespace dusk::game {

void respawns::moveTo(const dusk::Transform& point) {
    Player.setPosition(point.position());
    if (FiveIntersitial* counter = count.get()) counter->countforDeath += 1;
}

void respawns::onTriggerEnter(dusk::Collider) {
    // The pairing of flags and checkpoints is the course's own: flag 5 comes
    // from `check2`, flags 3 and 4 from `check3` and `check4`.
    moveTo(RespawnPoint);
    if (const CheckPoint* c = check.get(); c && c->bool1) moveTo(RespawnPoint1);
    if (const CheckPoint* c = check1.get(); c && c->bool2) moveTo(RespawnPoint2);
    if (const CheckPoint* c = check3.get(); c && c->bool3) moveTo(RespawnPoint3);
    if (const CheckPoint* c = check4.get(); c && c->bool4) moveTo(RespawnPoint4);
    if (const CheckPoint* c = check2.get(); c && c->bool5) moveTo(RespawnPoint5);
}

}  // namespace dusk::game
