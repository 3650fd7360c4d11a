#pragma once
// `superjump`: a jump volume that lets the player jump high: whatever enters sets the
// controller's jump speed to 100, which holds until the next jump volume.

#include <tuple>

#include "platform/player.h"
#include "platform/script.h"

namespace dusk::game {

class superjump : public dusk::Script {
public:
    dusk::FirstPersonController controller;

    void onTriggerEnter(dusk::Collider other);

    static constexpr auto fields = std::tuple{
        dusk::field<&superjump::controller>("controller"),
    };
};

}  // namespace dusk::game
