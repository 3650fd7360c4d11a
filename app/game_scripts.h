#pragma once
// The game's script classes, every subsystem's, in one explicit list.

namespace dusk::engine {
class Registry;
}

namespace dusk::app {

/// Registers every script class of the game and finishes the registry.
void registerGameScripts(engine::Registry& registry);

// One list per script folder (F/scripts.cpp), called in this order. The order
// is the order classes are registered in, which fixes the order of anything
// that walks the registry.
void registerFrontendScripts(engine::Registry& registry);
void registerInteractionScripts(engine::Registry& registry);
void registerPropsScripts(engine::Registry& registry);
void registerEnemiesScripts(engine::Registry& registry);
void registerEconomyScripts(engine::Registry& registry);
void registerRespawnScripts(engine::Registry& registry);
void registerLevelflowScripts(engine::Registry& registry);

}  // namespace dusk::app
