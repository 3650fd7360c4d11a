/*
 * Requests an interstitial at start and another from each closed event, so loading is asked for
 * ahead of the next show request.
 */
#include "economy/interstitial.h"

#include "platform/ads.h"

namespace dusk::game {

void Interstitial::start() {
    dusk::Ads::loadInterstitial();
    dusk::Ads::interstitialClosed.subscribe(this, &Interstitial::InterstitialAdClosedEvent);
}

void Interstitial::interstitialplay() { dusk::Ads::showInterstitial(); }

void Interstitial::InterstitialAdClosedEvent() { dusk::Ads::loadInterstitial(); }

}  // namespace dusk::game
