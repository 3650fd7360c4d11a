#pragma once
// The fixed tool pick-ups: a tool lying in the level with a take button shown
// while any collider is in the pick-up's volume. Taking swaps the lying model
// for the one in the player's hand, switches on the place where the tool is
// used and names that place in the log. The three are near-twins; only the
// extra object shown on taking differs (`Key.Button`, `Shovel.portal`).

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

/// The final door's key. Its volume is switched on by the opened grave.
class Key : public dusk::Script {
public:
    dusk::GameObject Button_Key;  // proximity button, bound to PickKey
    dusk::GameObject Key_Drop;    // the key lying in the grave
    dusk::GameObject Key_FPS;     // the key in the player's hand
    dusk::GameObject Button;      // an on-screen button shown on taking
    dusk::GameObject KeyTrigger;  // the final door's lock volume

    void onTriggerEnter(dusk::Collider other);
    void onTriggerExit(dusk::Collider other);
    void PickKey();

    static constexpr auto fields = std::tuple{
        dusk::field<&Key::Button_Key>("Button_Key"),
        dusk::field<&Key::Key_Drop>("Key_Drop"),
        dusk::field<&Key::Key_FPS>("Key_FPS"),
        dusk::field<&Key::Button>("Button"),
        dusk::field<&Key::KeyTrigger>("KeyTrigger"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&Key::PickKey>("PickKey"),
    };
};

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
