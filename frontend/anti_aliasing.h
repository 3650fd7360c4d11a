#pragma once
// `AntiAliasing`: one button that cycles 2, 8, 4, 2 samples, a button object
// per count; the one showing names the current count.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class AntiAliasing : public dusk::Script {
public:
    dusk::GameObject TWO;
    dusk::GameObject FOUR;
    dusk::GameObject EIGHT;

    void TWOX();
    void FOURX();
    void EIGHTX();

    static constexpr auto fields = std::tuple{
        dusk::field<&AntiAliasing::TWO>("TWO"),
        dusk::field<&AntiAliasing::FOUR>("FOUR"),
        dusk::field<&AntiAliasing::EIGHT>("EIGHT"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&AntiAliasing::TWOX>("TWOX"),
        dusk::action<&AntiAliasing::FOURX>("FOURX"),
        dusk::action<&AntiAliasing::EIGHTX>("EIGHTX"),
    };
};

}  // namespace dusk::game
