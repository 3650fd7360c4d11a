#pragma once
// `WayPointFollower`: walks its object round a closed loop of points at
// constant speed, spinning it about its own up axis. The points are read every
// frame, so moving one bends the path at once.

#include <tuple>
#include <vector>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class WayPointFollower : public dusk::Script {
public:
    std::vector<dusk::Transform> waypoints;  // the loop, in order
    float moveSpeed = 5.0f;
    float rotationSpeed = 50.0f;  // degrees per second about the own up axis

private:
    int currentWaypointIndex = 0;

public:
    void update();

    static constexpr auto fields = std::tuple{
        dusk::field<&WayPointFollower::waypoints>("waypoints"),
        dusk::field<&WayPointFollower::moveSpeed>("moveSpeed"),
        dusk::field<&WayPointFollower::rotationSpeed>("rotationSpeed"),
        dusk::field<&WayPointFollower::currentWaypointIndex>("currentWaypointIndex", dusk::runtime),
    };
};

}  // namespace dusk::game
