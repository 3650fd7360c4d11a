#pragma once
// `BackScript`: a back button that returns to the level selection panel.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class BackScript : public dusk::Script {
public:
    dusk::GameObject LevelSelection;  // the panel to go back to
    dusk::GameObject Select;          // the panel to leave

    void BackButton();

    static constexpr auto fields = std::tuple{
        dusk::field<&BackScript::LevelSelection>("LevelSelection"),
        dusk::field<&BackScript::Select>("Select"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&BackScript::BackButton>("BackButton"),
    };
};

}  // namespace dusk::game
