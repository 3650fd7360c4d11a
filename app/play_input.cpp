#include "app/play_input.h"

#include "engine/player/player_controls.h"

namespace dusk::app {

using namespace dusk::engine;

void deliverWindowInput(Engine& engine, const window::InputEvent& in) {
    using Kind = window::InputEvent::Kind;
    // While a TextInput has the focus, the keys type: they do not also jump,
    // run, use or walk. Escape still reaches the game.
    const bool typing = engine.player().keyboardOpen();
    switch (in.kind) {
        case Kind::Key:
            if (!typing || in.key == "Escape") engine.inputKey(in.key);
            break;
        case Kind::Stick:
            if (typing) engine.inputMove(0, 0);
            else engine.inputMove(in.x, in.y);
            break;
        case Kind::Keyboard: engine.inputKeyboard(in.key); break;
        case Kind::Text: engine.inputText(in.key); break;
        case Kind::MouseButton: engine.inputMouse(in.button); break;
        // 0.1 degrees a pixel, down the screen looking down.
        case Kind::MouseMotion: engine.inputLook(in.dx * 0.1f, -in.dy * 0.1f); break;
        case Kind::PointerDown:
        case Kind::PointerMove:
        case Kind::PointerUp: {
            const auto phase = in.kind == Kind::PointerDown ? PointerPhase::Down
                               : in.kind == Kind::PointerMove ? PointerPhase::Move
                                                              : PointerPhase::Up;
            // The free mouse pressing on no widget is also mouse button 0.
            if (in.kind == Kind::PointerDown && in.pointer == 0 &&
                !engine.player().widgetAt(in.x * static_cast<float>(engine.screenWidth()),
                                          in.y * static_cast<float>(engine.screenHeight())))
                engine.inputMouse(0);
            engine.inputTouch(in.pointer, static_cast<PointerPhaseCode>(phase), in.x * 1280.0f, in.y * 720.0f);
            break;
        }
    }
}

}  // namespace dusk::app
