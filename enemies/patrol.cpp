/*
 * Alternates between walking to `target` and waiting there, with `isWaiting` choosing the branch
 * each frame.
 */
#include "enemies/patrol.h"

#include <cmath>

#include "platform/services.h"

namespace dusk::game {

void Patrol::start() {
    // The agent must be found first, because `UpdateDestination` sends it off.
    enemy = gameObject().getComponent<dusk::NavAgent>();
    UpdateDestination();
}

void Patrol::update() {
    // Without waypoints there is no route: the patrol does not run.
    if (waypoints.empty()) return;
    if (isWaiting) {
        waitTimer -= dusk::Time::deltaTime();
        if (waitTimer > 0) return;
        isWaiting = false;
        // With points A, B, C the order of these two calls gives A, A, B, C, A.
        UpdateDestination();
        IterateWayPointIndex();
        Anim.setBool("isIdle", false);
        return;
    }
    const dusk::Vec3 p = transform().position();
    const float dx = p.x - target.x, dy = p.y - target.y, dz = p.z - target.z;
    // Being within 1 unit counts as arrival, so the agent need not land exactly on the point.
    if (std::sqrt(dx * dx + dy * dy + dz * dz) < 1.0f) {
        isWaiting = true;
        waitTimer = waitTime;
        Anim.setBool("isIdle", true);
    } else {
        Anim.setBool("isIdle", false);
    }
}

void Patrol::UpdateDestination() {
    // Also covers an empty list, leaving `target` as it was.
    if (wayPointIndex < 0 || wayPointIndex >= static_cast<int>(waypoints.size())) return;
    target = waypoints[static_cast<size_t>(wayPointIndex)].position();
    enemy.setDestination(target);
}

void Patrol::IterateWayPointIndex() {
    ++wayPointIndex;
    if (wayPointIndex == static_cast<int>(waypoints.size())) wayPointIndex = 0;
}

}  // namespace dusk::game
