// The props subsystem's script classes, registered under their class names.

#include "app/game_scripts.h"
#include "engine/script/registry.h"

namespace dusk::app {

void registerPropsScripts(engine::Registry& r) {
    (void)r;
}

}  // namespace dusk::app
