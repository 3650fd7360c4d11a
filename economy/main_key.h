#pragma once
// `MainKey`: the key wallet. It loads the player's key count from the store
// when it starts and shows it on a label every frame; the scripts that earn or
// spend keys change `keyAmount` directly and write it back themselves.

#include <cstdint>
#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class MainKey : public dusk::Script {
public:
    int32_t keyAmount = 0;  // loaded from "keysAmount" at start
    dusk::Text keyText;

    void start();
    void update();

    static constexpr auto fields = std::tuple{
        dusk::field<&MainKey::keyAmount>("keyAmount", dusk::runtime),
        dusk::field<&MainKey::keyText>("keyText"),
    };
};

}  // namespace dusk::game
