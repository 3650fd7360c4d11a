#pragma once
// `TrySleep`: the bed. Its button shows while anything is near; sleeping only
// says that the player can't sleep now, and the text stays.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class TrySleep : public dusk::Script {
public:
    dusk::GameObject Sleep_BTN;
    dusk::GameObject CannotText;

    void onTriggerEnter(dusk::Collider other);
    void onTriggerExit(dusk::Collider other);
    void Sleep();

    static constexpr auto fields = std::tuple{
        dusk::field<&TrySleep::Sleep_BTN>("Sleep_BTN"),
        dusk::field<&TrySleep::CannotText>("CannotText"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&TrySleep::Sleep>("Sleep"),
    };
};

}  // namespace dusk::game
