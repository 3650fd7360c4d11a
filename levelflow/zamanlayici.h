#pragma once
// `Zamanlayıcı`: the stopwatch of a timed level: the elapsed game time, with two
// decimals (halves away from zero, `.` as the separator on every device).

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class Zamanlayıcı : public dusk::Script {
public:
    float gecenSure = 0;
    dusk::Text zamanText;

    void update();

    static constexpr auto fields = std::tuple{
        dusk::field<&Zamanlayıcı::gecenSure>("gecenSure", dusk::runtime),
        dusk::field<&Zamanlayıcı::zamanText>("zamanText"),
    };
    static constexpr auto actions = std::tuple{};
};

}  // namespace dusk::game
