#pragma once
// `Die`: an instant kill volume that also sends the enemy back. The player's
// entry puts the player at `Respawner` and the enemy at `RespawnerEnemy` and
// counts a death; any entry at all hides the two controls `btn` and `btn2`.

#include <tuple>

#include "platform/handles.h"
#include "platform/player.h"
#include "platform/script.h"

namespace dusk::game {

class FiveIntersitial;

class Die : public dusk::Script {
private:
    // Private, but set by the scene like the public ones.
    dusk::CharacterBody Player;
    dusk::Transform Respawner;
    dusk::Transform Enemy;
    dusk::Transform RespawnerEnemy;

public:
    dusk::Ref<FiveIntersitial> intersitial;
    dusk::GameObject btn;
    dusk::GameObject btn2;

    void onTriggerEnter(dusk::Collider other);

    static constexpr auto fields = std::tuple{
        dusk::field<&Die::Player>("Player"),
        dusk::field<&Die::Respawner>("Respawner"),
        dusk::field<&Die::Enemy>("Enemy"),
        dusk::field<&Die::RespawnerEnemy>("RespawnerEnemy"),
        dusk::field<&Die::intersitial>("intersitial"),
        dusk::field<&Die::btn>("btn"),
        dusk::field<&Die::btn2>("btn2"),
    };
};

}  // namespace dusk::game
