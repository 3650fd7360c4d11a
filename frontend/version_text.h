#pragma once
// `VersionText`: writes the game's version on the menu's version label when it
// starts, whatever the scene gave the label.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class VersionText : public dusk::Script {
public:
    dusk::Text VSText;  // a rich text label

    void start();

    static constexpr auto fields = std::tuple{
        dusk::field<&VersionText::VSText>("VSText"),
    };
    static constexpr auto actions = std::tuple{};
};

}  // namespace dusk::game
