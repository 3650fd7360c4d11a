#pragma once
// `PortalTrigger_2`: a volume that covers the screen when the player steps in
// and, 2.3 seconds later, swaps the black screen for a loading panel.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class PortalTrigger_2 : public dusk::Script {
public:
    dusk::GameObject BlackScreen;
    dusk::GameObject Joystick;
    dusk::GameObject LookAround;
    dusk::GameObject Jump;
    dusk::GameObject Take;
    dusk::GameObject Aim;
    dusk::GameObject Run;
    dusk::GameObject Pause;
    dusk::GameObject audios;
    dusk::GameObject Loader;

    void onTriggerEnter(dusk::Collider other);

private:
    // Reached only through the delayed call.
    void Open();

public:
    static constexpr auto fields = std::tuple{
        dusk::field<&PortalTrigger_2::BlackScreen>("BlackScreen"),
        dusk::field<&PortalTrigger_2::Joystick>("Joystick"),
        dusk::field<&PortalTrigger_2::LookAround>("LookAround"),
        dusk::field<&PortalTrigger_2::Jump>("Jump"),
        dusk::field<&PortalTrigger_2::Take>("Take"),
        dusk::field<&PortalTrigger_2::Aim>("Aim"),
        dusk::field<&PortalTrigger_2::Run>("Run"),
        dusk::field<&PortalTrigger_2::Pause>("Pause"),
        dusk::field<&PortalTrigger_2::audios>("audios"),
        dusk::field<&PortalTrigger_2::Loader>("Loader"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&PortalTrigger_2::Open>("Open", dusk::Access::Private),
    };
};

}  // namespace dusk::game
