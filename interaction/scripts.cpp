// The interaction subsystem's script classes, registered under their class names.

#include "app/game_scripts.h"
#include "engine/script/registry.h"
#include "interaction/aim_dot.h"
#include "interaction/block_item.h"
#include "interaction/crowbar_lower.h"
#include "interaction/interactable.h"
#include "interaction/item_1.h"
#include "interaction/pick.h"
#include "interaction/pick_up_script.h"
#include "interaction/pickup.h"
#include "interaction/wall_detection.h"

namespace dusk::app {

void registerInteractionScripts(engine::Registry& r) {
    using namespace dusk::game;
    // Carrying, dropping and throwing.
    r.add<PickUpScript>("PickUpScript");
    r.add<WallDetection>("WallDetection");
    r.add<Item_1>("Item_1");
    r.add<crowbar>("crowbar");
    // Look-at interaction.
    r.add<Pick>("Pick");
    r.add<Interactable>("Interactable");
    r.add<Pickup>("Pickup");
    r.add<BlockItem>("BlockItem");
    // The aiming dot over what can be taken or used.
    r.add<AimDot>("AimDot");
}

}  // namespace dusk::app
