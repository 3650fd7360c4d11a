#pragma once
// The window-and-input backend: the one place that talks to SDL. The rest of
// the engine sees a window with a GL context, its size and a few events, so a
// browser backend can take its place later.

#include <memory>
#include <string>

namespace dusk::window {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;  // the display's desktop size, winning over width x height
    bool hidden = false;      // scripted runs that only save a screenshot
    bool vsync = false;
    std::string title = "Duskhouse";
};

/// What happened to the window since the last poll.
struct WindowEvents {
    bool closeRequested = false;
    bool focusLost = false;
    bool focusGained = false;
    bool minimised = false;
    bool restored = false;
    bool resized = false;
};

class Window {
public:
    /// Opens a window with an OpenGL 3.3 core context made current, or
    /// nothing with the reason in `error`. With no display and `allowOffscreen`
    /// it picks SDL's offscreen driver itself.
    static std::unique_ptr<Window> open(const WindowOptions& options, bool allowOffscreen, std::string& error);
    /// Whether a display server is named in the environment, or the driver is
    /// forced by SDL_VIDEODRIVER.
    static bool displayAvailable();

    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Drawable size in pixels.
    int width() const;
    int height() const;
    WindowEvents poll();
    void swap();
    bool isMinimised() const { return minimised_; }
    /// Blocks until the next event (a minimised app waits for its return).
    void waitEvent();
    /// Sets the swap interval: true for vsync where offered.
    bool setVsync(bool on);

private:
    Window() = default;
    void* window_ = nullptr;   // SDL_Window
    void* context_ = nullptr;  // SDL_GLContext
    bool minimised_ = false;
    bool ownsVideo_ = false;
};

}  // namespace dusk::window
