#include "engine/player/player_controls.h"

#include "engine/core/engine.h"

namespace dusk::engine {

struct PlayerControls::State {};

PlayerControls::PlayerControls(Engine& engine) : engine_(engine), state_(std::make_unique<State>()) {}
PlayerControls::~PlayerControls() = default;

void PlayerControls::beginFrame() {}
void PlayerControls::key(std::string_view) {}
void PlayerControls::mouse(int) {}
void PlayerControls::move(float, float) { engine_.error("move: the first-person controller is not available yet"); }
void PlayerControls::look(float, float) { engine_.error("look: the first-person controller is not available yet"); }
void PlayerControls::pointer(int, PointerPhase, float, float) {
    engine_.error("touch input is not available yet");
}
void PlayerControls::beforePhysicsStep() {}

}  // namespace dusk::engine
