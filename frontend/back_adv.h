#pragma once
// `BackADV`: back from the advanced settings to the options panel. Any pair
// of panels will do: one shown, one hidden.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class BackADV : public dusk::Script {
public:
    dusk::GameObject Options;   // the options panel, shown
    dusk::GameObject Advanced;  // the advanced settings panel, hidden

    void Back();

    static constexpr auto fields = std::tuple{
        dusk::field<&BackADV::Options>("Options"),
        dusk::field<&BackADV::Advanced>("Advanced"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&BackADV::Back>("Back"),
    };
};

}  // namespace dusk::game
