#pragma once
// `Tip`: a hint shown while something is in the volume; any leaving hides it,
// even with another collider still inside.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class Tip : public dusk::Script {
public:
    dusk::GameObject TipPin;

    void onTriggerEnter(dusk::Collider other);
    void onTriggerExit(dusk::Collider other);

    static constexpr auto fields = std::tuple{
        dusk::field<&Tip::TipPin>("TipPin"),
    };
    static constexpr auto actions = std::tuple{};
};

}  // namespace dusk::game
