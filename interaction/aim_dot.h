#pragma once
// `AimDot`: the aiming dot at the screen's centre. Every frame it looks along
// its object's forward ray and brightens its Image while that ray meets
// something the player can take (tagged "CanPickUp") or use (an
// `Interactable`) within reach, so the player sees what a tap would do.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class AimDot : public dusk::Script {
public:
    float reach = 5.0f;
    dusk::LayerMask layers{1};  // what the ray meets: Default unless given
    dusk::Image dot;
    dusk::Color idle{1, 1, 1, 0.35f};
    dusk::Color over{1, 0.85f, 0.35f, 1};
    bool onSomething = false;  // renewed every frame

    void update();

    static constexpr auto fields = std::tuple{
        dusk::field<&AimDot::reach>("reach"),
        dusk::field<&AimDot::layers>("layers"),
        dusk::field<&AimDot::dot>("dot"),
        dusk::field<&AimDot::idle>("idle"),
        dusk::field<&AimDot::over>("over"),
        dusk::field<&AimDot::onSomething>("onSomething", dusk::runtime),
    };
    static constexpr auto actions = std::tuple{};
};

}  // namespace dusk::game
