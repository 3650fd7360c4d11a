#pragma once
// `Advanced`: the link from the options panel to the advanced settings.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class Advanced : public dusk::Script {
public:
    dusk::GameObject ADV_Panel;     // the advanced settings panel
    dusk::GameObject OptionsPanel;

    void ADV();

    static constexpr auto fields = std::tuple{
        dusk::field<&Advanced::ADV_Panel>("ADV_Panel"),
        dusk::field<&Advanced::OptionsPanel>("OptionsPanel"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&Advanced::ADV>("ADV"),
    };
};

}  // namespace dusk::game
