/*
 * Declares a kill volume split between an entry handler and a delayed Respawning, which share the
 * screen and control references. The death counter is optional and is used only by the entry
 * handler.
 */
#pragma once
// `ParkourDie`: the parkour course's kill volume. The player goes back to the
// spawn point behind a 1.5-second black screen; the death is counted first.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

// A forward declaration is enough for the Ref below; the .cpp includes the full type to reach
// countforDeath.
class FiveIntersitial;

class ParkourDie : public dusk::Script {
public:
    // Moved on entry in place of the collider that came in, which is only checked for its tag.
    dusk::Transform Player;
    dusk::Transform SpawnPoint;
    dusk::Ref<FiveIntersitial> AdShowing;
    // Shown on entry and hidden by Respawning.
    dusk::GameObject BlackScreen;
    dusk::GameObject Joystick;
    dusk::GameObject LookAround;
    dusk::GameObject Jump;
    dusk::GameObject Interact;
    dusk::GameObject Run;
    dusk::GameObject Aim;
    dusk::GameObject PauseButton;

    void onTriggerEnter(dusk::Collider other);

private:
    // Runs 1.5 seconds after entry, by name through invoke.
    void Respawning();

public:
    static constexpr auto fields = std::tuple{
        dusk::field<&ParkourDie::Player>("Player"),
        dusk::field<&ParkourDie::SpawnPoint>("SpawnPoint"),
        dusk::field<&ParkourDie::AdShowing>("AdShowing"),
        dusk::field<&ParkourDie::BlackScreen>("BlackScreen"),
        dusk::field<&ParkourDie::Joystick>("Joystick"),
        dusk::field<&ParkourDie::LookAround>("LookAround"),
        dusk::field<&ParkourDie::Jump>("Jump"),
        dusk::field<&ParkourDie::Interact>("Interact"),
        dusk::field<&ParkourDie::Run>("Run"),
        dusk::field<&ParkourDie::Aim>("Aim"),
        dusk::field<&ParkourDie::PauseButton>("PauseButton"),
    };
    // Renaming Respawning means changing this text and the one passed to invoke together.
    static constexpr auto actions = std::tuple{
        dusk::action<&ParkourDie::Respawning>("Respawning", dusk::Access::Private),
    };
};

}  // namespace dusk::game
