#pragma once
// `Shadows`: one button that cycles no shadows, hard and soft, hard only, no
// shadows. `Soft_BTN` showing stands for hard and soft shadows, `Hard_BTN`
// for hard only, `Off_BTN` for none.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class Shadows : public dusk::Script {
public:
    dusk::GameObject Off_BTN;
    dusk::GameObject Hard_BTN;
    dusk::GameObject Soft_BTN;

    void Off();
    void Hard();
    void Soft();

    static constexpr auto fields = std::tuple{
        dusk::field<&Shadows::Off_BTN>("Off_BTN"),
        dusk::field<&Shadows::Hard_BTN>("Hard_BTN"),
        dusk::field<&Shadows::Soft_BTN>("Soft_BTN"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&Shadows::Off>("Off"),
        dusk::action<&Shadows::Hard>("Hard"),
        dusk::action<&Shadows::Soft>("Soft"),
    };
};

}  // namespace dusk::game
