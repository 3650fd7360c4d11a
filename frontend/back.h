#pragma once
// `Back`: a back button that leaves one panel for another. Unlike BackScript it
// hides before it shows.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class Back : public dusk::Script {
public:
    dusk::GameObject closedpanel;  // the panel to leave
    dusk::GameObject openedpanel;  // the panel to go back to

    void BackPanel();

    static constexpr auto fields = std::tuple{
        dusk::field<&Back::closedpanel>("closedpanel"),
        dusk::field<&Back::openedpanel>("openedpanel"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&Back::BackPanel>("BackPanel"),
    };
};

}  // namespace dusk::game
