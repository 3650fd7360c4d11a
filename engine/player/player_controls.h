#pragma once
// The touch-controls substitute and the first-person controller: on-screen
// TouchButtons, the Joystick and the LookPad turned into virtual keys, mouse
// buttons, a held stick and view turns, Buttons clicked, Sliders dragged and
// TextInputs typed into through an on-screen keyboard (or a physical one
// while it is open); and the controller that walks, runs, jumps and looks
// with the player's character body. Fed through the engine's input interface
// (the input script in `run`, SDL in the windowed player).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/ui_layout.h"
#include "platform/math.h"

namespace dusk::engine {

class PlayerHost;
struct ComponentRec;

enum class PointerPhase : uint8_t { Down, Move, Up };

/// One key of the on-screen keyboard a TextInput opens.
struct KeyboardKey {
    enum class Kind : uint8_t { Char, Shift, Space, Backspace, Done };
    Kind kind = Kind::Char;
    char ch = 0;        // Char: a lower-case letter or a digit
    std::string label;  // as drawn (letters in lower case)
    ScreenRect rect;    // reference pixels of a 1280x720 screen, bottom-left origin
};

class PlayerControls {
public:
    explicit PlayerControls(PlayerHost& host);
    ~PlayerControls();

    /// Step 1, before the frame's input: forgets last frame's reports.
    void beginFrame();
    /// A virtual key went down this frame (E, Escape, Space, LeftShift).
    void key(std::string_view name);
    /// A virtual mouse button went down this frame.
    void mouse(int button);
    /// Holds the joystick at (x, z) from now on; (0, 0) lets go.
    void move(float x, float z);
    /// Turns the view now: yaw right, pitch up, degrees.
    void look(float yawDegrees, float pitchDegrees);
    /// A finger (or the mouse) on the screen, in screen pixels, bottom-left origin.
    void pointer(int finger, PointerPhase phase, float x, float y);
    /// Before each physics step: hands each character body its walk and jump.
    void beforePhysicsStep();

    // ---- What the controller holds, for the windowed player and tests --------
    /// The stick as held: x right, z forward, within the unit circle (y is 0).
    Vec3 stick() const;
    /// Whether run is on (`LeftShift` toggles it).
    bool running() const;
    /// Whether a jump waits for the next physics step.
    bool jumpPending() const;
    /// The horizontal velocity the controller on `object` hands its body at
    /// the next step, world units a second (zero when it is hidden, switched
    /// off or not a controller).
    Vec3 walkVelocity(uint32_t object) const;
    /// Whether a press at this screen point would land on a widget (the
    /// windowed player turns a mouse press on no widget into button 0).
    bool widgetAt(float x, float y) const;
    /// Whether a finger holds this object's widget now (a Button draws pressed).
    bool held(uint32_t object) const;

    // ---- The on-screen keyboard ---------------------------------------------
    /// Open while a TextInput has the focus: a tap on one opens it, `done`
    /// closes it, and so does the TextInput going away, hidden or switched off.
    bool keyboardOpen() const;
    /// The TextInput's object the keys type into (0: none).
    uint32_t keyboardTarget() const;
    /// Whether the next letter comes in upper case.
    bool shiftOn() const;
    /// Text typed on a physical keyboard, UTF-8: while the keyboard is open
    /// each character goes into its TextInput at once, as its keys would type
    /// it. Control characters and broken sequences are dropped; with no
    /// TextInput focused the text goes nowhere.
    void typeText(std::string_view utf8);
    /// A physical keyboard key went down, by its lower-case name: while the
    /// keyboard is open "backspace" deletes the last character and "return"
    /// or "keypad enter" closes it as `done` does. Other keys do nothing here.
    void keyboardKey(std::string_view name);
    /// The keys along the bottom of the screen, in reference pixels.
    static const std::vector<KeyboardKey>& keyboardKeys();
    /// The strip they sit in, in reference pixels: touches on it never reach
    /// the widgets below while the keyboard is open.
    static ScreenRect keyboardArea();
    /// A reference-pixel rect of the keyboard on a width x height screen: scaled
    /// like the UI and centred across the bottom.
    static ScreenRect keyboardOnScreen(const ScreenRect& reference, int width, int height);

private:
    struct State;
    void pressKey(int index);
    /// The focused TextInput while it is there to type into; closes the
    /// keyboard and gives nothing once it is not.
    ComponentRec* typingTarget();
    void closeKeyboard();
    void slide(uint32_t object, float x);
    PlayerHost& engine_;
    std::unique_ptr<State> state_;
    std::vector<uint32_t> controlled_;  // beforePhysicsStep's copy, kept for its capacity
};

}  // namespace dusk::engine
