#pragma once
// `Night`: a second play button: shows a loading panel in place of the menu.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class Night : public dusk::Script {
public:
    dusk::GameObject LoadingUI;  // a loading panel carrying a loader
    dusk::GameObject MenuUI;     // the menu panel it replaces

    void BetaTest();

    static constexpr auto fields = std::tuple{
        dusk::field<&Night::LoadingUI>("LoadingUI"),
        dusk::field<&Night::MenuUI>("MenuUI"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&Night::BetaTest>("BetaTest"),
    };
};

}  // namespace dusk::game
