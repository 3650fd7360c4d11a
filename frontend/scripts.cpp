// The front end's script classes, registered under their class names.

#include "app/game_scripts.h"
#include "engine/script/registry.h"
#include "frontend/back.h"
#include "frontend/back_script.h"
#include "frontend/change_scene.h"
#include "frontend/change_scene1.h"
#include "frontend/cursor_open_lower.h"
#include "frontend/cursor_open_upper.h"
#include "frontend/menu_lower.h"
#include "frontend/menu_upper.h"
#include "frontend/modes.h"
#include "frontend/night.h"
#include "frontend/scene_loader.h"
#include "frontend/selection.h"
#include "frontend/url.h"
#include "frontend/version_text.h"

namespace dusk::app {

void registerFrontendScripts(engine::Registry& r) {
    using namespace dusk::game;
    // Front end and scene flow. Class names are case-sensitive: `menu` and
    // `Menu`, `CursorOpen` and `cursoropen` are different classes.
    r.add<menu>("menu");
    r.add<Menu>("Menu");
    r.add<modes>("modes");
    r.add<selection>("selection");
    r.add<BackScript>("BackScript");
    r.add<Back>("Back");
    r.add<Night>("Night");
    r.add<url>("url");
    r.add<VersionText>("VersionText");
    r.add<CursorOpen>("CursorOpen");
    r.add<cursoropen>("cursoropen");
    r.add<SceneLoader>("SceneLoader");
    r.add<ChangeScene>("ChangeScene");
    r.add<ChangeScene1>("ChangeScene1");
}

}  // namespace dusk::app
