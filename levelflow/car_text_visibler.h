#pragma once
// `CarTextVisibler`: the car's copy of `TextVisibler`: the object takes the
// visibility `visible` when `second` runs out, and again every `Samesecond`.

#include <tuple>

#include "platform/handles.h"
#include "platform/script.h"

namespace dusk::game {

class CarTextVisibler : public dusk::Script {
public:
    float second = 3;
    float Samesecond = 3;
    bool asking = false;
    dusk::GameObject OpenableThing;
    bool visible = false;

    void update();

    static constexpr auto fields = std::tuple{
        dusk::field<&CarTextVisibler::second>("second"),
        dusk::field<&CarTextVisibler::Samesecond>("Samesecond"),
        dusk::field<&CarTextVisibler::asking>("asking"),
        dusk::field<&CarTextVisibler::OpenableThing>("OpenableThing"),
        dusk::field<&CarTextVisibler::visible>("visible"),
    };
    static constexpr auto actions = std::tuple{};
};

}  // namespace dusk::game
