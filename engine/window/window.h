#pragma once
// The window-and-input backend: the one place that talks to SDL (window.cpp)
// or, in the browser, to the page's canvas and events (window_web.cpp). The
// rest of the engine sees a window with a GL context, its size and a few
// events, whichever is underneath.

#include <memory>
#include <string>
#include <vector>

// SDL stays out of this header: its event type is only named here.
union SDL_Event;

namespace dusk::window {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;  // the display's desktop size, winning over width x height
    bool hidden = false;      // scripted runs that only save a screenshot
    bool vsync = false;
    std::string title = "Duskhouse";
};

/// One piece of player input. Positions are fractions of the window, from
/// its bottom-left corner; the mouse is pointer 0 and fingers take the lowest
/// free number from 1 on.
struct InputEvent {
    enum class Kind : uint8_t {
        Key,           // `key` went down: "E", "Escape", "Space", "LeftShift" (virtual keys)
        Keyboard,      // `key` went down, by its lower-case name ("f", "escape")
        PointerDown,
        PointerMove,
        PointerUp,
        MouseButton,   // `button` (0 left, 1 right, 2 middle) went down
        MouseMotion,   // relative motion in pixels (dx right, dy down), for a locked cursor
        Text,          // `key` holds text typed on a physical keyboard, UTF-8 (as the OS composed it)
        Stick,         // the direction keys held changed: (x right, y forward), within the unit circle
    };
    Kind kind = Kind::Key;
    std::string key;
    int pointer = 0;
    int button = 0;
    float x = 0, y = 0;
    float dx = 0, dy = 0;
};

/// What happened to the window since the last poll.
struct WindowEvents {
    bool closeRequested = false;
    bool focusLost = false;
    bool focusGained = false;
    bool minimised = false;
    bool restored = false;
    bool resized = false;
    std::vector<InputEvent> input;  // in arrival order
};

class Window {
public:
    /// Opens a window with an OpenGL 3.3 core context made current (in the
    /// browser: the page's canvas with a WebGL 2 context), or nothing with the
    /// reason in `error`. With no display and `allowOffscreen` it picks SDL's
    /// offscreen driver itself.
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
    /// A locked cursor reports relative motion and hides the OS cursor. Motion
    /// is reported as relative from then on even where the platform cannot
    /// confine the pointer, so the view still turns.
    void setCursor(bool locked, bool visible);

private:
    friend struct WebInput;  // the browser's event handlers
    void onKey(const SDL_Event& e, WindowEvents& out);
    void onMouseButton(const SDL_Event& e, bool relative, int ww, int wh, WindowEvents& out);
    void onFingerDown(const SDL_Event& e, WindowEvents& out);
    void onFingerMoveOrUp(const SDL_Event& e, WindowEvents& out);
    Window() = default;
    void* window_ = nullptr;   // SDL_Window
    void* context_ = nullptr;  // SDL_GLContext
    bool minimised_ = false;
    bool mouseHeld_ = false;
    bool cursorLocked_ = false;
    unsigned directions_ = 0;  // direction keys held: a bit each for forward, back, left, right
    std::vector<std::pair<long long, int>> fingers_;  // SDL finger id -> pointer number
    bool ownsVideo_ = false;
    // The browser hands events over as they happen; poll() takes them.
    WindowEvents pending_;
    int webContext_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
};

}  // namespace dusk::window
