#include "frontend/automatic_graphic.h"

#include "platform/services.h"

namespace dusk::game {

// A level outside 0-3 is refused by the engine with an `error` line.
void AutomaticGraphic::start() { dusk::Quality::setLevel(selected); }

}  // namespace dusk::game
