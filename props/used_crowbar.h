#pragma once
// `UsedCrowbar`: the two planks nailed across a door. Using the carried
// crowbar on them lets both planks fall and records that they are broken;
// `PickUpScript` reads `isBreaked` so that the crowbar stops counting as a
// tool once the planks are gone. The crowbar's own flag watch is elsewhere
// (the `crowbar` script of the carrying code).

#include <tuple>

#include "platform/handles.h"
#include "platform/physics.h"
#include "platform/script.h"

namespace dusk::game {

class PickUpScript;

class UsedCrowbar : public dusk::Script {
public:
    dusk::Rigidbody Wood_1;     // kinematic in the scene until broken
    dusk::Rigidbody Wood_2;
    dusk::GameObject Button_1;  // on-screen use button, bound to Break_1
    dusk::GameObject Trigger_1; // the use volume
    dusk::Ref<PickUpScript> pickUp;
    bool isBreaked = false;     // set by Break_1, never cleared

    /// The use button: both planks fall, the crowbar flag is lowered.
    void Break_1();

    static constexpr auto fields = std::tuple{
        dusk::field<&UsedCrowbar::Wood_1>("Wood_1"),
        dusk::field<&UsedCrowbar::Wood_2>("Wood_2"),
        dusk::field<&UsedCrowbar::Button_1>("Button_1"),
        dusk::field<&UsedCrowbar::Trigger_1>("Trigger_1"),
        dusk::field<&UsedCrowbar::pickUp>("pickUp"),
        dusk::field<&UsedCrowbar::isBreaked>("isBreaked"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&UsedCrowbar::Break_1>("Break_1"),
    };
};

}  // namespace dusk::game
