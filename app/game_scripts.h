#pragma once
// The game's script classes, every subsystem's, in one explicit list.

namespace dusk::engine {
class Registry;
}

namespace dusk::app {

/// Registers every script class of the game and finishes the registry.
void registerGameScripts(engine::Registry& registry);

// One list per subsystem (scripts_*.cpp), called in this order.
void registerInteractionScripts(engine::Registry& registry);
void registerPropsScripts(engine::Registry& registry);
void registerEnemiesScripts(engine::Registry& registry);
void registerEconomyScripts(engine::Registry& registry);
void registerRespawnScripts(engine::Registry& registry);

}  // namespace dusk::app
