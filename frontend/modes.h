#pragma once
// `modes`: opens the parkour or the story level panel of the level selection.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class modes : public dusk::Script {
public:
    dusk::GameObject parkour_PNL;
    dusk::GameObject story_PNL;
    dusk::GameObject Closed_1;  // hidden when the parkour panel opens
    dusk::GameObject Closed_2;  // hidden when the story panel opens

    void parkourmode();
    void storymode();

    static constexpr auto fields = std::tuple{
        dusk::field<&modes::parkour_PNL>("parkour_PNL"),
        dusk::field<&modes::story_PNL>("story_PNL"),
        dusk::field<&modes::Closed_1>("Closed_1"),
        dusk::field<&modes::Closed_2>("Closed_2"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&modes::parkourmode>("parkourmode"),
        dusk::action<&modes::storymode>("storymode"),
    };
};

}  // namespace dusk::game
