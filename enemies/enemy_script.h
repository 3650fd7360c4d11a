#pragma once
// `EnemyScript`: chases only a player it sees: inside the view cone around
// its forward direction, closer than `viewRadius`, and with nothing of
// `obstacleMask` on the straight line between. A player hidden inside the
// cone and radius sends it back to its patrol; outside them it changes
// nothing, so a chase runs on to the last seen position. `targetPlayer` is
// carried for the level's use; no code reads it.

#include <tuple>

#include "enemies/patrol.h"
#include "platform/handles.h"
#include "platform/nav.h"
#include "platform/script.h"

namespace dusk::game {

class EnemyScript : public dusk::Script {
public:
    float viewRadius = 0;
    float viewAngle = 0;  // full opening, degrees
    dusk::LayerMask targetPlayer;
    dusk::LayerMask obstacleMask;
    dusk::Ref<Patrol> Patrolling;
    dusk::GameObject player;
    dusk::NavAgent neighbor;
    dusk::Animator Animation;

    void update();

    static constexpr auto fields = std::tuple{
        dusk::field<&EnemyScript::viewRadius>("viewRadius"),
        dusk::field<&EnemyScript::viewAngle>("viewAngle"),
        dusk::field<&EnemyScript::targetPlayer>("targetPlayer"),
        dusk::field<&EnemyScript::obstacleMask>("obstacleMask"),
        dusk::field<&EnemyScript::Patrolling>("Patrolling"),
        dusk::field<&EnemyScript::player>("player"),
        dusk::field<&EnemyScript::neighbor>("neighbor"),
        dusk::field<&EnemyScript::Animation>("Animation"),
    };
};

}  // namespace dusk::game
