#pragma once
// `Pick`: the look ray for `Interactable` items. Every frame it finds the
// `Interactable` in front of its object and makes the interact button usable
// only while there is one; the button itself always stays visible.

#include <tuple>

#include "interaction/interactable.h"
#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class Pick : public dusk::Script {
public:
    float maxDistance = 5.0f;
    dusk::LayerMask InteractableLayers;
    dusk::Button interactButton;
    dusk::Ref<Interactable> currentInteractable;  // the one in view, renewed every frame

    void update();
    /// The interact button: takes the item in view, if any.
    void Interact();

    static constexpr auto fields = std::tuple{
        dusk::field<&Pick::maxDistance>("maxDistance"),
        dusk::field<&Pick::InteractableLayers>("InteractableLayers"),
        dusk::field<&Pick::interactButton>("interactButton"),
        dusk::field<&Pick::currentInteractable>("currentInteractable", dusk::runtime),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&Pick::Interact>("Interact"),
    };
};

}  // namespace dusk::game
