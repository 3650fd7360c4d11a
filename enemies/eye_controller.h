#pragma once
// `EyeController`: keeps its object's forward axis on a target, world up kept up.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class EyeController : public dusk::Script {
public:
    dusk::Transform target;

    void update();

    static constexpr auto fields = std::tuple{
        dusk::field<&EyeController::target>("target"),
    };
};

}  // namespace dusk::game
