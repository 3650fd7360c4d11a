#pragma once
// `Pickup`: shows the pick button while the player looks at something that
// can be taken (an `IIEnteractable`) and hides it when the look ray hits
// nothing. Looking from such an item at anything else within range leaves the
// button as it was.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class Pickup : public dusk::Script {
public:
    dusk::Transform InteractorSource;  // origin and direction of the look ray
    float InteractRange = 0.0f;        // 0 unless the scene sets it: the ray then finds nothing
    dusk::GameObject PickButton;

    void update();

    static constexpr auto fields = std::tuple{
        dusk::field<&Pickup::InteractorSource>("InteractorSource"),
        dusk::field<&Pickup::InteractRange>("InteractRange"),
        dusk::field<&Pickup::PickButton>("PickButton"),
    };
    static constexpr auto actions = std::tuple{};
};

}  // namespace dusk::game
