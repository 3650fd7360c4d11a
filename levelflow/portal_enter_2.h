#pragma once
// `PortalEnter_2`: the same ending as `PortalTrigger`, for the second place a
// level ends in it: black screen, silence, no enemy, the ending text after 1.2 s.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class PortalEnter_2 : public dusk::Script {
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
        dusk::field<&PortalEnter_2::BlackScreen>("BlackScreen"),
        dusk::field<&PortalEnter_2::Joystick>("Joystick"),
        dusk::field<&PortalEnter_2::LookAround>("LookAround"),
        dusk::field<&PortalEnter_2::Jump>("Jump"),
        dusk::field<&PortalEnter_2::Take>("Take"),
        dusk::field<&PortalEnter_2::Aim>("Aim"),
        dusk::field<&PortalEnter_2::Run>("Run"),
        dusk::field<&PortalEnter_2::Pause>("Pause"),
        dusk::field<&PortalEnter_2::Text>("Text"),
        dusk::field<&PortalEnter_2::audios>("audios"),
        dusk::field<&PortalEnter_2::tvSound>("tvSound"),
        dusk::field<&PortalEnter_2::Winston>("Winston"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&PortalEnter_2::OpenObject>("OpenObject", dusk::Access::Private),
    };
};

}  // namespace dusk::game
