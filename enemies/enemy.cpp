/*
 * Measures the distance to the player each frame, then sends the nav agent after the player or
 * hands control back to the patrol's target.
 */
#include "enemies/enemy.h"

#include <cmath>

namespace dusk::game {

void Enemy::start() { Neighbor = gameObject().getComponent<dusk::NavAgent>(); }

void Enemy::update() {
    const dusk::Vec3 P = Player.transform().position();
    const dusk::Vec3 A = Neighbor.transform().position();
    Distance = DistanceWithHeight(P, A);
    if (Distance <= ChaseDistance) {
        Neighbor.setDestination(Player.transform().position());
        Neighbor.setSpeed(4);
        Animation.setBool("Following", true);
        Animation.setBool("isIdle", false);
    }
    if (Distance >= ChaseDistance) {
        Neighbor.setSpeed(2);
        // The destination goes to the patrol's own agent, while the speed above is set on
        // `Neighbor`.
        if (Patrol* p = Patrolling.get()) p->enemy.setDestination(p->target);
        Animation.setBool("Following", false);
    }
}

float Enemy::DistanceWithHeight(dusk::Vec3 pozisyon1, dusk::Vec3 pozisyon2) {
    const dusk::Vec3 d = pozisyon1 - pozisyon2;
    // Horizontal first, then with the height: two single-precision roots.
    const float h = std::sqrt(d.z * d.z + d.x * d.x);
    // Differences of x 3, z 4 and y 12 give h = 5 and a result of 13.
    return std::sqrt(h * h + d.y * d.y);
}

}  // namespace dusk::game
