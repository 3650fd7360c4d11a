#pragma once
// `CursorOpen`: sets the engine's cursor once, when the script starts: free
// and shown (kept inside the window) for menus, or held at the centre and
// hidden for play. The touch controls keep their own cursor; this one is the
// engine's.

#include <tuple>

#include "platform/script.h"

namespace dusk::game {

class CursorOpen : public dusk::Script {
public:
    bool cursor = false;  // whether the cursor is shown when the script starts

    void start();

    static constexpr auto fields = std::tuple{
        dusk::field<&CursorOpen::cursor>("cursor"),
    };
    static constexpr auto actions = std::tuple{};
};

}  // namespace dusk::game
