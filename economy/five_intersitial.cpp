/*
 * Compares the death count with its threshold every frame and requests an interstitial when it is
 * reached.
 */
#include "economy/five_intersitial.h"

#include "economy/interstitial.h"
#include "platform/services.h"

namespace dusk::game {

void FiveIntersitial::update() {
    if (countforDeath < yourNumber) return;
    if (Interstitial* ad = inter.get()) ad->interstitialplay();
    // Reset even when `inter` is unset; otherwise this branch would run again every frame.
    countforDeath = 0;
    dusk::Log::write("ads shown");
}

}  // namespace dusk::game
