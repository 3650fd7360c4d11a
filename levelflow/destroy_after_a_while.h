#pragma once
// `DestroyAfterAWhile`: removes its own object `destroyTime` seconds of game time
// after it starts.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class DestroyAfterAWhile : public dusk::Script {
public:
    float destroyTime = 5;

    void start();

    static constexpr auto fields = std::tuple{
        dusk::field<&DestroyAfterAWhile::destroyTime>("destroyTime"),
    };
    static constexpr auto actions = std::tuple{};
};

}  // namespace dusk::game
