#pragma once
// `Whell`: drives the hinge on its own object with the hinge's motor until the
// hinge reaches a target angle, and again whenever it is pushed away from it.

#include <tuple>

#include "platform/physics.h"
#include "platform/script.h"

namespace dusk::game {

class Whell : public dusk::Script {
public:
    float targetRotation = 0;  // hinge angle, as the hinge reports it
    float rotationSpeed = 0;   // motor speed before the conversion below

private:
    dusk::HingeJoint hingeJoint;  // the hinge on this object, found at start

public:
    void start();
    void update();

    static constexpr auto fields = std::tuple{
        dusk::field<&Whell::targetRotation>("targetRotation"),
        dusk::field<&Whell::rotationSpeed>("rotationSpeed"),
        dusk::field<&Whell::hingeJoint>("hingeJoint", dusk::runtime),
    };
};

}  // namespace dusk::game
