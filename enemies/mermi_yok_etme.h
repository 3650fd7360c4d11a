#pragma once
// `MermiYokEtme`: the bullet. It removes itself `yokOlmaSuresi` seconds after
// it was made, or at once when it hits the enemy (tag "Dusman"), whom it
// hurts. Anything else it only bounces off.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class MermiYokEtme : public dusk::Script {
public:
    float yokOlmaSuresi = 2.0f;  // lifetime, seconds

    void start();
    void onCollisionBegin(const dusk::Collision& collision);

    static constexpr auto fields = std::tuple{
        dusk::field<&MermiYokEtme::yokOlmaSuresi>("yokOlmaSuresi"),
    };
};

}  // namespace dusk::game
