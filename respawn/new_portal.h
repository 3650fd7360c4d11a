#pragma once
// `NewPortal`: a teleporter. Whatever enters puts the player at `Spawner`;
// with `ClosedOnEnter` set the portal then switches itself off.

#include <tuple>

#include "platform/handles.h"
#include "platform/player.h"
#include "platform/script.h"

namespace dusk::game {

class NewPortal : public dusk::Script {
public:
    dusk::CharacterBody Player;
    dusk::Transform Spawner;
    bool ClosedOnEnter = false;
    dusk::GameObject PortalSelf;

    void onTriggerEnter(dusk::Collider other);

    static constexpr auto fields = std::tuple{
        dusk::field<&NewPortal::Player>("Player"),
        dusk::field<&NewPortal::Spawner>("Spawner"),
        dusk::field<&NewPortal::ClosedOnEnter>("ClosedOnEnter"),
        dusk::field<&NewPortal::PortalSelf>("PortalSelf"),
    };
};

}  // namespace dusk::game
