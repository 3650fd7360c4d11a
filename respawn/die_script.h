#pragma once
// `DieScript`: a kill volume for the player. It puts the player at the spawn
// point, covers the screen, withholds the touch HUD for 2.5 seconds and counts
// a death towards the next interstitial.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class FiveIntersitial;

class DieScript : public dusk::Script {
public:
    dusk::Transform SpawnPoint;
    dusk::GameObject Player;
    dusk::GameObject BlackScreen;
    dusk::GameObject Joystick;
    dusk::GameObject LookAround;
    dusk::GameObject Jump;
    dusk::GameObject Interact;
    dusk::GameObject Run;
    dusk::GameObject Aim;
    dusk::GameObject PauseButton;
    dusk::Ref<FiveIntersitial> AdShowing;

    void onTriggerEnter(dusk::Collider other);

private:
    void Respawning();

public:
    static constexpr auto fields = std::tuple{
        dusk::field<&DieScript::SpawnPoint>("SpawnPoint"),
        dusk::field<&DieScript::Player>("Player"),
        dusk::field<&DieScript::BlackScreen>("BlackScreen"),
        dusk::field<&DieScript::Joystick>("Joystick"),
        dusk::field<&DieScript::LookAround>("LookAround"),
        dusk::field<&DieScript::Jump>("Jump"),
        dusk::field<&DieScript::Interact>("Interact"),
        dusk::field<&DieScript::Run>("Run"),
        dusk::field<&DieScript::Aim>("Aim"),
        dusk::field<&DieScript::PauseButton>("PauseButton"),
        dusk::field<&DieScript::AdShowing>("AdShowing"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&DieScript::Respawning>("Respawning", dusk::Access::Private),
    };
};

}  // namespace dusk::game
