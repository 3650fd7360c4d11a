#pragma once
// `CrowbarTrigger`: the planks, where the crowbar is used (and used up). Its
// open button is shown while any collider is in its volume.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class CrowbarTrigger : public dusk::Script {
public:
    dusk::GameObject Hand_Crowbar;  // the crowbar in the player's hand, used up here
    dusk::GameObject wood1;
    dusk::GameObject wood2;
    dusk::GameObject OpenTrigger;   // switched on when the planks are gone (the door's volume)
    dusk::GameObject OpenButton;    // proximity button, bound to Open
    dusk::GameObject CrowTrigger;   // this volume

    void onTriggerEnter(dusk::Collider other);
    void onTriggerExit(dusk::Collider other);
    void Open();

    static constexpr auto fields = std::tuple{
        dusk::field<&CrowbarTrigger::Hand_Crowbar>("Hand_Crowbar"),
        dusk::field<&CrowbarTrigger::wood1>("wood1"),
        dusk::field<&CrowbarTrigger::wood2>("wood2"),
        dusk::field<&CrowbarTrigger::OpenTrigger>("OpenTrigger"),
        dusk::field<&CrowbarTrigger::OpenButton>("OpenButton"),
        dusk::field<&CrowbarTrigger::CrowTrigger>("CrowTrigger"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&CrowbarTrigger::Open>("Open"),
    };
};

}  // namespace dusk::game
