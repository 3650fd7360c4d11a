#pragma once
// `Interactable`: an item that the look-at button takes. Each action hides
// the item lying in the level, shows its in-hand counterpart and writes the
// tool's hint to the log; `OnInteraction1` also shows the crowbar's use volume.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class Interactable : public dusk::Script {
public:
    dusk::GameObject Item_Drop;       // the item as it lies in the level
    dusk::GameObject Item_Pick;       // the item in the player's hand
    dusk::GameObject CrowbarTrigger;  // the crowbar's use volume

    /// Also run by `Pick.Interact`.
    void OnInteraction();
    void OnInteraction1();
    void OnInteraction2();

    static constexpr auto fields = std::tuple{
        dusk::field<&Interactable::Item_Drop>("Item_Drop"),
        dusk::field<&Interactable::Item_Pick>("Item_Pick"),
        dusk::field<&Interactable::CrowbarTrigger>("CrowbarTrigger"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&Interactable::OnInteraction>("OnInteraction"),
        dusk::action<&Interactable::OnInteraction1>("OnInteraction1"),
        dusk::action<&Interactable::OnInteraction2>("OnInteraction2"),
    };

private:
    void swapItems();
};

}  // namespace dusk::game
