#pragma once
// `PistolTrigger`: the pistol pick-up. Anything in its volume is offered the
// pick button; `PickPistol` puts the pistol in the hand, hides the volume,
// offers the fire button, removes the pick button for good and turns `coll`
// into a trigger so that it no longer blocks the way.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class PistolTrigger : public dusk::Script {
public:
    dusk::GameObject BTN_Pick;
    dusk::GameObject HandPistol;
    dusk::GameObject DroppedPSTL;
    dusk::GameObject Fire_BTN;
    dusk::GameObject Trigger;
    dusk::Collider coll;

    void onTriggerEnter(dusk::Collider other);
    void onTriggerExit(dusk::Collider other);
    void PickPistol();

    static constexpr auto fields = std::tuple{
        dusk::field<&PistolTrigger::BTN_Pick>("BTN_Pick"),
        dusk::field<&PistolTrigger::HandPistol>("HandPistol"),
        dusk::field<&PistolTrigger::DroppedPSTL>("DroppedPSTL"),
        dusk::field<&PistolTrigger::Fire_BTN>("Fire_BTN"),
        dusk::field<&PistolTrigger::Trigger>("Trigger"),
        dusk::field<&PistolTrigger::coll>("coll"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&PistolTrigger::PickPistol>("PickPistol"),
    };
};

}  // namespace dusk::game
