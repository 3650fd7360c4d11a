#pragma once
// `Wood`: keeps two planks from colliding with each other, so that planks
// nailed across one another can fall freely once released.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class Wood : public dusk::Script {
public:
    dusk::GameObject item1;  // its first collider ignores item2's
    dusk::GameObject item2;

    void start();

    static constexpr auto fields = std::tuple{
        dusk::field<&Wood::item1>("item1"),
        dusk::field<&Wood::item2>("item2"),
    };
    static constexpr auto actions = std::tuple{};
};

}  // namespace dusk::game
