#pragma once
// `Key`: the final door's key, a fixed pick-up lying in the opened grave. Its
// take button is shown while any collider is in the pick-up's volume; taking
// swaps the lying key for the one in the player's hand, shows an extra button,
// switches on the final door's lock and names it in the log.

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

}  // namespace dusk::game
