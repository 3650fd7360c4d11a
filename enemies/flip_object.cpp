#include "enemies/flip_object.h"

#include "platform/handles.h"
#include "platform/math.h"
#include "platform/services.h"

namespace dusk::game {

void flipObject::update() {
    // As an angle about the local up axis.
    transform().rotateAboutUp(rotationSpeed * dusk::Time::deltaTime());
}

}  // namespace dusk::game
