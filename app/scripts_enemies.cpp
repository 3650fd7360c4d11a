// The enemies subsystem's script classes, registered under their class names.

#include "app/game_scripts.h"
#include "engine/script/registry.h"

namespace dusk::app {

void registerEnemiesScripts(engine::Registry& r) {
    (void)r;
}

}  // namespace dusk::app
