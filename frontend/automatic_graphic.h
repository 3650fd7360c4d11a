#pragma once
// `AutomaticGraphic`: applies the quality level the scene asks for, once,
// when the script starts.

#include <cstdint>
#include <tuple>

#include "platform/script.h"

namespace dusk::game {

class AutomaticGraphic : public dusk::Script {
public:
    int32_t selected = 0;  // quality level index, 0 Low to 3 Ultra

    void start();

    static constexpr auto fields = std::tuple{
        dusk::field<&AutomaticGraphic::selected>("selected"),
    };
    static constexpr auto actions = std::tuple{};
};

}  // namespace dusk::game
