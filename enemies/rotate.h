#pragma once
// `rotate`: spins its object about its own vertical axis, as local angles.
// `flipObject` turns alike with another default speed.

#include <tuple>

#include "platform/script.h"

namespace dusk::game {

class rotate : public dusk::Script {
public:
    float rotationSpeed = 50.0f;  // degrees per second

    void update();

    static constexpr auto fields = std::tuple{
        dusk::field<&rotate::rotationSpeed>("rotationSpeed"),
    };
};

}  // namespace dusk::game
