/*
 * Steps towards the current waypoint, moves on to the next upon arrival, then spins the object,
 * with both motions scaled by frame time.
 */
#include "enemies/way_point_follower.h"

#include "enemies/step_towards.h"
#include "platform/math.h"
#include "platform/services.h"

namespace dusk::game {

void WayPointFollower::update() {
    // Without a waypoint the object stays as it is, spin included.
    if (waypoints.empty()) return;
    const int n = static_cast<int>(waypoints.size());
    // Restarts the loop if the index no longer fits the list, such as index 3 with two points
    // left.
    if (currentWaypointIndex < 0 || currentWaypointIndex >= n) currentWaypointIndex = 0;

    const dusk::Transform self = transform();
    const float dt = dusk::Time::deltaTime();
    self.setPosition(stepTowards(self.position(), waypoints[currentWaypointIndex].position(), moveSpeed * dt));
    if (samePoint(self.position(), waypoints[currentWaypointIndex].position())) {
        ++currentWaypointIndex;
        if (currentWaypointIndex >= n) currentWaypointIndex = 0;
    }
    self.rotateAboutUp(rotationSpeed * dt);
}

}  // namespace dusk::game
