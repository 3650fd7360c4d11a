/*
 * Runs the same item swap for every action; the log messages only inform and change no door.
 */
#include "interaction/interactable.h"

#include "platform/services.h"

namespace dusk::game {

void Interactable::swapItems() {
    Item_Drop.setActive(false);
    Item_Pick.setActive(true);
}

void Interactable::OnInteraction() {
    swapItems();
    dusk::Log::write("YOU NOW CAN OPEN THE FINAL DOOR..");
}

void Interactable::OnInteraction1() {
    swapItems();
    // Only this action touches `CrowbarTrigger`; the other two leave it as it is.
    CrowbarTrigger.setActive(true);
    dusk::Log::write("YOU NOW CAN OPEN THE LOCKED DOOR FOR SHOVEL!");
}

void Interactable::OnInteraction2() {
    swapItems();
    dusk::Log::write("YOU NOW CAN DIG THE BACKYARD!");
}

}  // namespace dusk::game
