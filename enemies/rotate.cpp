#include "enemies/rotate.h"

#include "platform/handles.h"
#include "platform/math.h"
#include "platform/services.h"

namespace dusk::game {

void rotate::update() {
    // As local angles (0, amount, 0).
    transform().rotate(dusk::Vec3{0, rotationSpeed * dusk::Time::deltaTime(), 0});
}

}  // namespace dusk::game
