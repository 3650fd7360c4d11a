/*
 * Forwards the script's lifecycle calls to the advertising SDK: initialisation in `onCreate`, the
 * banner in `start`, pause changes as they arrive.
 */
#include "economy/initializeads.h"

#include "platform/ads.h"

namespace dusk::game {

void Initializeads::onCreate() { dusk::Ads::init(appKey); }

void Initializeads::start() { Loadbanner(); }

void Initializeads::onAppPause(bool paused) { dusk::Ads::onApplicationPause(paused); }

void Initializeads::Loadbanner() { dusk::Ads::loadBanner(dusk::BannerSize::Standard, dusk::BannerPosition::Top); }

}  // namespace dusk::game
