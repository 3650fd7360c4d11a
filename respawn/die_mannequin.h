/*
 * Declares a kill volume whose entry handler and delayed Respawning work on the same screen and
 * controls. The object keeps no state of its own between the two calls.
 */
#pragma once
// `DieMannequin`: the mannequins' kill volume. Like `DieScript` with a
// 2-second black screen, but it counts no death.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class DieMannequin : public dusk::Script {
public:
    // The player is moved through this reference; the entering collider only serves for the tag
    // test.
    dusk::Transform Player;
    // Gives both position and rotation.
    dusk::Transform SpawnPoint;
    dusk::GameObject BlackScreen;
    // The seven controls from here to PauseButton are hidden and shown as one set.
    dusk::GameObject Joystick;
    dusk::GameObject LookAround;
    dusk::GameObject Jump;
    dusk::GameObject Interact;
    dusk::GameObject Run;
    dusk::GameObject Aim;
    dusk::GameObject PauseButton;

    void onTriggerEnter(dusk::Collider other);

private:
    void Respawning();

public:
    static constexpr auto fields = std::tuple{
        dusk::field<&DieMannequin::Player>("Player"),
        dusk::field<&DieMannequin::SpawnPoint>("SpawnPoint"),
        dusk::field<&DieMannequin::BlackScreen>("BlackScreen"),
        dusk::field<&DieMannequin::Joystick>("Joystick"),
        dusk::field<&DieMannequin::LookAround>("LookAround"),
        dusk::field<&DieMannequin::Jump>("Jump"),
        dusk::field<&DieMannequin::Interact>("Interact"),
        dusk::field<&DieMannequin::Run>("Run"),
        dusk::field<&DieMannequin::Aim>("Aim"),
        dusk::field<&DieMannequin::PauseButton>("PauseButton"),
    };
    // The name must stay the same as the text given to invoke in onTriggerEnter.
    static constexpr auto actions = std::tuple{
        dusk::action<&DieMannequin::Respawning>("Respawning", dusk::Access::Private),
    };
};

}  // namespace dusk::game
