// The first-person controller's handle: its jump speed lives in the
// component's state, seeded from the scene and read at every jump.

#include "engine/core/engine.h"
#include "platform/player.h"

namespace dusk {

using engine::ComponentType;
using engine::ControllerState;

namespace {

ControllerState* controllerOf(HandleId id) {
    engine::Engine* e = engine::currentEngine();
    engine::ComponentRec* c = e ? e->resolveComponent(id, ComponentType::FirstPersonController) : nullptr;
    return c ? std::get_if<ControllerState>(&c->state) : nullptr;
}

}  // namespace

float FirstPersonController::jumpSpeed() const {
    ControllerState* s = controllerOf(id_);
    return s ? s->jumpSpeed : 0.0f;
}

void FirstPersonController::setJumpSpeed(float speed) const {
    if (ControllerState* s = controllerOf(id_)) s->jumpSpeed = speed;
}

}  // namespace dusk
