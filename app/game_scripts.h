#pragma once
// The game's script classes, every subsystem's, in one explicit list.

namespace dusk::engine {
class Registry;
}

namespace dusk::app {

/// Registers every script class of the game and finishes the registry.
void registerGameScripts(engine::Registry& registry);

}  // namespace dusk::app
