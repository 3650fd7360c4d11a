#pragma once
// `Enemy`: chases the player whenever the straight-line distance, height
// included, is within `ChaseDistance` (speed 4), and otherwise follows its
// patrol (speed 2). At exactly the chase distance both branches run, the
// patrol last. `ChaseSound` and `Ambient` are carried for the level's use;
// no code switches them.

#include <tuple>

#include "enemies/patrol.h"
#include "platform/handles.h"
#include "platform/nav.h"
#include "platform/script.h"

namespace dusk::game {

class Enemy : public dusk::Script {
public:
    dusk::NavAgent Neighbor;  // looked up on the own object when the script starts
    dusk::GameObject Player;
    float Distance = 0;
    float ChaseDistance = 0;  // a `Deneme` volume may overwrite it
    dusk::GameObject ChaseSound;
    dusk::GameObject Ambient;
    dusk::Ref<Patrol> Patrolling;
    dusk::Animator Animation;

    void start();
    void update();

    static constexpr auto fields = std::tuple{
        dusk::field<&Enemy::Neighbor>("Neighbor"),
        dusk::field<&Enemy::Player>("Player"),
        dusk::field<&Enemy::Distance>("Distance", dusk::runtime),
        dusk::field<&Enemy::ChaseDistance>("ChaseDistance"),
        dusk::field<&Enemy::ChaseSound>("ChaseSound"),
        dusk::field<&Enemy::Ambient>("Ambient"),
        dusk::field<&Enemy::Patrolling>("Patrolling"),
        dusk::field<&Enemy::Animation>("Animation"),
    };

private:
    static float DistanceWithHeight(dusk::Vec3 pozisyon1, dusk::Vec3 pozisyon2);
};

}  // namespace dusk::game
