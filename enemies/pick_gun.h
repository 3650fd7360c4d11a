#pragma once
// `PickGun`: the rifle pick-up. `Pick` swaps the lying rifle for the one in
// the hands, offers the shoot button and the enemy's health label, opens the
// way on (a door's volume) and takes its own button away.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class PickGun : public dusk::Script {
public:
    dusk::GameObject Dropped_Rifle;
    dusk::GameObject Hand_Rifle;
    dusk::GameObject Shoot_Button;
    dusk::GameObject Text_Health;
    dusk::GameObject Door_Trigger;
    dusk::GameObject Pick_Button;

    void Pick();

    static constexpr auto fields = std::tuple{
        dusk::field<&PickGun::Dropped_Rifle>("Dropped_Rifle"),
        dusk::field<&PickGun::Hand_Rifle>("Hand_Rifle"),
        dusk::field<&PickGun::Shoot_Button>("Shoot_Button"),
        dusk::field<&PickGun::Text_Health>("Text_Health"),
        dusk::field<&PickGun::Door_Trigger>("Door_Trigger"),
        dusk::field<&PickGun::Pick_Button>("Pick_Button"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&PickGun::Pick>("Pick"),
    };
};

}  // namespace dusk::game
