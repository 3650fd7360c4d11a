#pragma once
// `DoorTrigger`: the volume beside a door. It offers its button while the
// player is inside, again on every physics step, so a button that the door
// hid comes back as long as the player stays.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class DoorTrigger : public dusk::Script {
public:
    dusk::GameObject OPN_BTN;  // the button this volume offers

    void onTriggerEnter(dusk::Collider other);
    void onTriggerStay(dusk::Collider other);
    void onTriggerExit(dusk::Collider other);

    static constexpr auto fields = std::tuple{
        dusk::field<&DoorTrigger::OPN_BTN>("OPN_BTN"),
    };
};

}  // namespace dusk::game
