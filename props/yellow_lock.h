#pragma once
// `YellowLock`: the lock that the yellow key opens. While the carried-tool
// flag `yellowKeyTake` is raised its use volume is active; the use button
// drops the lock body and records the use. `PickUpScript` reads `isUsed` so
// that the yellow key stops arming anything once this lock is open.

#include <tuple>

#include "platform/handles.h"
#include "platform/physics.h"
#include "platform/script.h"

namespace dusk::game {

class PickUpScript;

class YellowLock : public dusk::Script {
public:
    dusk::Ref<PickUpScript> pickUp;
    dusk::GameObject lockTrigger;  // the use volume, active while yellowKeyTake is raised
    dusk::GameObject button;       // on-screen use button, bound to UsedKey
    dusk::Rigidbody lockObject;    // kinematic in the scene until used
    bool isUsed = false;           // set by UsedKey, never cleared

    void update();
    /// The use button: the lock falls and yellowKeyTake is lowered.
    void UsedKey();

    static constexpr auto fields = std::tuple{
        dusk::field<&YellowLock::pickUp>("pickUp"),
        dusk::field<&YellowLock::lockTrigger>("lockTrigger"),
        dusk::field<&YellowLock::button>("button"),
        dusk::field<&YellowLock::lockObject>("lockObject"),
        dusk::field<&YellowLock::isUsed>("isUsed"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&YellowLock::UsedKey>("UsedKey"),
    };
};

}  // namespace dusk::game
