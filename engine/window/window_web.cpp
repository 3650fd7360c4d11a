// The browser's window: the page's canvas (#screen) with a WebGL 2 context,
// and the page's touch, mouse, key, focus, visibility and resize events,
// turned into the same events the SDL backend reports.
//
// The game is landscape. On a phone held upright the page turns the canvas a
// quarter turn clockwise (style.css, by the viewport's orientation), so the
// canvas keeps its landscape size and touches are turned back here.
#include "engine/window/window.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <utility>

namespace dusk::window {

namespace {

constexpr const char* kCanvas = "#screen";
// The drawing buffer's longer side at most, in pixels: a phone's full pixel
// ratio (3) would triple the pixels a frame fills for text that is already sharp.
constexpr double kMaxLongSide = 1600;

EM_JS(void, showCursor, (int shown), { document.getElementById('screen').style.cursor = shown ? 'default' : 'none'; });

struct Viewport {
    double width = 1, height = 1;  // CSS pixels, as the page lies
    bool turned = false;           // the canvas is turned a quarter (upright phone)
};

Viewport viewport() {
    Viewport v;
    v.width = std::max(1.0, EM_ASM_DOUBLE({ return window.innerWidth; }));
    v.height = std::max(1.0, EM_ASM_DOUBLE({ return window.innerHeight; }));
    v.turned = v.height > v.width;
    return v;
}

/// A page position (CSS pixels from the viewport's top left) as fractions of
/// the game's screen from its top left.
std::pair<float, float> toScreen(double clientX, double clientY) {
    const Viewport v = viewport();
    if (v.turned)  // the canvas's x runs down the page, its y leftwards
        return {static_cast<float>(clientY / v.height), static_cast<float>(1.0 - clientX / v.width)};
    return {static_cast<float>(clientX / v.width), static_cast<float>(clientY / v.height)};
}

/// Sizes the drawing buffer to the landscape canvas at the device's pixel
/// ratio, held to kMaxLongSide.
void fitCanvas() {
    const Viewport v = viewport();
    const double longSide = std::max(v.width, v.height), shortSide = std::min(v.width, v.height);
    const double ratio = std::min(emscripten_get_device_pixel_ratio(), kMaxLongSide / longSide);
    emscripten_set_canvas_element_size(kCanvas, std::max(1, static_cast<int>(std::lround(longSide * ratio))),
                                       std::max(1, static_cast<int>(std::lround(shortSide * ratio))));
}

void addPointer(WindowEvents& out, InputEvent::Kind kind, int id, std::pair<float, float> at) {
    InputEvent e;
    e.kind = kind;
    e.pointer = id;
    e.x = at.first;
    e.y = 1.0f - at.second;
    out.input.push_back(e);
}

/// The virtual key a key stands for (by its place on the keyboard), or "".
const char* virtualKey(std::string_view code) {
    if (code == "KeyE") return "E";
    if (code == "Escape") return "Escape";
    if (code == "Space") return "Space";
    if (code == "ShiftLeft") return "LeftShift";
    return "";
}

unsigned directionBit(std::string_view code) {
    if (code == "KeyW" || code == "ArrowUp") return 1;
    if (code == "KeyS" || code == "ArrowDown") return 2;
    if (code == "KeyA" || code == "ArrowLeft") return 4;
    if (code == "KeyD" || code == "ArrowRight") return 8;
    return 0;
}

/// A key's lower-case name as the desktop build names it ("f", "escape",
/// "left shift"), by its place on the keyboard: shift does not change it.
std::string keyName(std::string_view code, std::string_view key) {
    if (code.size() == 4 && code.starts_with("Key")) return std::string(1, static_cast<char>(std::tolower(code[3])));
    if (code.size() == 6 && code.starts_with("Digit")) return std::string(1, code[5]);
    static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
        {"Escape", "escape"}, {"Space", "space"}, {"Enter", "return"}, {"NumpadEnter", "keypad enter"},
        {"Backspace", "backspace"}, {"Tab", "tab"}, {"Delete", "delete"}, {"ShiftLeft", "left shift"},
        {"ShiftRight", "right shift"}, {"ControlLeft", "left ctrl"}, {"ControlRight", "right ctrl"},
        {"AltLeft", "left alt"}, {"AltRight", "right alt"}, {"ArrowUp", "up"}, {"ArrowDown", "down"},
        {"ArrowLeft", "left"}, {"ArrowRight", "right"}, {"Minus", "-"}, {"Equal", "="}, {"Comma", ","},
        {"Period", "."}, {"Slash", "/"}, {"Semicolon", ";"}, {"Quote", "'"}, {"BracketLeft", "["},
        {"BracketRight", "]"}, {"Backslash", "\\"}, {"Backquote", "`"}, {"Home", "home"}, {"End", "end"},
    };
    for (const auto& [c, name] : kNames)
        if (c == code) return std::string(name);
    // A function key and the like: its name as the browser gives it.
    std::string name(key.size() > 1 ? key : std::string_view{});
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

/// One character, as typed (shift and layout applied), or "" for a named key.
bool isCharacter(std::string_view key) {
    if (key.empty()) return false;
    const auto lead = static_cast<unsigned char>(key[0]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return key.size() == length;
}

}  // namespace

/// The page's event handlers; each hands its event to the window's queue.
struct WebInput {
    static EM_BOOL touch(int type, const EmscriptenTouchEvent* e, void* user) {
        Window& w = *static_cast<Window*>(user);
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            if (!t.isChanged) continue;
            const long long finger = t.identifier;
            auto it = std::find_if(w.fingers_.begin(), w.fingers_.end(), [&](const auto& f) { return f.first == finger; });
            const auto at = toScreen(static_cast<double>(t.clientX), static_cast<double>(t.clientY));
            if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
                // Fingers take the lowest free number from 1 on, as on the desktop.
                int id = 1;
                if (it != w.fingers_.end()) {
                    id = it->second;
                } else {
                    while (std::any_of(w.fingers_.begin(), w.fingers_.end(), [&](const auto& f) { return f.second == id; }))
                        ++id;
                    w.fingers_.emplace_back(finger, id);
                }
                addPointer(w.pending_, InputEvent::Kind::PointerDown, id, at);
            } else if (it != w.fingers_.end()) {
                const bool up = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
                addPointer(w.pending_, up ? InputEvent::Kind::PointerUp : InputEvent::Kind::PointerMove, it->second, at);
                if (up) w.fingers_.erase(it);
            }
        }
        return EM_TRUE;  // no mouse events made up from the touches, no scrolling
    }

    static EM_BOOL mouse(int type, const EmscriptenMouseEvent* e, void* user) {
        Window& w = *static_cast<Window*>(user);
        const auto at = toScreen(static_cast<double>(e->clientX), static_cast<double>(e->clientY));
        if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
            if (w.cursorLocked_) {
                InputEvent m;
                m.kind = InputEvent::Kind::MouseMotion;
                m.dx = static_cast<float>(e->movementX);
                m.dy = static_cast<float>(e->movementY);
                w.pending_.input.push_back(m);
            } else if (w.mouseHeld_) {
                addPointer(w.pending_, InputEvent::Kind::PointerMove, 0, at);
            }
            return EM_TRUE;
        }
        const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
        // The browser's buttons: 0 left, 1 middle, 2 right.
        const int button = e->button == 0 ? 0 : e->button == 2 ? 1 : e->button == 1 ? 2 : -1;
        if (button == 0 && (!w.cursorLocked_ || (!down && w.mouseHeld_))) {
            if (down == w.mouseHeld_) return EM_TRUE;
            w.mouseHeld_ = down;
            addPointer(w.pending_, down ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp, 0, at);
        } else if (button >= 0 && down) {
            InputEvent b;
            b.kind = InputEvent::Kind::MouseButton;
            b.button = button;
            w.pending_.input.push_back(b);
        }
        return EM_TRUE;
    }

    static EM_BOOL key(int type, const EmscriptenKeyboardEvent* e, void* user) {
        Window& w = *static_cast<Window*>(user);
        // The browser's own shortcuts (reload, tools, copy) stay the browser's.
        if (e->ctrlKey || e->metaKey || e->altKey) return EM_FALSE;
        const std::string_view code = e->code, keyText = e->key;
        if (code.size() > 1 && code[0] == 'F' && std::isdigit(static_cast<unsigned char>(code[1]))) return EM_FALSE;
        if (e->repeat) return EM_TRUE;
        const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
        if (const unsigned bit = directionBit(code)) {
            const unsigned held = down ? w.directions_ | bit : w.directions_ & ~bit;
            if (held != w.directions_) {
                w.directions_ = held;
                InputEvent m;
                m.kind = InputEvent::Kind::Stick;
                auto on = [&](unsigned b) { return (held & b) ? 1.0f : 0.0f; };
                m.x = on(8) - on(4);
                m.y = on(1) - on(2);
                if (m.x != 0 && m.y != 0) m.x *= 0.70710678f, m.y *= 0.70710678f;
                w.pending_.input.push_back(m);
            }
        }
        if (!down) return EM_TRUE;
        if (const char* v = virtualKey(code); *v) {
            InputEvent k;
            k.kind = InputEvent::Kind::Key;
            k.key = v;
            w.pending_.input.push_back(k);
        }
        if (std::string name = keyName(code, keyText); !name.empty()) {
            InputEvent k;
            k.kind = InputEvent::Kind::Keyboard;
            k.key = std::move(name);
            w.pending_.input.push_back(std::move(k));
        }
        if (isCharacter(keyText)) {
            InputEvent t;
            t.kind = InputEvent::Kind::Text;
            t.key = std::string(keyText);
            w.pending_.input.push_back(std::move(t));
        }
        return EM_TRUE;
    }

    static EM_BOOL focus(int type, const EmscriptenFocusEvent*, void* user) {
        Window& w = *static_cast<Window*>(user);
        if (type == EMSCRIPTEN_EVENT_BLUR) w.pending_.focusLost = true;
        else w.pending_.focusGained = true;
        return EM_FALSE;
    }

    static EM_BOOL visibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
        Window& w = *static_cast<Window*>(user);
        // A hidden page is the phone's minimised app: the browser stops its
        // frames, and the game pauses as on a lost focus.
        w.minimised_ = e->hidden;
        if (e->hidden) w.pending_.minimised = true, w.pending_.focusLost = true;
        else w.pending_.restored = true, w.pending_.focusGained = true;
        return EM_FALSE;
    }

    static EM_BOOL resize(int, const EmscriptenUiEvent*, void* user) {
        Window& w = *static_cast<Window*>(user);
        fitCanvas();
        w.pending_.resized = true;
        return EM_FALSE;
    }
};

bool Window::displayAvailable() { return true; }

std::unique_ptr<Window> Window::open(const WindowOptions&, bool, std::string& error) {
    std::unique_ptr<Window> w(new Window());
    fitCanvas();
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_FALSE;
    // As on the desktop: the scene is multisampled in its own buffers.
    attrs.antialias = EM_FALSE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attrs);
    if (context <= 0) {
        error = "cannot create a WebGL 2 context on the page's canvas";
        return nullptr;
    }
    emscripten_webgl_make_context_current(context);
    w->webContext_ = static_cast<int>(context);

    void* self = w.get();
    emscripten_set_touchstart_callback(kCanvas, self, EM_TRUE, WebInput::touch);
    emscripten_set_touchmove_callback(kCanvas, self, EM_TRUE, WebInput::touch);
    emscripten_set_touchend_callback(kCanvas, self, EM_TRUE, WebInput::touch);
    emscripten_set_touchcancel_callback(kCanvas, self, EM_TRUE, WebInput::touch);
    emscripten_set_mousedown_callback(kCanvas, self, EM_TRUE, WebInput::mouse);
    // Moves and releases count wherever the pointer has gone.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, WebInput::mouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, WebInput::mouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, WebInput::key);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, WebInput::key);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, WebInput::focus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, WebInput::focus);
    emscripten_set_visibilitychange_callback(self, EM_TRUE, WebInput::visibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, WebInput::resize);
    return w;
}

Window::~Window() {
    // The handlers point at this window: they go first.
    emscripten_html5_remove_all_event_listeners();
    if (webContext_ > 0) emscripten_webgl_destroy_context(webContext_);
}

int Window::width() const {
    int w = 0, h = 0;
    emscripten_get_canvas_element_size(kCanvas, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    emscripten_get_canvas_element_size(kCanvas, &w, &h);
    return h;
}

WindowEvents Window::poll() { return std::exchange(pending_, WindowEvents{}); }

// The browser shows the canvas once the frame's handler returns.
void Window::swap() {}

// The page's frames stop while it is hidden; there is nothing to wait on.
void Window::waitEvent() {}

// Frames come with the display's refresh (requestAnimationFrame) either way.
bool Window::setVsync(bool) { return true; }

void Window::setCursor(bool locked, bool visible) {
    cursorLocked_ = locked;
    // The browser locks the pointer only inside a click's handler: the
    // request waits for the next one.
    if (locked) emscripten_request_pointerlock(kCanvas, EM_TRUE);
    else emscripten_exit_pointerlock();
    showCursor(visible && !locked);
}

}  // namespace dusk::window
