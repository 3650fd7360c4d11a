/*
 * Opens a level panel and hides the object paired with it; neither action touches the other's
 * pair.
 */
#include "frontend/modes.h"

namespace dusk::game {

void modes::parkourmode() {
    parkour_PNL.setActive(true);
    Closed_1.setActive(false);
}

void modes::storymode() {
    story_PNL.setActive(true);
    Closed_2.setActive(false);
}

}  // namespace dusk::game
