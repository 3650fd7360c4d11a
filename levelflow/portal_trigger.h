#pragma once
// `PortalTrigger`: the player's last step of a story level. A black screen,
// silence, the enemy gone, and 1.2 seconds later the ending text.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class PortalTrigger : public dusk::Script {
public:
    dusk::GameObject BlackScreen;
    dusk::GameObject Joystick;
    dusk::GameObject LookAround;
    dusk::GameObject Jump;
    dusk::GameObject Take;
    dusk::GameObject Aim;
    dusk::GameObject Run;
    dusk::GameObject Pause;
    dusk::GameObject Text;
    dusk::GameObject audios;
    dusk::GameObject tvSound;
    dusk::GameObject Winston;

    void onTriggerEnter(dusk::Collider other);

private:
    // Reached only through the delayed call.
    void OpenObject();

public:
    static constexpr auto fields = std::tuple{
        dusk::field<&PortalTrigger::BlackScreen>("BlackScreen"),
        dusk::field<&PortalTrigger::Joystick>("Joystick"),
        dusk::field<&PortalTrigger::LookAround>("LookAround"),
        dusk::field<&PortalTrigger::Jump>("Jump"),
        dusk::field<&PortalTrigger::Take>("Take"),
        dusk::field<&PortalTrigger::Aim>("Aim"),
        dusk::field<&PortalTrigger::Run>("Run"),
        dusk::field<&PortalTrigger::Pause>("Pause"),
        dusk::field<&PortalTrigger::Text>("Text"),
        dusk::field<&PortalTrigger::audios>("audios"),
        dusk::field<&PortalTrigger::tvSound>("tvSound"),
        dusk::field<&PortalTrigger::Winston>("Winston"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&PortalTrigger::OpenObject>("OpenObject", dusk::Access::Private),
    };
};

}  // namespace dusk::game
