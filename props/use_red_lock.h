#pragma once
// `UseRedLock`: the lock that the key named "Key_2" opens (not the red-key
// lock with the mannequins, which is `RedLock`). While the carried-tool flag
// `Key_2` is raised its use volume is active; the use button drops the lock
// body and records the use. `PickUpScript` raises `Key_2` at every take, so
// the lock re-arms after use whenever the key is taken again.

#include <tuple>

#include "platform/handles.h"
#include "platform/physics.h"
#include "platform/script.h"

namespace dusk::game {

class PickUpScript;

class UseRedLock : public dusk::Script {
public:
    dusk::Ref<PickUpScript> pickUp;
    dusk::GameObject lockTrigger;  // the use volume, active while Key_2 is raised
    dusk::GameObject button;       // on-screen use button, bound to UsedKey
    dusk::Rigidbody lockObject;    // kinematic in the scene until used
    bool isUsed = false;           // set by UsedKey, never cleared

    void update();
    /// The use button: the lock falls and Key_2 is lowered.
    void UsedKey();

    static constexpr auto fields = std::tuple{
        dusk::field<&UseRedLock::pickUp>("pickUp"),
        dusk::field<&UseRedLock::lockTrigger>("lockTrigger"),
        dusk::field<&UseRedLock::button>("button"),
        dusk::field<&UseRedLock::lockObject>("lockObject"),
        dusk::field<&UseRedLock::isUsed>("isUsed"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&UseRedLock::UsedKey>("UsedKey"),
    };
};

}  // namespace dusk::game
