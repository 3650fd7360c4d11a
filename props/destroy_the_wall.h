#pragma once
// `DestroyTheWall`: a wall that breaks when the keyboard key "f" goes down
// (the engine's own keyboard, which phones lack) or when a button runs
// BreakTheThing: a copy of the broken wall takes its place.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class DestroyTheWall : public dusk::Script {
public:
    dusk::Template fractured;  // the broken wall, copied at the wall's pose

    void update();
    void BreakTheThing();

    static constexpr auto fields = std::tuple{
        dusk::field<&DestroyTheWall::fractured>("fractured"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&DestroyTheWall::BreakTheThing>("BreakTheThing"),
    };
};

}  // namespace dusk::game
