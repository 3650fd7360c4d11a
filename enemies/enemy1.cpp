/*
 * Switches between chase and patrol by straight-line distance, taking both speeds from fields and
 * keeping a sound object active during the chase.
 */
#include "enemies/enemy1.h"

#include <cmath>

namespace dusk::game {

void Enemy1::start() { Neighbor = gameObject().getComponent<dusk::NavAgent>(); }

void Enemy1::update() {
    const dusk::Vec3 P = Player.transform().position();
    const dusk::Vec3 A = Neighbor.transform().position();
    const float dx = P.x - A.x, dy = P.y - A.y, dz = P.z - A.z;
    Distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (Distance <= ChaseDistance) {
        Neighbor.setDestination(Player.transform().position());
        Neighbor.setSpeed(spd1);
        chaseSound.setActive(true);
        anim.setBool("isIdle", false);
    }
    // Not an else: with `ChaseDistance` 10, a distance of exactly 10 runs both blocks and ends
    // with the sound off and speed `spd`.
    if (Distance >= ChaseDistance) {
        chaseSound.setActive(false);
        Neighbor.setSpeed(spd);
        if (Patrol* p = ptrl.get()) p->enemy.setDestination(p->target);
    }
}

}  // namespace dusk::game
