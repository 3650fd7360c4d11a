#pragma once
// The browser's side of `play`: the page's frames drive the game, and the
// page can read what is on the screen (for its own checks and tools).

#include <functional>

namespace dusk::engine {
class Engine;
}

namespace dusk::app {

constexpr bool webBuild() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    return false;
#endif
}

#ifdef __EMSCRIPTEN__
/// How often the page calls the frame: with the display (a target of -1, 0
/// or 60 and more), else about `target` times a second.
void webFrameRate(int target);
/// Hands `frame` to the page's frames until it returns false. `engine` is
/// what duskhouse_screen() describes meanwhile.
void runInBrowser(engine::Engine& engine, std::function<bool()> frame);
#else
inline void webFrameRate(int) {}
#endif

}  // namespace dusk::app
