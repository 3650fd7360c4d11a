#include "engine/window/window.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace dusk::window {

bool Window::displayAvailable() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}

std::unique_ptr<Window> Window::open(const WindowOptions& options, bool allowOffscreen, std::string& error) {
    // With no display server a scripted screenshot still renders, through
    // SDL's EGL-backed offscreen driver.
    if (!displayAvailable() && allowOffscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Touches arrive as touches only; the mouse is pointer 0 on its own.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start video: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    w->ownsVideo_ = true;

    // GL attributes go before the first window. The window itself has no
    // multisampling: the scene is drawn into multisampled renderbuffers,
    // whose count the renderer fits to the device.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);

    int width = options.width, height = options.height;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.fullscreen) {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
            width = mode.w;
            height = mode.h;
        }
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    } else {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  width, height, flags);
    if (!w->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(static_cast<SDL_Window*>(w->window_));
    if (!w->context_) {
        error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(w->window_), w->context_);
    w->setVsync(options.vsync);
    // Typed text arrives as composed characters (shifted, accented, from an
    // input method), which the focused TextInput takes as they come.
    SDL_StartTextInput();
    return w;
}

Window::~Window() {
    if (window_) SDL_StopTextInput();
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    return h;
}

namespace {

/// The virtual key a keyboard key stands for, or "".
const char* virtualKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_e: return "E";
        case SDLK_ESCAPE: return "Escape";
        case SDLK_SPACE: return "Space";
        case SDLK_LSHIFT: return "LeftShift";
        default: return "";
    }
}

// W, A, S, D and the arrows walk on a desktop: a bit each for forward, back, left, right.
unsigned directionBit(SDL_Keycode k) {
    switch (k) {
        case SDLK_w:
        case SDLK_UP: return 1;
        case SDLK_s:
        case SDLK_DOWN: return 2;
        case SDLK_a:
        case SDLK_LEFT: return 4;
        case SDLK_d:
        case SDLK_RIGHT: return 8;
        default: return 0;
    }
}

}  // namespace

namespace {

/// A pointer event at (x, y) in window fractions from the top left, as the
/// engine takes it: from the bottom left.
void addPointer(WindowEvents& out, InputEvent::Kind kind, int id, float x, float y) {
    InputEvent e;
    e.kind = kind;
    e.pointer = id;
    e.x = x;
    e.y = 1.0f - y;
    out.input.push_back(e);
}

}  // namespace

WindowEvents Window::poll() {
    WindowEvents out;
    auto* win = static_cast<SDL_Window*>(window_);
    int ww = 1, wh = 1;
    SDL_GetWindowSize(win, &ww, &wh);
    ww = std::max(ww, 1);
    wh = std::max(wh, 1);
    const bool relative = cursorLocked_;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: out.closeRequested = true; break;
            case SDL_KEYUP:
            case SDL_KEYDOWN: onKey(e, out); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: onMouseButton(e, relative, ww, wh, out); break;
            case SDL_MOUSEMOTION:
                if (relative) {
                    InputEvent m;
                    m.kind = InputEvent::Kind::MouseMotion;
                    m.dx = static_cast<float>(e.motion.xrel);
                    m.dy = static_cast<float>(e.motion.yrel);
                    out.input.push_back(m);
                } else if (mouseHeld_) {
                    addPointer(out, InputEvent::Kind::PointerMove, 0, static_cast<float>(e.motion.x) / ww,
                               static_cast<float>(e.motion.y) / wh);
                }
                break;
            case SDL_FINGERDOWN: onFingerDown(e, out); break;
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: onFingerMoveOrUp(e, out); break;
            case SDL_TEXTINPUT: {
                InputEvent t;
                t.kind = InputEvent::Kind::Text;
                t.key.assign(e.text.text, strnlen(e.text.text, sizeof e.text.text));
                if (!t.key.empty()) out.input.push_back(std::move(t));
                break;
            }
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE: out.closeRequested = true; break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: out.focusLost = true; break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: out.focusGained = true; break;
                    case SDL_WINDOWEVENT_MINIMIZED: out.minimised = true; minimised_ = true; break;
                    case SDL_WINDOWEVENT_RESTORED: out.restored = true; minimised_ = false; break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED: out.resized = true; break;
                    default: break;
                }
                break;
            default: break;
        }
    }
    return out;
}

/// A key: the direction keys as the stick, then the virtual key and the
/// physical key's lower-case name on the way down.
void Window::onKey(const SDL_Event& e, WindowEvents& out) {
    if (e.key.repeat) return;
    if (const unsigned bit = directionBit(e.key.keysym.sym)) {
        const unsigned held = e.type == SDL_KEYDOWN ? directions_ | bit : directions_ & ~bit;
        if (held != directions_) {
            directions_ = held;
            InputEvent m;
            m.kind = InputEvent::Kind::Stick;
            auto on = [&](unsigned b) { return (held & b) ? 1.0f : 0.0f; };
            m.x = on(8) - on(4);
            m.y = on(1) - on(2);
            if (m.x != 0 && m.y != 0) m.x *= 0.70710678f, m.y *= 0.70710678f;
            out.input.push_back(m);
        }
    }
    if (e.type == SDL_KEYUP) return;
    if (const char* v = virtualKey(e.key.keysym.sym); *v) {
        InputEvent k;
        k.kind = InputEvent::Kind::Key;
        k.key = v;
        out.input.push_back(k);
    }
    std::string name = SDL_GetKeyName(e.key.keysym.sym);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (!name.empty()) {
        InputEvent k;
        k.kind = InputEvent::Kind::Keyboard;
        k.key = name;
        out.input.push_back(k);
    }
}

void Window::onMouseButton(const SDL_Event& e, bool relative, int ww, int wh, WindowEvents& out) {
    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
    const int button = e.button.button == SDL_BUTTON_LEFT    ? 0
                       : e.button.button == SDL_BUTTON_RIGHT ? 1
                       : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                              : -1;
    // The free mouse is a finger: it presses and lifts like one. A
    // press held while the cursor locked still lifts on release,
    // or the next free press would be taken for a second one.
    if (button == 0 && (!relative || (!down && mouseHeld_))) {
        if (down == mouseHeld_) return;
        mouseHeld_ = down;
        addPointer(out, down ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp, 0,
                static_cast<float>(e.button.x) / ww, static_cast<float>(e.button.y) / wh);
    } else if (button >= 0 && down) {
        InputEvent b;
        b.kind = InputEvent::Kind::MouseButton;
        b.button = button;
        out.input.push_back(b);
    }
}

void Window::onFingerDown(const SDL_Event& e, WindowEvents& out) {
    const auto finger = static_cast<long long>(e.tfinger.fingerId);
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.first == finger; });
    // A finger that lands again without having lifted (its lift was
    // lost) keeps its number rather than holding one for ever.
    int id = 1;
    if (it != fingers_.end()) {
        id = it->second;
    } else {
        while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == id; }))
            ++id;
        fingers_.emplace_back(finger, id);
    }
    addPointer(out, InputEvent::Kind::PointerDown, id, e.tfinger.x, e.tfinger.y);
}

void Window::onFingerMoveOrUp(const SDL_Event& e, WindowEvents& out) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const auto& f) {
        return f.first == static_cast<long long>(e.tfinger.fingerId);
    });
    if (it == fingers_.end()) return;
    const bool up = e.type == SDL_FINGERUP;
    addPointer(out, up ? InputEvent::Kind::PointerUp : InputEvent::Kind::PointerMove, it->second, e.tfinger.x,
            e.tfinger.y);
    if (up) fingers_.erase(it);
}

void Window::setCursor(bool locked, bool visible) {
    cursorLocked_ = locked;
    SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
    SDL_ShowCursor(visible && !locked ? SDL_ENABLE : SDL_DISABLE);
}

void Window::waitEvent() { SDL_WaitEvent(nullptr); }

void Window::swap() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_)); }

bool Window::setVsync(bool on) { return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0; }

}  // namespace dusk::window
