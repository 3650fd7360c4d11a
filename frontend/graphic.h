/*
 * Declares four actions without parameters, so a button picks a level by which action it calls.
 * The class holds no state and does not remember the last choice.
 */
#pragma once
// `graphic`: four quality buttons, one per level.

#include <tuple>

#include "platform/script.h"

namespace dusk::game {

class graphic : public dusk::Script {
public:
    void Ultra();
    void High();
    void Medium();
    void Low();

    static constexpr auto fields = std::tuple{};
    static constexpr auto actions = std::tuple{
        dusk::action<&graphic::Ultra>("Ultra"),
        dusk::action<&graphic::High>("High"),
        dusk::action<&graphic::Medium>("Medium"),
        dusk::action<&graphic::Low>("Low"),
    };
};

}  // namespace dusk::game
