// The key economy's script classes, registered under their class names.

#include "app/game_scripts.h"
#include "economy/deneme_lower.h"
#include "economy/destroy.h"
#include "economy/five_intersitial.h"
#include "economy/initializeads.h"
#include "economy/interstitial.h"
#include "economy/key_rewarded.h"
#include "economy/main_key.h"
#include "economy/openable.h"
#include "economy/openable1.h"
#include "economy/openable2.h"
#include "economy/openable3.h"
#include "economy/rewarded.h"
#include "engine/script/registry.h"

namespace dusk::app {

void registerEconomyScripts(engine::Registry& r) {
    using namespace dusk::game;
    // The key wallet and the chapters bought with keys.
    r.add<MainKey>("MainKey");
    r.add<deneme>("deneme");
    r.add<destroy>("destroy");
    r.add<Openable>("Openable");
    r.add<Openable1>("Openable1");
    r.add<Openable2>("Openable2");
    r.add<Openable3>("Openable3");
    // Adverts: the banner, interstitials and the death counter, rewarded videos.
    r.add<Initializeads>("Initializeads");
    r.add<Interstitial>("Interstitial");
    r.add<FiveIntersitial>("FiveIntersitial");
    r.add<KeyRewarded>("KeyRewarded");
    r.add<Rewarded>("Rewarded");
}

}  // namespace dusk::app
