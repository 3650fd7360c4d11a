#pragma once
// `respawn`: an instant kill volume with no tag test. Whatever enters puts
// the player back at `RespawnPoint`, facing as before, and counts a death.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class FiveIntersitial;

class respawn : public dusk::Script {
public:
    dusk::Transform Player;
    dusk::Transform RespawnPoint;
    dusk::Ref<FiveIntersitial> count;

    void onTriggerEnter(dusk::Collider other);

    static constexpr auto fields = std::tuple{
        dusk::field<&respawn::Player>("Player"),
        dusk::field<&respawn::RespawnPoint>("RespawnPoint"),
        dusk::field<&respawn::count>("count"),
    };
};

}  // namespace dusk::game
