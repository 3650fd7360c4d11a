#pragma once
// `GraveTrigger`: the grave, where the shovel is used. It digs at once when
// anything enters, since its volume is only switched on once the shovel is
// taken.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class GraveTrigger : public dusk::Script {
public:
    dusk::GameObject Trigger;      // this volume
    dusk::GameObject Shovel_FPS;   // the shovel in the player's hand, hidden (not used up)
    dusk::GameObject Grave;        // the closed grave
    dusk::GameObject Trigger_Key;  // the key's pick-up volume
    dusk::GameObject Key;          // the key lying in the opened grave

    void onTriggerEnter(dusk::Collider other);

    static constexpr auto fields = std::tuple{
        dusk::field<&GraveTrigger::Trigger>("Trigger"),
        dusk::field<&GraveTrigger::Shovel_FPS>("Shovel_FPS"),
        dusk::field<&GraveTrigger::Grave>("Grave"),
        dusk::field<&GraveTrigger::Trigger_Key>("Trigger_Key"),
        dusk::field<&GraveTrigger::Key>("Key"),
    };
    static constexpr auto actions = std::tuple{};
};

}  // namespace dusk::game
