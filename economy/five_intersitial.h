#pragma once
// `FiveIntersitial`: the death counter. Death volumes add 1 to `countforDeath`;
// once it reaches `yourNumber` an interstitial is shown and counting starts
// again from 0. With `yourNumber` 0 or less that happens in every frame.

#include <cstdint>
#include <tuple>

#include "platform/script.h"

namespace dusk::game {

class Interstitial;

class FiveIntersitial : public dusk::Script {
public:
    int32_t countforDeath = 0;
    int32_t yourNumber = 0;
    dusk::Ref<Interstitial> inter;

    void update();

    static constexpr auto fields = std::tuple{
        dusk::field<&FiveIntersitial::countforDeath>("countforDeath"),
        dusk::field<&FiveIntersitial::yourNumber>("yourNumber"),
        dusk::field<&FiveIntersitial::inter>("inter"),
    };
};

}  // namespace dusk::game
