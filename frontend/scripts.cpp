// The front end's script classes, registered under their class names.

#include "app/game_scripts.h"
#include "engine/script/registry.h"
#include "frontend/advanced.h"
#include "frontend/anti_aliasing.h"
#include "frontend/automatic_graphic.h"
#include "frontend/back.h"
#include "frontend/back_adv.h"
#include "frontend/back_script.h"
#include "frontend/change_scene.h"
#include "frontend/change_scene1.h"
#include "frontend/cursor_open_lower.h"
#include "frontend/cursor_open_upper.h"
#include "frontend/denemegrafik.h"
#include "frontend/graphic.h"
#include "frontend/graphic_select.h"
#include "frontend/menu_lower.h"
#include "frontend/menu_upper.h"
#include "frontend/modes.h"
#include "frontend/night.h"
#include "frontend/pause_lower.h"
#include "frontend/pause_s.h"
#include "frontend/pause_script.h"
#include "frontend/pause_upper.h"
#include "frontend/post_on_off.h"
#include "frontend/post_process.h"
#include "frontend/scene_loader.h"
#include "frontend/selection.h"
#include "frontend/shadows.h"
#include "frontend/sound_slider.h"
#include "frontend/url.h"
#include "frontend/version_text.h"

namespace dusk::app {

// Fills the caller's registry and keeps nothing itself, so a second registry needs a call of its
// own. The name string is written out next to the type and nothing here ties the two together:
// renaming a class leaves its registered name as it was until the string is changed too.
void registerFrontendScripts(engine::Registry& r) {
    using namespace dusk::game;
    // Front end and scene flow. Class names are case-sensitive: `menu` and
    // `Menu`, `CursorOpen` and `cursoropen` are different classes.
    r.add<menu>("menu");
    // The headers of such a pair end in `_lower` and `_upper`, because file names that differ only
    // in case clash on some file systems.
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
    // A class of its own with its own header, not a second name for `ChangeScene`.
    r.add<ChangeScene1>("ChangeScene1");
    // Pause menus: `Pause` and `pause` are different classes.
    r.add<Pause>("Pause");
    r.add<pause>("pause");
    r.add<PauseS>("PauseS");
    r.add<PauseScript>("PauseScript");
    // Settings.
    r.add<graphic>("graphic");
    r.add<GraphicSelect>("GraphicSelect");
    r.add<AntiAliasing>("AntiAliasing");
    r.add<Shadows>("Shadows");
    r.add<PostProcess>("PostProcess");
    // Works together with `PostProcess`: this one raises the confirmation panel, that one handles
    // the answers, and both switch the same kinds of cameras and buttons.
    r.add<PostOnOff>("PostOnOff");
    r.add<AutomaticGraphic>("AutomaticGraphic");
    r.add<Advanced>("Advanced");
    r.add<BackADV>("BackADV");
    r.add<SoundSlider>("SoundSlider");
    r.add<denemegrafik>("denemegrafik");
}

}  // namespace dusk::app
