/*
 * Moves the item between the world and `ItemPlace` by changing its parent, and switches body,
 * layer, buttons and sound to match.
 */
#include "interaction/block_item.h"

namespace dusk::game {

void BlockItem::Interact() {
    const dusk::Transform t = transform();
    const dusk::Transform place = ItemPlace.transform();
    t.setPosition(place.position());
    t.setParent(place, true);
    t.setRotation(place.rotation());
    dropButton.setActive(true);
    rb.setKinematic(true);
    pickButton.setActive(false);
    KeyPickup.playOneShot(KeyClip, 1.0f);
    gameObject().setLayer(dusk::Physics::layerIndex("holdLayer"));
}

void BlockItem::Drop() {
    const dusk::Transform t = transform();
    t.setPosition(ItemPlace.transform().position());
    // The empty transform leaves the item without a parent, so it stops following `ItemPlace`.
    t.setParent(dusk::Transform{}, true);
    rb.setKinematic(false);
    // `pickButton` is not touched here and stays as it was.
    dropButton.setActive(false);
    DropSound.playOneShot(DropClip, 1.0f);
    gameObject().setLayer(dusk::Physics::layerIndex("CanPickUp"));
}

}  // namespace dusk::game
