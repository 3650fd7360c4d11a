#pragma once
// `UseShovel`: the grave that the carried shovel opens. While `ShovelTake` is
// raised the use volume is active; the use button opens the grave and reveals
// the key in it. Five seconds later the use volume is destroyed and the
// script switches itself off, so the shovel arms nothing any more.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class PickUpScript;

class UseShovel : public dusk::Script {
public:
    dusk::Ref<PickUpScript> pickUp;
    dusk::GameObject GraveTrigger;  // the use volume, active while ShovelTake is raised
    dusk::GameObject button;        // on-screen use button, bound to UsedShovel
    dusk::GameObject GraveObject;   // the closed grave
    dusk::GameObject Key_2;         // the key that the opened grave reveals
    bool isUsed = false;            // set by UsedShovel, never cleared

    void update();
    void UsedShovel();

private:
    /// Run by its delayed call, 5 s after use.
    void CloseTheScript();

public:
    static constexpr auto fields = std::tuple{
        dusk::field<&UseShovel::pickUp>("pickUp"),
        dusk::field<&UseShovel::GraveTrigger>("GraveTrigger"),
        dusk::field<&UseShovel::button>("button"),
        dusk::field<&UseShovel::GraveObject>("GraveObject"),
        dusk::field<&UseShovel::Key_2>("Key_2"),
        dusk::field<&UseShovel::isUsed>("isUsed"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&UseShovel::UsedShovel>("UsedShovel"),
        dusk::action<&UseShovel::CloseTheScript>("CloseTheScript", dusk::Access::Private),
    };
};

}  // namespace dusk::game
