#pragma once
// `Enemy1`: the distance rule of `Enemy` with speeds from the scene (`spd`
// patrolling, `spd1` chasing) and a chase sound shown while it chases. It
// never sets "Following".

#include <tuple>

#include "enemies/patrol.h"
#include "platform/handles.h"
#include "platform/nav.h"
#include "platform/script.h"

namespace dusk::game {

class Enemy1 : public dusk::Script {
public:
    dusk::NavAgent Neighbor;  // looked up on the own object when the script starts
    dusk::GameObject Player;
    float Distance = 0;
    float ChaseDistance = 0;
    dusk::GameObject chaseSound;
    dusk::Ref<Patrol> ptrl;
    dusk::Animator anim;
    float spd = 0;
    float spd1 = 0;

    void start();
    void update();

    static constexpr auto fields = std::tuple{
        dusk::field<&Enemy1::Neighbor>("Neighbor"),
        dusk::field<&Enemy1::Player>("Player"),
        dusk::field<&Enemy1::Distance>("Distance", dusk::runtime),
        dusk::field<&Enemy1::ChaseDistance>("ChaseDistance"),
        dusk::field<&Enemy1::chaseSound>("chaseSound"),
        dusk::field<&Enemy1::ptrl>("ptrl"),
        dusk::field<&Enemy1::anim>("anim"),
        dusk::field<&Enemy1::spd>("spd"),
        dusk::field<&Enemy1::spd1>("spd1"),
    };
};

}  // namespace dusk::game
