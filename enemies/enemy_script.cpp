/*
 * Tests angle, then distance, then line of sight each frame, and steers the agent and animator
 * only once the first two pass.
 */
#include "enemies/enemy_script.h"

#include <algorithm>
#include <cmath>

#include "platform/physics.h"
#include "platform/services.h"

namespace dusk::game {

void EnemyScript::update() {
    const dusk::Vec3 self = transform().position();
    const dusk::Vec3 target = player.transform().position();
    const dusk::Vec3 D = target - self;
    const float len = D.length();
    // Standing on the same spot gives a zero direction, which the code below turns into angle 0.
    const dusk::Vec3 dir = len > 0.00001f ? D / len : dusk::Vec3{};
    const dusk::Vec3 F = transform().forward();
    const float dd = dusk::dot(dir, dir), ff = dusk::dot(F, F);
    const float n = std::sqrt(dd * ff);
    const float angle =
        n < 1e-15f ? 0.0f : std::acos(std::clamp(dusk::dot(dir, F) / n, -1.0f, 1.0f)) * 57.29578f;
    // Half the opening lies on each side: a `viewAngle` of 90 accepts angles below 45.
    if (!(angle < viewAngle / 2)) return;
    const float dist = dusk::distance(self, target);
    if (!(dist < viewRadius)) return;
    // The ray ends at the player's distance, so obstacles behind the player do not count.
    if (dusk::Physics::raycast(self, dir, dist, nullptr, obstacleMask)) {
        neighbor.setSpeed(2);
        if (Patrol* p = Patrolling.get()) p->enemy.setDestination(p->target);
        Animation.setBool("Following", false);
    } else {
        dusk::Log::write("deneme");
        neighbor.setDestination(player.transform().position());
        neighbor.setSpeed(3);
        Animation.setBool("Following", true);
        Animation.setBool("isIdle", false);
    }
}

}  // namespace dusk::game
