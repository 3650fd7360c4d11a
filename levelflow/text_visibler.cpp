/*
 * Leaves the whole per-frame timing to the shared `visibility_period` code, which works on this
 * object's own fields.
 */
#include "levelflow/text_visibler.h"

#include "levelflow/visibility_period.h"

namespace dusk::game {

void TextVisibler::update() { visibility_period::update(*this); }

}  // namespace dusk::game
