#pragma once
// The game's tool hints on screen: what the scripts write to the log when a
// tool or key is taken is also shown to the player for a few seconds. The
// log carries other messages too (left there for whoever reads the trace),
// and those stay off screen.

#include <string>
#include <string_view>
#include <vector>

namespace dusk::app {

/// True for the messages the taken tools and keys write.
bool isToolHint(std::string_view message);

/// Once a frame, after the frame's game calls: ages the hint up by `dt`
/// seconds and puts up the last tool hint among `logged`, if any.
void showToolHints(const std::vector<std::string>& logged, double dt);

}  // namespace dusk::app
