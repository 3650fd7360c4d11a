#pragma once
// `cursoropen`: frees and shows the engine's cursor once, when the script
// starts (kept inside the window), whatever came before.

#include <tuple>

#include "platform/script.h"

namespace dusk::game {

class cursoropen : public dusk::Script {
public:
    void start();

    static constexpr auto fields = std::tuple{};
    static constexpr auto actions = std::tuple{};
};

}  // namespace dusk::game
