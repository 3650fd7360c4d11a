#pragma once
// `rotate` and `flipObject`: spin their object about its own vertical axis.
// They turn alike and differ only in their default speed.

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

class flipObject : public dusk::Script {
public:
    float rotationSpeed = 90.0f;  // degrees per second

    void update();

    static constexpr auto fields = std::tuple{
        dusk::field<&flipObject::rotationSpeed>("rotationSpeed"),
    };
};

}  // namespace dusk::game
