// The window's input translation under SDL's offscreen driver: SDL events
// pushed onto the queue, and what Window::poll() makes of them.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/window/window.h"

namespace {

using dusk::window::InputEvent;
using dusk::window::Window;

/// One event in a short readable form; positions to two decimals.
std::string describe(const InputEvent& e) {
    char buf[96];
    switch (e.kind) {
        // One key press can produce both kinds: E is expected as "key E" followed by "keyboard e",
        // and the prefix keeps the two apart in the comparison.
        case InputEvent::Kind::Key: return "key " + e.key;
        case InputEvent::Kind::Keyboard: return "keyboard " + e.key;
        case InputEvent::Kind::Text: return "text " + e.key;
        case InputEvent::Kind::MouseButton: return "button " + std::to_string(e.button);
        case InputEvent::Kind::MouseMotion: std::snprintf(buf, sizeof buf, "motion %g %g", e.dx, e.dy); return buf;
        // Two decimals turn the diagonal 0.7071 into 0.71. A negative zero would print as -0.00,
        // so an expected 0.00 also demands a plain zero when left and right cancel.
        case InputEvent::Kind::Stick: std::snprintf(buf, sizeof buf, "stick %.2f %.2f", e.x, e.y); return buf;
        case InputEvent::Kind::PointerDown:
        case InputEvent::Kind::PointerMove:
        case InputEvent::Kind::PointerUp: {
            const char* phase = e.kind == InputEvent::Kind::PointerDown ? "down"
                                : e.kind == InputEvent::Kind::PointerMove ? "move"
                                                                          : "up";
            std::snprintf(buf, sizeof buf, "%s %d %.2f %.2f", phase, e.pointer, e.x, e.y);
            return buf;
        }
    }
    // Reached by a kind with no case above. The mark matches no expected line, so such an event
    // fails the comparison instead of vanishing.
    return "?";
}

// ---- Events to push (SDL's own coordinates: pixels or fractions from the top-left) ----

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    // Finger positions are fractions of the window with y growing downwards, while InputEvent is
    // expected to count y upwards: a y of 0.2 here comes back as 0.80.
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event button(Uint32 type, Uint8 which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = which;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event motion(int x, int y, int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    // The relative part is independent of x and y: the locked case pushes position 0, 0 with 5, -3
    // here and expects "motion 5 -3".
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}
SDL_Event key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = sym;
    // SDL looks the scancode up in its current key layout, so both fields name the same key
    // whichever of them the window reads.
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    return e;
}
SDL_Event text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The test strings are far shorter than the buffer, so strncpy fills the rest with zeros and
    // the text is terminated.
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return e;
}

/// A step of a case: an event to push, or the cursor locked (1) or freed (0).
struct Step {
    SDL_Event event{};
    // The default -1 marks an event step, which is why the tables can write a bare {event}. play()
    // tests this field first, so the event of a cursor step is never pushed.
    int lock = -1;
};
Step lockCursor(bool on) { return {SDL_Event{}, on ? 1 : 0}; }

// The expected lines form one flat list for the whole case; a step that should produce nothing
// simply adds no line to it.
struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> want;
};

// The sides differ so that dividing by the wrong one shows: pixel (50, 25) is 50/200 = 0.25 across
// and 1 - 25/100 = 0.75 up.
constexpr int kWidth = 200, kHeight = 100;

class WindowInput : public ::testing::Test {
protected:
    // This has to be set before open() starts SDL's video, which picks its driver then. The final
    // 1 replaces a driver already named in the environment.
    void SetUp() override { setenv("SDL_VIDEODRIVER", "offscreen", 1); }

    /// A fresh hidden window with its startup events drained, or null with the
    /// reason this machine cannot give one in `skip_`.
    std::unique_ptr<Window> open() {
        dusk::window::WindowOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.hidden = true;
        std::string error;
        std::unique_ptr<Window> w = Window::open(o, true, error);
        // A missing GL context is a property of the machine and not a failure, so the reason is
        // kept for the caller to skip with.
        if (!w) {
            skip_ = "no GL 3.3 context here: " + error;
            return nullptr;
        }
        w->poll();
        return w;
    }

    /// Pushes each step and polls after it, so a cursor change lands between
    /// the events around it; everything polled, described.
    static std::vector<std::string> play(Window& w, const std::vector<Step>& steps) {
        std::vector<std::string> out;
        // Each step is copied because SDL_PushEvent takes a pointer to a non-const event, while
        // the table stays const.
        for (Step s : steps) {
            if (s.lock >= 0) {
                w.setCursor(s.lock == 1, s.lock == 0);
            } else if (SDL_PushEvent(&s.event) != 1) {
                // SDL_PushEvent returns 1 on success, 0 when a filter drops the event and a
                // negative number on error. The failure is recorded without stopping, so the
                // remaining steps still run.
                ADD_FAILURE() << "cannot push: " << SDL_GetError();
            }
            for (const InputEvent& e : w.poll().input) out.push_back(describe(e));
        }
        return out;
    }

    std::string skip_;
};

// Each row drives one window from start to end, so later steps depend on what earlier ones left
// held: a finger, the mouse button, a direction key or the cursor lock.
TEST_F(WindowInput, EventsBecomePointersKeysAndText) {
    // Pointer 0 is the mouse and fingers count from 1. With W and Right held, the raw stick (1, 1)
    // is scaled to length 1, giving 0.71 0.71; releasing W leaves 1.00 0.00. Repeats are ignored
    // as keys and do not send the stick again.
    const Case cases[] = {
        {"two fingers at once take the lowest free numbers",
         {{finger(SDL_FINGERDOWN, 7, 0.25f, 0.2f)},
          {finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f)},
          {finger(SDL_FINGERMOTION, 7, 0.3f, 0.4f)},
          {finger(SDL_FINGERMOTION, 9, 0.75f, 1.0f)},
          {finger(SDL_FINGERUP, 7, 0.3f, 0.4f)},
          {finger(SDL_FINGERDOWN, 4, 0.0f, 0.0f)},    // takes 1 again: 2 is held
          {finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f)},    // lands again unlifted: keeps 2
          {finger(SDL_FINGERMOTION, 8, 0.5f, 0.5f)},  // never landed: nothing
          {finger(SDL_FINGERUP, 9, 0.5f, 0.5f)},
          {finger(SDL_FINGERUP, 4, 1.0f, 1.0f)}},
         {"down 1 0.25 0.80", "down 2 0.50 0.50", "move 1 0.30 0.60", "move 2 0.75 0.00", "up 1 0.30 0.60",
          "down 1 0.00 1.00", "down 2 0.50 0.50", "up 2 0.50 0.50", "up 1 1.00 0.00"}},
        {"the free mouse is pointer 0 while its left button is held",
         {{motion(10, 10, 1, 1)},  // not held: nothing
          {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 25)},
          {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 25)},  // already down: once only
          {motion(100, 50, 50, 25)},
          {button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 150, 75)},
          {button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 150, 75)},
          {motion(160, 80, 10, 5)},
          {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 20, 20)},
          {button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 20, 20)},
          {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 20, 20)},
          {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 20, 20)}},
         {"down 0 0.25 0.75", "move 0 0.50 0.50", "up 0 0.75 0.25", "button 1", "button 2"}},
        {"a locked cursor reports relative motion and buttons",
         {{lockCursor(true)},
          {motion(0, 0, 5, -3)},
          {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 25)},
          {button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 50, 25)},
          {lockCursor(false)},
          {motion(0, 0, 5, -3)}},
         {"motion 5 -3", "button 0"}},
        {"a press held while the cursor locks lifts on release",
         {{button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 25)},
          {lockCursor(true)},
          {motion(0, 0, 2, 2)},
          {button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 50)},
          {lockCursor(false)},
          {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50)}},
         {"down 0 0.25 0.75", "motion 2 2", "up 0 0.50 0.50", "down 0 0.50 0.50"}},
        {"keys by virtual key and by keyboard name, repeats and releases ignored",
         {{key(SDL_KEYDOWN, SDLK_e)},
          {key(SDL_KEYDOWN, SDLK_e, true)},
          {key(SDL_KEYUP, SDLK_e)},
          {key(SDL_KEYDOWN, SDLK_f)},
          {key(SDL_KEYDOWN, SDLK_LSHIFT)},
          {key(SDL_KEYDOWN, SDLK_SPACE)},
          {key(SDL_KEYDOWN, SDLK_ESCAPE)},
          {key(SDL_KEYDOWN, SDLK_BACKSPACE)},
          {key(SDL_KEYDOWN, SDLK_BACKSPACE, true)},
          {key(SDL_KEYDOWN, SDLK_RETURN)},
          {key(SDL_KEYDOWN, SDLK_KP_ENTER)}},
         {"key E", "keyboard e", "keyboard f", "key LeftShift", "keyboard left shift", "key Space", "keyboard space",
          "key Escape", "keyboard escape", "keyboard backspace", "keyboard return", "keyboard keypad enter"}},
        {"direction keys hold the stick, diagonals within the unit circle",
         {{key(SDL_KEYDOWN, SDLK_w)},
          {key(SDL_KEYDOWN, SDLK_w, true)},
          {key(SDL_KEYDOWN, SDLK_RIGHT)},
          {key(SDL_KEYUP, SDLK_w)},
          {key(SDL_KEYDOWN, SDLK_a)},  // left and right cancel
          {key(SDL_KEYUP, SDLK_RIGHT)},
          {key(SDL_KEYUP, SDLK_a)},
          {key(SDL_KEYUP, SDLK_s)}},  // never held: nothing
         {"stick 0.00 1.00", "keyboard w", "stick 0.71 0.71", "keyboard right", "stick 1.00 0.00", "stick 0.00 0.00",
          "keyboard a", "stick -1.00 0.00", "stick 0.00 0.00"}},
        {"typed text as composed",
         {{text("a")}, {text("\xC3\xA9")}, {text("ab")}, {text("")}},
         {"text a", "text \xC3\xA9", "text ab"}},
    };
    // A new window for each case keeps held fingers, keys and the cursor lock of one row out of
    // the next.
    for (const Case& c : cases) {
        std::unique_ptr<Window> w = open();
        // GTEST_SKIP returns from the test body, so the first window that cannot open ends the
        // remaining cases too.
        if (!w) GTEST_SKIP() << skip_;
        EXPECT_EQ(play(*w, c.steps), c.want) << c.name;
    }
}

}  // namespace
