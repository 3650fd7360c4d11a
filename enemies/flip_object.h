#pragma once
// `flipObject`: spins its object about its own up axis. `rotate` turns alike
// with another default speed.

#include <tuple>

#include "platform/script.h"

namespace dusk::game {

class flipObject : public dusk::Script {
public:
    float rotationSpeed = 90.0f;  // degrees per second

    void update();

    static constexpr auto fields = std::tuple{
        dusk::field<&flipObject::rotationSpeed>("rotationSpeed"),
    };
};

}  // namespace dusk::game
