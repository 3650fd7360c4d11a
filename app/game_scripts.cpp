/*
 * Runs each subsystem's registration on one registry in a fixed order, then calls finish() after
 * the last.
 */
#include "app/game_scripts.h"

#include "engine/script/registry.h"

namespace dusk::app {

void registerGameScripts(engine::Registry& r) {
    registerFrontendScripts(r);
    registerInteractionScripts(r);
    registerPropsScripts(r);
    registerEnemiesScripts(r);
    registerEconomyScripts(r);
    registerRespawnScripts(r);
    registerLevelflowScripts(r);
    r.finish();
}

}  // namespace dusk::app
