#pragma once
// `SilverLock`: the lock that the silver key opens. While the carried-tool
// flag `SilverKeyTake` is raised its use volume is active; the use button
// drops the lock body and records the use. `PickUpScript` reads `isUsed` so
// that the silver key stops arming anything once this lock is open.

#include <tuple>

#include "platform/handles.h"
#include "platform/physics.h"
#include "platform/script.h"

namespace dusk::game {

class PickUpScript;

class SilverLock : public dusk::Script {
public:
    dusk::Ref<PickUpScript> pickUp;
    dusk::GameObject lockTrigger;  // the use volume, active while SilverKeyTake is raised
    dusk::GameObject button;       // on-screen use button, bound to UsedKey
    dusk::Rigidbody lockObject;    // kinematic in the scene until used
    bool isUsed = false;           // set by UsedKey, never cleared

    void update();
    /// The use button: the lock falls and SilverKeyTake is lowered.
    void UsedKey();

    static constexpr auto fields = std::tuple{
        dusk::field<&SilverLock::pickUp>("pickUp"),
        dusk::field<&SilverLock::lockTrigger>("lockTrigger"),
        dusk::field<&SilverLock::button>("button"),
        dusk::field<&SilverLock::lockObject>("lockObject"),
        dusk::field<&SilverLock::isUsed>("isUsed"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&SilverLock::UsedKey>("UsedKey"),
    };
};

}  // namespace dusk::game
