// The props subsystem's script classes, registered under their class names.

#include "app/game_scripts.h"
#include "engine/script/registry.h"
#include "props/couch.h"
#include "props/couch_button.h"
#include "props/crowbar_trigger.h"
#include "props/crowbar_upper.h"
#include "props/destroy_the_wall.h"
#include "props/door.h"
#include "props/door_trigger.h"
#include "props/dooris_open.h"
#include "props/dooris_open_2.h"
#include "props/dooris_open_mannequin.h"
#include "props/dooris_open_red.h"
#include "props/fridge.h"
#include "props/fridge_1.h"
#include "props/grave_trigger.h"
#include "props/key.h"
#include "props/key_trigger.h"
#include "props/red_lock.h"
#include "props/shovel.h"
#include "props/silver_lock.h"
#include "props/switcher.h"
#include "props/tv_open.h"
#include "props/use_hammer.h"
#include "props/use_red_lock.h"
#include "props/use_shovel.h"
#include "props/used_crowbar.h"
#include "props/wood.h"
#include "props/yellow_lock.h"

namespace dusk::app {

void registerPropsScripts(engine::Registry& r) {
    using namespace dusk::game;
    // Fixed tool pick-ups and the places they are used, chain by chain.
    r.add<Crowbar>("Crowbar");
    r.add<CrowbarTrigger>("CrowbarTrigger");
    r.add<Shovel>("Shovel");
    r.add<GraveTrigger>("GraveTrigger");
    r.add<Key>("Key");
    r.add<KeyTrigger>("KeyTrigger");

    // Locks and barriers opened with carried tools.
    r.add<YellowLock>("YellowLock");
    r.add<SilverLock>("SilverLock");
    r.add<UseRedLock>("UseRedLock");
    r.add<RedLock>("RedLock");
    r.add<UseHammer>("UseHammer");
    r.add<UseShovel>("UseShovel");
    r.add<UsedCrowbar>("UsedCrowbar");
    r.add<Wood>("Wood");
    r.add<DestroyTheWall>("DestroyTheWall");

    // Watchers that open the doors behind the locks.
    r.add<DoorisOpen>("DoorisOpen");
    r.add<DoorisOpen_2>("DoorisOpen_2");
    r.add<DoorisOpen_Mannequin>("DoorisOpen_Mannequin");
    r.add<DoorisOpen_Red>("DoorisOpen_Red");

    // Animated doors and household props.
    r.add<Door>("Door");
    r.add<DoorTrigger>("DoorTrigger");
    r.add<Fridge>("Fridge");
    r.add<Fridge_1>("Fridge_1");
    r.add<tvOpen>("tvOpen");
    r.add<Couch>("Couch");
    r.add<CouchButton>("CouchButton");
    r.add<Switcher>("Switcher");
}

}  // namespace dusk::app
