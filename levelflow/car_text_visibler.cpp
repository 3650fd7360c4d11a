/*
 * Passes itself to the shared `visibility_period::update`, which does the frame's work.
 */
#include "levelflow/car_text_visibler.h"

#include "levelflow/visibility_period.h"

namespace dusk::game {

void CarTextVisibler::update() { visibility_period::update(*this); }

}  // namespace dusk::game
