#pragma once
// `mceno`: a jump volume that sets the player's jump back to a normal height: whatever enters sets the
// controller's jump speed to 11, which holds until the next jump volume.

#include <tuple>

#include "platform/player.h"
#include "platform/script.h"

namespace dusk::game {

class mceno : public dusk::Script {
public:
    dusk::FirstPersonController controller;

    void onTriggerEnter(dusk::Collider other);

    static constexpr auto fields = std::tuple{
        dusk::field<&mceno::controller>("controller"),
    };
};

}  // namespace dusk::game
