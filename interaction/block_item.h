#pragma once
// `BlockItem`: an item taken through the look-at pick button. Taking snaps it
// onto its holding place (kinematic, on "holdLayer"); dropping lets it fall
// from there (on "CanPickUp"). Neither checks whether the item is held.

#include <tuple>

#include "interaction/iienteractable.h"
#include "platform/audio.h"
#include "platform/handles.h"
#include "platform/physics.h"
#include "platform/script.h"

namespace dusk::game {

class BlockItem : public dusk::Script, public IIEnteractable {
public:
    dusk::GameObject dropButton;
    dusk::GameObject pickButton;
    dusk::GameObject ItemPlace;  // the holding place
    dusk::Rigidbody rb;
    dusk::AudioSource KeyPickup;
    dusk::AudioClip KeyClip;     // the take sound
    dusk::AudioSource DropSound;
    dusk::AudioClip DropClip;    // the drop sound

    /// The pick button: take the item.
    void Interact() override;
    /// The drop button.
    void Drop();

    static constexpr auto fields = std::tuple{
        dusk::field<&BlockItem::dropButton>("dropButton"),
        dusk::field<&BlockItem::pickButton>("pickButton"),
        dusk::field<&BlockItem::ItemPlace>("ItemPlace"),
        dusk::field<&BlockItem::rb>("rb"),
        dusk::field<&BlockItem::KeyPickup>("KeyPickup"),
        dusk::field<&BlockItem::KeyClip>("KeyClip"),
        dusk::field<&BlockItem::DropSound>("DropSound"),
        dusk::field<&BlockItem::DropClip>("DropClip"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&BlockItem::Interact>("Interact"),
        dusk::action<&BlockItem::Drop>("Drop"),
    };
};

}  // namespace dusk::game
