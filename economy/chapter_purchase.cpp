#include "economy/chapter_purchase.h"

#include "economy/main_key.h"
#include "platform/services.h"

namespace dusk::game {

void ChapterPurchase::update() {
    // Only exactly 1 counts as bought; otherwise the scene's locked state stands.
    if (dusk::Store::getInt(flag_, 0) != 1) return;
    Button_Space.setActive(true);
    Button_Before.setActive(false);
}

void ChapterPurchase::Click() {
    PanelClosed.setActive(false);
    PanelOpened.setActive(true);
}

void ChapterPurchase::Yes() {
    MainKey* wallet = Key.get();
    // Too few keys: the panel stays open and nothing is spent.
    if (!wallet || wallet->keyAmount < amountToBuy) return;
    PanelClosed.setActive(true);
    PanelOpened.setActive(false);
    Button_Space.setActive(true);
    Button_Before.setActive(false);
    wallet->keyAmount -= amountToBuy;
    dusk::Store::setInt("keysAmount", wallet->keyAmount);
    dusk::Store::setInt(flag_, 1);
}

void ChapterPurchase::No() {
    PanelClosed.setActive(true);
    PanelOpened.setActive(false);
}

}  // namespace dusk::game
