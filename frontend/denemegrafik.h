#pragma once
// `denemegrafik`: a start-up setting for a scene: 60 frames a second and the
// High quality level, whatever was chosen before. It draws nothing.

#include <tuple>

#include "platform/script.h"

namespace dusk::game {

class denemegrafik : public dusk::Script {
public:
    void start();

    static constexpr auto fields = std::tuple{};
    static constexpr auto actions = std::tuple{};
};

}  // namespace dusk::game
