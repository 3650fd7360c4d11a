#pragma once
// The windowed player's input as the engine takes it: pointers in reference
// pixels of the screen (the engine scales them), a locked mouse turning the
// view, the direction keys holding the stick, and the rules for a focused
// TextInput and a free mouse pressing on no widget.

#include "engine/core/engine.h"
#include "engine/window/window.h"

namespace dusk::app {

void deliverWindowInput(engine::Engine& engine, const window::InputEvent& in);

}  // namespace dusk::app
