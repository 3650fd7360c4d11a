#pragma once
// `KeyTrigger`: the final door's lock, where the key is used. Its open button
// is shown while any collider is in its volume.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class KeyTrigger : public dusk::Script {
public:
    dusk::GameObject OpenButton;   // proximity button, bound to Open
    dusk::GameObject locknormal;   // the closed lock
    dusk::GameObject OpenTrigger;  // switched on when the lock opens (the door's volume)
    dusk::GameObject LockTrigger;  // this lock's volume
    dusk::GameObject HandKey;      // the key in the player's hand

    void onTriggerEnter(dusk::Collider other);
    void onTriggerExit(dusk::Collider other);
    void Open();

    static constexpr auto fields = std::tuple{
        dusk::field<&KeyTrigger::OpenButton>("OpenButton"),
        dusk::field<&KeyTrigger::locknormal>("locknormal"),
        dusk::field<&KeyTrigger::OpenTrigger>("OpenTrigger"),
        dusk::field<&KeyTrigger::LockTrigger>("LockTrigger"),
        dusk::field<&KeyTrigger::HandKey>("HandKey"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&KeyTrigger::Open>("Open"),
    };
};

}  // namespace dusk::game
