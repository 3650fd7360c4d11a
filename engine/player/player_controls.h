#pragma once
// The touch-controls substitute and the first-person controller: on-screen
// TouchButtons, the Joystick and the LookPad turned into virtual keys, mouse
// buttons, a held stick and view turns; and the controller that walks, runs,
// jumps and looks with the player's character body. Fed through the engine's
// input interface (the input script in `run`, SDL in the windowed player).

#include <cstdint>
#include <memory>
#include <string_view>

namespace dusk::engine {

class Engine;

enum class PointerPhase : uint8_t { Down, Move, Up };

class PlayerControls {
public:
    explicit PlayerControls(Engine& engine);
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

private:
    struct State;
    Engine& engine_;
    std::unique_ptr<State> state_;
};

}  // namespace dusk::engine
