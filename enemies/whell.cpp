#include "enemies/whell.h"

#include <cmath>

#include "platform/handles.h"

namespace dusk::game {

void Whell::start() { hingeJoint = gameObject().getComponent<dusk::HingeJoint>(); }

void Whell::update() {
    dusk::JointMotor m = hingeJoint.motor();
    // The wheel's speed is given in degrees and converted as radians, although
    // the motor takes degrees per second: the level's tuning is built on it.
    m.targetVelocity = rotationSpeed * 0.017453292f;
    m.force = hingeJoint.motor().force;
    if (std::fabs(hingeJoint.angle() - targetRotation) > 0.1f)
        m.force = 100.0f;
    else
        m.targetVelocity = 0.0f;
    hingeJoint.setMotor(m);
}

}  // namespace dusk::game
