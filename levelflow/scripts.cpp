// The level flow subsystem's script classes, registered under their class names.

#include "app/game_scripts.h"
#include "engine/script/registry.h"
#include "levelflow/booktrigger.h"
#include "levelflow/car_text_visibler.h"
#include "levelflow/choice.h"
#include "levelflow/control_panel.h"
#include "levelflow/destroy_after_a_while.h"
#include "levelflow/dialog.h"
#include "levelflow/end_in_trigger.h"
#include "levelflow/enter_portal.h"
#include "levelflow/finish_trigger.h"
#include "levelflow/get_in_car.h"
#include "levelflow/lever.h"
#include "levelflow/music_controller.h"
#include "levelflow/on_trigger_enter_status.h"
#include "levelflow/openportalwithbtn.h"
#include "levelflow/passtrigger.h"
#include "levelflow/password_controller.h"
#include "levelflow/password_controller1.h"
#include "levelflow/portal.h"
#include "levelflow/portal_enter_2.h"
#include "levelflow/portal_trigger.h"
#include "levelflow/portal_trigger_2.h"
#include "levelflow/skybox_changer.h"
#include "levelflow/skybox_changer1.h"
#include "levelflow/text_deleter.h"
#include "levelflow/text_visibler.h"
#include "levelflow/thetime.h"
#include "levelflow/timer.h"
#include "levelflow/tip.h"
#include "levelflow/to_station.h"
#include "levelflow/trigger.h"
#include "levelflow/trigger_open.h"
#include "levelflow/trigger_texter.h"
#include "levelflow/try_sleep.h"
#include "levelflow/ui_open.h"
#include "levelflow/zamanlayici.h"

namespace dusk::app {

// Adds each of the subsystem's classes to `r` under a string spelled exactly like its C++ name,
// letter case included, so `trigger` and `lever` stay in lower case. A new script needs both its
// header among the includes and a line here. The using directive is needed because the classes
// live in `dusk::game`, while this function is in `dusk::app`.
void registerLevelflowScripts(engine::Registry& r) {
    using namespace dusk::game;
    // Level exits, portals and endings.
    r.add<EnterPortal>("EnterPortal");
    // Acts on any collider, whereas the three classes after it test for the player's tag first.
    r.add<Portal>("Portal");
    r.add<PortalTrigger>("PortalTrigger");
    // Has the same fields and steps as `PortalTrigger`, but levels use both names, so neither
    // entry can replace the other.
    r.add<PortalEnter_2>("PortalEnter_2");
    r.add<PortalTrigger_2>("PortalTrigger_2");
    r.add<FinishTrigger>("FinishTrigger");
    r.add<EndInTrigger>("EndInTrigger");
    r.add<ToStation>("ToStation");
    // Counts as an exit because its countdown, started by a button action, ends in a scene load.
    r.add<GetInCar>("GetInCar");
    r.add<trigger>("trigger");
    // Timed texts, dialogs and hints.
    r.add<TriggerTexter>("TriggerTexter");
    r.add<Dialog>("Dialog");
    r.add<Choice>("Choice");
    // Listed with the texts, though its second countdown loads a scene and so leaves the level.
    r.add<TextDeleter>("TextDeleter");
    r.add<TextVisibler>("TextVisibler");
    r.add<CarTextVisibler>("CarTextVisibler");
    r.add<UIOpen>("UIOpen");
    r.add<Tip>("Tip");
    r.add<TriggerOpen>("TriggerOpen");
    r.add<DestroyAfterAWhile>("DestroyAfterAWhile");
    // Clocks, the lever and the level-end panel.
    r.add<Timer>("Timer");
    // The dotless ı is not ASCII, so saving this file in another encoding would change the bytes
    // of the registered name.
    r.add<Zamanlayıcı>("Zamanlayıcı");
    r.add<thetime>("thetime");
    r.add<lever>("lever");
    // Day and night, birdsong and music.
    r.add<SkyboxChanger>("SkyboxChanger");
    // Partner of `SkyboxChanger`: each switches `Trigger_1` and `Trigger_2` the opposite way, so
    // night and day can alternate.
    r.add<SkyboxChanger1>("SkyboxChanger1");
    r.add<OnTriggerEnterStatus>("OnTriggerEnterStatus");
    r.add<MusicController>("MusicController");
    // Code panels, the book and the other story props.
    r.add<passtrigger>("passtrigger");
    r.add<PasswordController>("PasswordController");
    // Runs the same shared check as `PasswordController`, with three more objects to switch on
    // success.
    r.add<PasswordController1>("PasswordController1");
    r.add<booktrigger>("booktrigger");
    r.add<ControlPanel>("ControlPanel");
    r.add<TrySleep>("TrySleep");
    // Entering its volume only offers a button; the portal itself waits for the `PortalOpen`
    // action.
    r.add<openportalwithbtn>("openportalwithbtn");
}

}  // namespace dusk::app
