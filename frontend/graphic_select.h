#pragma once
// `GraphicSelect`: one quality button that cycles High, Medium, Low, High.
// Each value has its own button object and the one showing names the current
// level; pressing it swaps it for the next value's button and sets that level.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class GraphicSelect : public dusk::Script {
public:
    dusk::GameObject Low;
    dusk::GameObject Medium;
    dusk::GameObject High;

    void HighSelect();
    void MediumSelect();
    void LowSelect();

    static constexpr auto fields = std::tuple{
        dusk::field<&GraphicSelect::Low>("Low"),
        dusk::field<&GraphicSelect::Medium>("Medium"),
        dusk::field<&GraphicSelect::High>("High"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&GraphicSelect::HighSelect>("HighSelect"),
        dusk::action<&GraphicSelect::MediumSelect>("MediumSelect"),
        dusk::action<&GraphicSelect::LowSelect>("LowSelect"),
    };
};

}  // namespace dusk::game
