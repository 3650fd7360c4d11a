#pragma once
// `Patrol`: walks the enemy's agent along its waypoints in order, pausing 2
// seconds at each. The end of a pause sends the agent to the waypoint at
// `wayPointIndex` and only then advances the index, so the first waypoint is
// visited twice at the start. The chase scripts read `target` to go back to
// the patrol.

#include <tuple>
#include <vector>

#include "platform/handles.h"
#include "platform/nav.h"
#include "platform/script.h"

namespace dusk::game {

class Patrol : public dusk::Script {
public:
    dusk::NavAgent enemy;  // looked up on the own object when the script starts
    dusk::Animator Anim;
    std::vector<dusk::Transform> waypoints;

private:
    int wayPointIndex = 0;

public:
    dusk::Vec3 target;

private:
    bool isWaiting = false;
    float waitTime = 2.0f;
    float waitTimer = 0;

public:
    void start();
    void update();
    void UpdateDestination();

    static constexpr auto fields = std::tuple{
        dusk::field<&Patrol::enemy>("enemy"),
        dusk::field<&Patrol::Anim>("Anim"),
        dusk::field<&Patrol::waypoints>("waypoints"),
        dusk::field<&Patrol::wayPointIndex>("wayPointIndex", dusk::runtime),
        dusk::field<&Patrol::target>("target", dusk::runtime),
        dusk::field<&Patrol::isWaiting>("isWaiting", dusk::runtime),
        dusk::field<&Patrol::waitTime>("waitTime", dusk::runtime),
        dusk::field<&Patrol::waitTimer>("waitTimer", dusk::runtime),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&Patrol::UpdateDestination>("UpdateDestination"),
    };

private:
    void IterateWayPointIndex();
};

}  // namespace dusk::game
