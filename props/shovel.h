#pragma once
// `Shovel`: the shovel, a fixed pick-up. Its take button is shown while any
// collider is in the pick-up's volume; taking swaps the lying shovel for the
// one in the player's hand, shows the portal, switches on the grave's volume
// and names it in the log.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

/// The shovel that digs up the grave in the backyard.
class Shovel : public dusk::Script {
public:
    dusk::GameObject Button_Shovel;  // proximity button, bound to PickShovel
    dusk::GameObject Shovel_Drop;
    dusk::GameObject Shovel_FPS;
    dusk::GameObject portal;         // shown on taking
    dusk::GameObject ShovelTrigger;  // the grave's volume

    void onTriggerEnter(dusk::Collider other);
    void onTriggerExit(dusk::Collider other);
    void PickShovel();

    static constexpr auto fields = std::tuple{
        dusk::field<&Shovel::Button_Shovel>("Button_Shovel"),
        dusk::field<&Shovel::Shovel_Drop>("Shovel_Drop"),
        dusk::field<&Shovel::Shovel_FPS>("Shovel_FPS"),
        dusk::field<&Shovel::portal>("portal"),
        dusk::field<&Shovel::ShovelTrigger>("ShovelTrigger"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&Shovel::PickShovel>("PickShovel"),
    };
};

}  // namespace dusk::game
