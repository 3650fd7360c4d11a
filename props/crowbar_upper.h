#pragma once
// `Crowbar`: the crowbar, a fixed pick-up (not the carried tool's `crowbar`).
// Its take button is shown while any collider is in the pick-up's volume;
// taking swaps the lying crowbar for the one in the player's hand, switches on
// the planks' volume and names it in the log.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

/// The crowbar that opens the planked door in front of the shovel.
class Crowbar : public dusk::Script {
public:
    dusk::GameObject Button_Crowbar;  // proximity button, bound to PickCrowbar
    dusk::GameObject Crowbar_Drop;
    dusk::GameObject Crowbar_FPS;
    dusk::GameObject CrowbarTrigger;  // the planks' volume

    void onTriggerEnter(dusk::Collider other);
    void onTriggerExit(dusk::Collider other);
    void PickCrowbar();

    static constexpr auto fields = std::tuple{
        dusk::field<&Crowbar::Button_Crowbar>("Button_Crowbar"),
        dusk::field<&Crowbar::Crowbar_Drop>("Crowbar_Drop"),
        dusk::field<&Crowbar::Crowbar_FPS>("Crowbar_FPS"),
        dusk::field<&Crowbar::CrowbarTrigger>("CrowbarTrigger"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&Crowbar::PickCrowbar>("PickCrowbar"),
    };
};

}  // namespace dusk::game
